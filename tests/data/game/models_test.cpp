// The models cobgen writes into the game folder load as the game loads them, without an
// error line, and hold what the arena and the console look for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "GameFolder.h"
#include "LogCapture.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/Material.h"
#include "graphics/ParseCob.h"
#include "graphics/Parser.h"
#include "graphics/Room.h"
#include "graphics/Structure.h"
#include "util/commands/CommandTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Loads a shipped model, expecting success and no error line.
void loadModel(const std::string& name, graphics::Structure& structure)
{
    // Makes the game folder the program directory first, so a relative name such as
    // "models/room_tg.cob" is found there.
    gamefolder::useAsProgramDirectory();
    ScopedLogFilter filter("e");
    // The capture lives until the function returns, so any error line logged during the load makes
    // its text non-empty and fails the check below.
    LogCapture log;
    EXPECT_TRUE(Parser::load(name, structure, nullptr)) << name;
    EXPECT_EQ(log.text(), "") << name;
}

// Every texture a model's materials name, through the whole tree.
void collectTextures(const graphics::Group& group, std::vector<std::string>& out)
{
    // Models without a material are skipped, and so are materials without a texture; a texture
    // used twice is listed twice, in depth-first order.
    for (const graphics::Model& model : group.getModels())
        if (model.getMaterial() && model.getMaterial()->hasTexture)
            out.push_back(model.getMaterial()->textureName);
    for (const graphics::Group& sub : group.getSubGroups())
        collectTextures(sub, out);
}

// Depth-first search that returns the first subgroup with the name, at any depth; the group passed
// in is never compared itself. The pointer points into the tree, so it is valid only while that
// tree lives.
const graphics::Group* findGroup(const graphics::Group& group, const std::string& name)
{
    for (const graphics::Group& sub : group.getSubGroups()) {
        if (sub.getName() == name)
            return &sub;
        if (const graphics::Group* found = findGroup(sub, name))
            return found;
    }
    return nullptr;
}

// The light records of a model file, read straight from its bytes.
std::vector<CobLight> lightsOf(const std::string& name)
{
    const std::string bytes = gamefolder::fileText(name);
    // Parses the raw bytes again with a separate reader, apart from Parser::load, so the light
    // matrices are checked as the file stores them.
    ParseCob reader;
    reader.readAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr);
    return reader.lights();
}

// Five directional lights at the origin, the first from straight above, all from above
// the horizon; their matrices read the same transposed.
void expectFiveLightsFromAbove(const std::string& model)
{
    const std::vector<CobLight> lights = lightsOf(model);
    ASSERT_EQ(lights.size(), 5u) << model;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        SCOPED_TRACE(model + " light " + lights[i].name);
        const Matrix4& m = lights[i].matrix;
        EXPECT_EQ(lights[i].kind, 0); // directional
        for (int row = 0; row < 3; ++row) {
            // A zero fourth column in the first three rows means no translation, so the light sits
            // at the origin.
            EXPECT_EQ(m(row, 3), 0.0f);
            for (int column = 0; column < 3; ++column)
                EXPECT_NEAR(m(row, column), m(column, row), 1e-6);
        }
        // The direction towards the light is minus the third column.
        EXPECT_LT(m(2, 2), -0.1f);
        if (i == 0) {
            // For the first light the third column must be (0, 0, -1), so the direction towards it
            // is (0, 0, 1).
            EXPECT_NEAR(m(0, 2), 0.0f, 1e-6);
            EXPECT_NEAR(m(1, 2), 0.0f, 1e-6);
            EXPECT_NEAR(m(2, 2), -1.0f, 1e-6);
        }
    }
}

TEST(GameModels, EveryModelLoadsAndNamesTexturesTheBuildMakes)
{
    const std::vector<std::string> models = gamefolder::filesIn("models", ".cob");
    // EXPECT rather than ASSERT, so an empty folder still fails the count but ends the test
    // without further failures.
    EXPECT_GE(models.size(), 4u);
    for (const std::string& name : models) {
        SCOPED_TRACE(name);
        // The lambda builds a lower-cased copy, so any upper-case letter in a shipped path fails.
        EXPECT_EQ(name, [&] {
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            return lower;
        }());
        graphics::Structure structure;
        loadModel(name, structure);
        std::vector<std::string> textures;
        collectTextures(structure, textures);
        for (const std::string& texture : textures)
            EXPECT_TRUE(fs::is_regular_file(gamefolder::path() / "textures" / texture)) << texture;
    }
}

struct RoomCase {
    const char* model;
    // Expected name of the loaded root group.
    const char* code;
    float halfX; // the floor runs from -halfX to halfX, and likewise in y
    float halfY;
    // Exact names of the models in the "special" group; the count is compared too, so an extra
    // marker also fails.
    std::vector<const char*> markers;
};

TEST(GameModels, RoomsHaveTheirOutlinesMarkersAndLights)
{
    const std::vector<RoomCase> rooms = {
        {"models/room_tg.cob", "TG", 20, 20, {"start1", "start2", "start3", "start4", "centre", "goal"}},
        {"models/room_ar.cob", "AR", 12, 12, {"start1", "start2", "start3", "start4", "centre"}},
        {"models/room_rt.cob", "RT", 15, 10, {"start1", "start2", "cp1", "cp2", "cp3", "cp4", "centre"}},
        {"models/room_su.cob", "SU", 8, 8, {"start1", "start2", "ring"}},
    };
    for (const RoomCase& c : rooms) {
        SCOPED_TRACE(c.model);
        graphics::Structure structure;
        loadModel(c.model, structure);
        // The structure is named after the room code, not the file name.
        EXPECT_EQ(structure.getName(), c.code);
        std::vector<std::string> rootModels;
        for (const graphics::Model& model : structure.getModels())
            rootModels.push_back(model.getName());
        // Both outlines must be models directly in the root, not in a subgroup.
        EXPECT_NE(std::find(rootModels.begin(), rootModels.end(), "shadow"), rootModels.end());
        EXPECT_NE(std::find(rootModels.begin(), rootModels.end(), "boundary"), rootModels.end());
        EXPECT_EQ(structure.getLights().size(), 5u);

        const graphics::Group* special = findGroup(structure, "special");
        ASSERT_NE(special, nullptr);
        EXPECT_EQ(special->getModels().size(), c.markers.size());
        for (const graphics::Model& marker : special->getModels())
            EXPECT_FALSE(marker.getMaterial()->hasTexture) << marker.getName(); // never drawn
        for (const char* name : c.markers) {
            OrientedBox box;
            EXPECT_TRUE(structure.findSpecialPoint(name, box, false)) << name;
        }

        ScopedLogFilter filter("e");
        LogCapture log;
        graphics::Room room(structure);
        EXPECT_EQ(log.text(), ""); // both outlines found
        EXPECT_EQ(room.getShadowGroup().getModels().size(), 1u);
        EXPECT_EQ(room.getBoundaryGroup().getModels().size(), 1u);
        // An identity frame makes the room's coordinates the world's, so the containsPoint checks
        // below use model units.
        room.setCoordFrame(CoordFrame());
        EXPECT_TRUE(room.containsPoint(math::Point(0, 0, 0))); // where the lights sit
        // Half a unit inside the corner and half a unit past each edge. For RT (15 x 10), (14.5,
        // 9.5) is inside while (15.5, 0) and (0, 10.5) are outside.
        EXPECT_TRUE(room.containsPoint(math::Point(c.halfX - 0.5f, c.halfY - 0.5f, 0)));
        EXPECT_FALSE(room.containsPoint(math::Point(c.halfX + 0.5f, 0, 0)));
        EXPECT_FALSE(room.containsPoint(math::Point(0, c.halfY + 0.5f, 0)));
        expectFiveLightsFromAbove(c.model);
    }
}

TEST(GameModels, OvalTrackIsARingAroundTheOrigin)
{
    graphics::Structure track;
    loadModel("models/track_oval.cob", track);
    track.setCoordFrame(CoordFrame());
    // The collision box is rebuilt only after the frame is set, before any containsPointXY query.
    track.updateCollisionBox(false);
    // On the ring on every side, never at the centre or outside it.
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{{11, 0}, {-11, 0}, {0, 6}, {0, -6}, {7.8f, 4.2f}})
        EXPECT_TRUE(track.containsPointXY(x, y)) << x << ", " << y;
    // Along x, the ring covers 11 but not 9.5 or 12.5, so its band lies between those two values;
    // along y it reaches 6 but not 7.5.
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {9.5f, 0}, {12.5f, 0}, {0, 7.5f}})
        EXPECT_FALSE(track.containsPointXY(x, y)) << x << ", " << y;
}

TEST(GameModels, PortalsLoadEmptyAndDoorsAsAnEmptyDoorsGroup)
{
    graphics::Structure portals;
    loadModel("models/portals.cob", portals);
    // A file that loads with nothing in it must still succeed without an error line.
    EXPECT_TRUE(portals.getModels().empty());
    EXPECT_TRUE(portals.getSubGroups().empty());

    graphics::Structure doors;
    loadModel("models/doors.cob", doors);
    EXPECT_EQ(doors.getName(), "doors");
    // Only the name and the absence of subgroups are checked here; the doors' models are not.
    EXPECT_TRUE(doors.getSubGroups().empty());
}

TEST(GameModels, ConsoleOpensAndClosesWithItsLightsInside)
{
    // Exact text: open spans frames 0 to 30 and close spans 30 to 60, each 30 frames long.
    EXPECT_EQ(gamefolder::fileText("models/moob_console_full_screen_anim.anim"),
              "open startFrame = 0 endFrame = 30\nclose startFrame = 30 endFrame = 60\n");
    graphics::Structure console;
    loadModel("models/moob_console_full_screen_anim.cob", console);
    EXPECT_EQ(console.getName(), "console");
    EXPECT_EQ(console.getLights().size(), 5u); // kept although the root group became the model
    expectFiveLightsFromAbove("models/moob_console_full_screen_anim.cob");

    const graphics::Group* panel = findGroup(console, "panel");
    ASSERT_NE(panel, nullptr);
    // Time is advanced through the panel's helper directly, not through the console, so the ticks
    // below are the only clock.
    KeyframeHelper* helper = panel->getKeyframeHelper();
    ASSERT_NE(helper, nullptr);
    for (const char* animation : {"open", "close"}) {
        SCOPED_TRACE(animation);
        ASSERT_TRUE(console.playAnimation(animation));
        // Fifteen ticks of 1/30 s make 0.5 s, half of each animation.
        for (int tick = 0; tick < 15; ++tick)
            helper->update(1.0 / 30.0);
        EXPECT_FALSE(console.isAnimationFinished(animation)); // half way
        // Eighteen more ticks bring the total to 33, which is past the animation's end. Close is
        // started only after open has finished on the same helper.
        for (int tick = 15; tick < 33; ++tick)
            helper->update(1.0 / 30.0);
        EXPECT_TRUE(console.isAnimationFinished(animation)); // after 1.1 s
    }
}

} // namespace
