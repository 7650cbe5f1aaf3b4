// Loading model files into structures, and the hierarchy built from them.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "ModelTestSupport.h"
#include "graphics/LightManager.h"
#include "graphics/MaterialTable.h"
#include "graphics/ParseCob.h"
#include "graphics/Parser.h"
#include "graphics/PhysicsData.h"
#include "graphics/Structure.h"
#include "util/GameVariables.h"

namespace {

using graphics::Group;
using graphics::Model;
using graphics::Structure;

// Each load runs with the program directory set, errors, warnings and info passed to the log, and
// no GL context.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfxtest::programDirectory();
        ErrorLog::setFilter("ewi");
        GameVariables::setBool("haveOpenGLContext", false);
    }

    // Model names in stored order, so tests can compare order as well as content.
    std::vector<std::string> modelNames(const Group& g)
    {
        std::vector<std::string> out;
        for (const Model& m : g.getModels())
            out.push_back(m.getName());
        return out;
    }
    // Direct subgroup names in stored order.
    std::vector<std::string> groupNames(const Group& g)
    {
        std::vector<std::string> out;
        for (const Group& s : g.getSubGroups())
            out.push_back(s.getName());
        return out;
    }
    // Loads the writer's file under `name` into `s`.
    bool load(const std::string& name, CobWriter& w, Structure& s, PhysicsData* physics = nullptr)
    {
        // putCob stores the bytes under `name` and returns the path handed to Parser::load; with
        // physics null no physics data is filled.
        return Parser::load(gfxtest::putCob(name, w.bytes()), s, physics);
    }
    // One textured mesh with its material.
    static void mesh(CobWriter& w, int32_t id, int32_t parent, const std::string& name)
    {
        // The material's ID is the mesh ID plus 1000, its parent the mesh, and its index 0, so
        // every face with material index 0 finds it.
        w.mesh(id, parent, name, CobWriter::quad());
        w.material(id + 1000, id, 0, gfxtest::opaqueMaterial());
    }
};

// One root group is folded into the structure itself: the structure takes its name and its models,
// which come out in reverse file order.
TEST_F(LoaderTest, SingleRootGroupCollapsesAndReversesItsChildren)
{
    CobWriter w;
    w.group(1, 0, "G");
    mesh(w, 2, 1, "A");
    mesh(w, 3, 1, "B");
    w.end();
    Structure s;
    ASSERT_TRUE(load("single.cob", w, s));
    EXPECT_EQ(s.getName(), "G");
    EXPECT_EQ(modelNames(s), (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(s.getSubGroups().empty());
}

// With two root groups none is folded: they become subgroups in file order, and the structure is
// named after the last one.
TEST_F(LoaderTest, RootGroupsKeepFileOrderAndNestedGroupsCarryTheirSubtree)
{
    CobWriter w;
    w.group(1, 0, "First");
    w.group(2, 0, "Second");
    w.group(3, 2, "Inner");
    mesh(w, 4, 3, "Deep");
    mesh(w, 5, 7, "Orphan"); // parent 7 names no group: left out without a word
    w.end();
    Structure s;
    LogCapture log;
    ASSERT_TRUE(load("two.cob", w, s));
    EXPECT_EQ(s.getName(), "Second");
    EXPECT_EQ(groupNames(s), (std::vector<std::string>{"First", "Second"}));
    const Group& second = s.getSubGroups()[1];
    ASSERT_EQ(groupNames(second), (std::vector<std::string>{"Inner"}));
    EXPECT_EQ(modelNames(second.getSubGroups()[0]), (std::vector<std::string>{"Deep"}));
    // The mesh whose parent names no group is dropped without any log line, neither a named one
    // nor the internal "never happen" message.
    EXPECT_FALSE(log.contains("Orphan"));
    EXPECT_FALSE(log.contains("never happen"));
}

// A mesh at the root next to a single root group keeps that group from being folded in.
TEST_F(LoaderTest, RootMeshBesideAGroupIsNotCollapsed)
{
    CobWriter w;
    mesh(w, 2, 0, "Root");
    w.group(1, 0, "G");
    mesh(w, 3, 1, "Child");
    w.end();
    Structure s;
    ASSERT_TRUE(load("mixed.cob", w, s));
    EXPECT_EQ(modelNames(s), (std::vector<std::string>{"Root"}));
    EXPECT_EQ(groupNames(s), (std::vector<std::string>{"G"}));
}

// Two faces with material indices 0 and 2; the model ends up with the second face's red material,
// and each face's vertex order is reversed.
TEST_F(LoaderTest, FacesReversedAndTheLastFacesMaterialUsed)
{
    CobWriter::Mesh m;
    m.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    m.uvs = {0, 0, 1, 0, 0, 1};
    m.faces.push_back({{{0, 0}, {1, 1}, {2, 2}}, 0, 0});
    m.faces.push_back({{{2, 2}, {1, 1}, {0, 0}}, 2, 0});
    CobWriter w;
    w.mesh(1, 0, "Tri", m);
    CobWriter::Mat red = gfxtest::opaqueMaterial();
    // Red keeps the first channel and alpha of the opaque material and zeroes the other two,
    // matching Color(255, 0, 0, 255) below.
    red.rgba[1] = red.rgba[2] = 0.0f;
    w.material(10, 1, 0, gfxtest::opaqueMaterial());
    w.material(11, 1, 2, red);
    w.end();
    Structure s;
    ASSERT_TRUE(load("tri.cob", w, s));
    Model& model = s.getModels()[0];
    ASSERT_EQ(model.getNumTriangles(), 2);
    // The first face (0, 1, 2) is stored as (2, 1, 0): c[0] is vertex (0, 1, 0), c[1] is (1, 0, 0)
    // and c[2] is (0, 0, 0).
    const uint32_t* c = model.getTriangles()[0].mIndices;
    EXPECT_EQ(model.getVertices()[c[0]].y, 1.0f); // (a, b, c) stored (c, b, a)
    EXPECT_EQ(model.getVertices()[c[1]].x, 1.0f);
    EXPECT_EQ(model.getVertices()[c[2]].x, 0.0f);
    EXPECT_EQ(model.getMaterial()->colour, Color(255, 0, 0, 255));
}

TEST_F(LoaderTest, EqualMaterialsAreSharedAcrossLoads)
{
    CobWriter w;
    mesh(w, 1, 0, "A");
    mesh(w, 2, 0, "B");
    w.end();
    Structure first, second;
    ASSERT_TRUE(load("shared.cob", w, first));
    // The table size after the first load is the baseline; the second load of the same file must
    // add no entry and hand out the same material pointer.
    int entries = MaterialTable::size();
    ASSERT_TRUE(load("shared.cob", w, second));
    EXPECT_EQ(MaterialTable::size(), entries);
    EXPECT_EQ(first.getModels()[0].getMaterial(), second.getModels()[1].getMaterial());
}

// A third root group keeps the two meshes at the root, the structure takes the last root group's
// name "Empty", and each quad mesh prints 4 vertices and 1 quad.
TEST_F(LoaderTest, PrintListsModelsAndGroups)
{
    CobWriter w;
    mesh(w, 1, 0, "A");
    mesh(w, 2, 0, "B");
    w.group(3, 0, "Empty");
    w.end();
    Structure s;
    ASSERT_TRUE(load("print.cob", w, s));
    LogCapture log;
    s.print(0);
    EXPECT_TRUE(log.contains("Structure: Name: 'Empty', SubModels: 2, SubGroups: 1\n"));
    EXPECT_TRUE(log.contains("\tModel: Name: 'A'\n"));
    EXPECT_TRUE(log.contains("\tModel (cont'd): Vertices: 4, Triangles: 0, Quads: 1, Polygons: 0.\n"));
    EXPECT_TRUE(log.contains("\tGroup: Name: 'Empty', SubModels: 0, SubGroups: 0\n"));
}

TEST_F(LoaderTest, AnimationFileName)
{
    // The name is lowercased and its extension swapped for ".anim"; a non-".cob" extension is
    // logged but still swapped.
    EXPECT_EQ(ParseCob::animationFileName("Models/X.COB"), "models/x.anim");
    LogCapture log;
    EXPECT_EQ(ParseCob::animationFileName("models/x.obj"), "models/x.anim");
    EXPECT_TRUE(log.contains("File extension != '.cob'"));
}

TEST_F(LoaderTest, BrokenFilesFailAndEmptyTheStructure)
{
    Structure s;
    // A model and group put in beforehand show that a failed load empties the structure rather
    // than leaving old content.
    s.addModel(Model("old"));
    s.addGroup(Group("old"));
    {
        LogCapture log;
        EXPECT_FALSE(Parser::load("cobtest/none.cob", s, nullptr));
        EXPECT_TRUE(log.contains("MISSING ASSET?: 'cobtest/none.cob' Not a valid file name.  Do you have the right path?"));
        EXPECT_TRUE(s.getModels().empty());
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    CobWriter headerOnly;
    std::vector<uint8_t> text = headerOnly.bytes();
    // Byte 15 of the header is overwritten so the header no longer passes the format check, giving
    // the format message below.
    text[15] = 'A';
    CobWriter noMaterial;
    noMaterial.mesh(1, 0, "A", CobWriter::quad());
    // Material index 5 matches no face's index, so the material lookup fails.
    noMaterial.material(2, 1, 5, gfxtest::opaqueMaterial());
    noMaterial.end();
    CobWriter hole;
    CobWriter::Mesh holed = CobWriter::quad();
    // This face flag makes readPOLH refuse the mesh with the hole message below.
    holed.faces[0].flags = 0x08;
    hole.mesh(1, 0, "A", holed);
    hole.end();
    const Case cases[] = {
        {"short.cob", headerOnly.bytes(),
         "CORRUPTED ASSET?: 'cobtest/short.cob' chunk chunk header: ParseCob::readChar: premature end of file!"},
        {"text.cob", text, "ParseCob::load(): 'cobtest/text.cob' Not a V00.01, Binary, Little Endian Caligari Object!"},
        {"nomat.cob", noMaterial.bytes(), "Didn't find the material with the ParentID and Index you asked for."},
        {"hole.cob", hole.bytes(), "chunk POLH: ParseCob::readPOLH(): Cannot load object because it has a Hole in it"},
    };
    for (const Case& c : cases) {
        // A model is added before each case so the emptiness checks prove that this very load
        // cleared it.
        s.addModel(Model("old"));
        LogCapture log;
        EXPECT_FALSE(Parser::load(gfxtest::putCob(c.name, c.bytes), s, nullptr)) << c.name;
        EXPECT_TRUE(log.contains(c.message)) << c.name << "\n" << log.text();
        EXPECT_TRUE(s.getModels().empty()) << c.name;
        EXPECT_TRUE(s.getSubGroups().empty()) << c.name;
    }
}

TEST_F(LoaderTest, LightsAndPhysicsReachTheStructure)
{
    // The light records start at zero so the count of one below is the lamp's record alone.
    LightManager::instance().reset();
    CobWriter w;
    w.group(1, 0, "G");
    w.light(2, 1, "Lamp", 2, 1, 1, 1, 1);
    mesh(w, 3, 1, "Body");
    // 21 zero floats with a mass of 3 in the first field of the second argument, read back through
    // getMass.
    std::vector<float> v(21, 0.0f);
    w.physics(v, {3, 1, 1, 1}, 0);
    w.end();
    PhysicsData physics;
    {
        Structure s;
        ASSERT_TRUE(load("lamp.cob", w, s, &physics));
        ASSERT_EQ(s.getLights().size(), 1u); // the collapsed root group brings its light
        EXPECT_EQ(s.getLights()[0].getName(), "Lamp");
        EXPECT_EQ(s.getLights()[0].getRecord()->useCount, 1);
        EXPECT_EQ(LightManager::instance().getNumRecords(), 1u);
        EXPECT_EQ(physics.getMass(), 3.0f);
    }
    // Leaving the scope destroys the structure, and with it the lamp's only use, so the manager
    // holds no record.
    EXPECT_EQ(LightManager::instance().getNumRecords(), 0u);
}

} // namespace

namespace {

TEST_F(LoaderTest, AnimatedNodesGetHelpersAndReadTheAnimFile)
{
    // The animation file is written under the lowercase name that "Walker.COB" maps to through
    // animationFileName.
    assettest::writeFile(gfxtest::programDirectory() + "/cobtest/walker.anim",
                         "loop startFrame = 0 endFrame = 10 target = /body/leg\n"
                         "wave startFrame = 0 endFrame = 5 target = /body/arm\n",
                         100);
    CobWriter w;
    w.group(1, 0, "Body");
    mesh(w, 2, 1, "Leg");
    mesh(w, 3, 1, "Arm");
    // A movement channel on mesh 2 (Leg) and a colour channel on ID 1002, Leg's material by the
    // mesh helper's ID plus 1000 rule.
    w.channel(2, "Global", "Move", {{0, 0, 0, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 1, 0, 0}});
    w.channel(1002, "Global", "Color", {{0, 0, 1, 0, 0, 1}}); // the material of Leg
    w.end();
    Structure first, second;
    ASSERT_TRUE(load("Walker.COB", w, first));
    int entries = MaterialTable::size();
    ASSERT_TRUE(load("Walker.COB", w, second));
    // The animated material gets a new helper per load, hence a new entry; Arm's is shared.
    EXPECT_EQ(MaterialTable::size(), entries + 1);

    // Models are reversed from file order, so Arm is first and Leg second.
    const Model& arm = first.getModels()[0];
    const Model& leg = first.getModels()[1];
    ASSERT_EQ(leg.getName(), "Leg");
    ASSERT_NE(leg.getKeyframeHelper(), nullptr);
    EXPECT_EQ(arm.getKeyframeHelper(), nullptr);
    EXPECT_TRUE(first.isHierarchyKeyframed());
    EXPECT_NE(leg.getMaterial()->getAnimationHelper(), nullptr);
    EXPECT_EQ(leg.getMaterial()->currentColor(), Color(255, 0, 0, 255));
    // "Walker.COB" reads "cobtest/walker.anim"; "loop" targets this leg and plays at once.
    KeyframeHelper& helper = *leg.getKeyframeHelper();
    // Both lines of the file are read as animations; only "loop", whose target is /body/leg, is
    // enabled, and the helper starts playing.
    ASSERT_EQ(helper.getAnimationCount(), 2);
    EXPECT_TRUE(helper.getAnimation(0)->enabled);
    EXPECT_FALSE(helper.getAnimation(1)->enabled);
    EXPECT_TRUE(helper.isPlaying());
}

} // namespace

namespace {

TEST_F(LoaderTest, GroupsNestedBeyondTheBoundAreLeftOut)
{
    // 100 groups, each inside the one before: the first 64 levels load.
    CobWriter w;
    // Group n has parent n - 1, so group 1 is the single root and every further group nests one
    // level deeper.
    for (int32_t id = 1; id <= 100; ++id)
        w.group(id, id - 1, "G" + std::to_string(id));
    mesh(w, 101, 1, "Body");
    w.end();
    Structure s;
    LogCapture log;
    ASSERT_TRUE(load("deep.cob", w, s));
    EXPECT_TRUE(log.containsLine(
        "CORRUPTED ASSET?: ParseCob::attachChildren(): groups nested deeper than 64 levels are left out"))
        << log.text();
    // Following the first subgroup down counts the levels, with the folded root group as level
    // one; the chain stops at ParseCob::MAX_GROUP_DEPTH.
    std::size_t depth = 1; // the root group became the structure
    for (const Group* g = &s; !g->getSubGroups().empty(); g = &g->getSubGroups().front())
        ++depth;
    EXPECT_EQ(depth, ParseCob::MAX_GROUP_DEPTH);
    // Body hangs off group 1, folded into the structure, so it survives the cut.
    EXPECT_EQ(modelNames(s), std::vector<std::string>{"Body"});
}

TEST_F(LoaderTest, GroupsThatAreTheirOwnAncestorsAreCut)
{
    CobWriter w;
    w.group(1, 0, "Root");
    // A second group with ID 1 and parent 1 makes the group its own ancestor; the loader logs and
    // cuts the loop yet the load still succeeds with content.
    w.group(1, 1, "Again"); // a duplicate ID under itself
    mesh(w, 3, 1, "Body");
    w.end();
    Structure s;
    LogCapture log;
    ASSERT_TRUE(load("loop.cob", w, s));
    EXPECT_TRUE(log.contains("group ID 1 is its own ancestor; the loop is cut"));
    EXPECT_FALSE(s.getModels().empty() && s.getSubGroups().empty());
}

} // namespace
