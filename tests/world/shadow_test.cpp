// Flat shadows on the recording GL table, every shadow vertex mapped through the matrices
// the shadow loads: the lean away from the first light of the room, no light no shadow,
// keyframed parts, and the shadow model primitive that moving objects get.

#include <algorithm>

#include "KeptFolders.h"
#include "ArenaFixture.h"
#include "GLMatrixTracker.h"
#include "graphics/GLStateCache.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/LightHandle.h"
#include "graphics/LightManager.h"
#include "graphics/Parser.h"
#include "world/Moving.h"
#include "world/ShadowModelPrimitive.h"

using worldtest::WorldTest;

namespace {

class ShadowTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        GLStateCache::reset();
        LightManager::instance().reset();
        LightManager::instance().setRooms(nullptr);
        LightManager::instance().setCurrentRoom(-1); // lights outside every room: slot 0
        static bool written = false;
        if (!written) {
            written = true;
            // A 2 x 2 floor at height 0 and a 2 x 2 roof at height 1.
            arenatest::ModelFile tower;
            int32_t root = 0;
            tower.group(0, "tower", &root);
            tower.mesh(root, "floor", arenatest::rect(-1, -1, 1, 1, 0));
            tower.mesh(root, "roof", arenatest::rect(-1, -1, 1, 1, 1));
            tower.write("models/tower.cob");
            testsupport::keepFolder(worldtest::programDirectory()); // each test starts from what was written
        }
        ASSERT_TRUE(Parser::load("models/tower.cob", mTower, nullptr));
        // Hovering at height 2 over (3, 0): the shadow lies on the plane z = 0 below it.
        mTower.setCoordFrame(CoordFrame(math::Point(3, 0, 2), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        mTower.updateCollisionBox(false);
    }
    void TearDown() override
    {
        mLights.clear();
        LightManager::instance().reset();
        WorldTest::TearDown();
    }

    void positional(const math::Point& at)
    {
        auto& light = *mLights.emplace_back(std::make_unique<LightHandle>());
        light.setKind(1);
        light.registerLight();
        Matrix4 m;
        m.setTranslation(at.x, at.y, at.z);
        light.updateWorldMatrix(m);
        light.update();
        LightManager::instance().buildRoomLightTables();
    }
    // A directional light; `toward` points from the scene to the light.
    void directional(const math::Vector& toward)
    {
        auto& light = *mLights.emplace_back(std::make_unique<LightHandle>());
        light.setKind(0);
        light.registerLight();
        math::Vector up = -toward;
        math::Vector forward = cross(up, math::Vector(0, 1, 0));
        light.updateWorldMatrix(Matrix4(CoordFrame(math::Point(0, 0, 0), forward, up)));
        light.update();
        LightManager::instance().buildRoomLightTables();
    }

    // Where the roof corner (1, 1, 1) of the tower lands; the floor stays where it is.
    math::Point roofCornerShadow()
    {
        RecordingGL gl;
        gltrack::Tracker track(gl);
        FlatUglyShadow shadow;
        shadow.draw({&mTower});
        EXPECT_EQ(track.depth(), 1u) << "every push popped";
        std::vector<math::Point>& drawn = track.drawn();
        EXPECT_EQ(drawn.size(), 8u) << "two quads";
        if (drawn.size() != 8u)
            return math::Point(-99, -99, -99);
        for (const math::Point& p : drawn)
            EXPECT_NEAR(p.z, 0.0f, 1e-5) << "flat on the ground";
        // Each quad's corner with the largest x + y; the floor's, (1, 1, 0) under the tower
        // at x 3, stays at (4, 1).
        auto corner = [&drawn](std::size_t first) {
            math::Point best = drawn[first];
            for (std::size_t i = first; i < first + 4; ++i)
                if (drawn[i].x + drawn[i].y > best.x + best.y)
                    best = drawn[i];
            return best;
        };
        const math::Point a = corner(0);
        const math::Point b = corner(4);
        const bool aIsFloor = std::abs(a.x - 4.0f) < 1e-4f && std::abs(a.y - 1.0f) < 1e-4f;
        const math::Point floor = aIsFloor ? a : b;
        EXPECT_NEAR(floor.x, 4.0f, 1e-4);
        EXPECT_NEAR(floor.y, 1.0f, 1e-4);
        return aIsFloor ? b : a;
    }

    graphics::Structure mTower;
    std::vector<std::unique_ptr<LightHandle>> mLights;
};

void expectNear(const math::Point& actual, const math::Point& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST_F(ShadowTest, DirectionalLightLeansTheShadowAwayFromIt)
{
    directional(math::Vector(0, 0, 1));
    expectNear(roofCornerShadow(), math::Point(4, 1, 0)); // straight below
    mLights.clear();
    directional(math::Vector(1, 0, 1));
    expectNear(roofCornerShadow(), math::Point(4 - 0.4f, 1, 0)); // height 1: 0.4 toward -x
}

TEST_F(ShadowTest, PositionalLightsLeanByTheirPlaceAndTheFirstOneWins)
{
    positional(math::Point(3, 0, 10)); // (0, 0, 10) over the grounded model: no lean
    expectNear(roofCornerShadow(), math::Point(4, 1, 0));
    mLights.clear();
    positional(math::Point(13, 0, 10)); // (10, 0, 10): 0.4 per unit of height toward -x
    positional(math::Point(3, 0, 10));
    directional(math::Vector(0, 1, 1));
    expectNear(roofCornerShadow(), math::Point(3.6f, 1, 0));
}

TEST_F(ShadowTest, NoLightOrNoHeightCastsNoShadow)
{
    RecordingGL gl;
    gltrack::Tracker track(gl);
    FlatUglyShadow shadow;
    shadow.draw({&mTower});
    EXPECT_TRUE(track.drawn().empty());
    EXPECT_EQ(gl.count("glScalef"), 0);
    EXPECT_EQ(gl.count("glPushMatrix"), gl.count("glPopMatrix"));

    // A light level with the grounded origin gives no direction to lean along.
    directional(math::Vector(1, 0, 0));
    shadow.draw({&mTower});
    EXPECT_TRUE(track.drawn().empty());
    EXPECT_EQ(track.depth(), 1u);

    // A flat model has no height to lean by.
    mLights.clear();
    directional(math::Vector(1, 0, 1));
    arenatest::ModelFile flat;
    int32_t root = 0;
    flat.group(0, "flat", &root);
    flat.mesh(root, "sheet", arenatest::rect(-1, -1, 1, 1, 0));
    flat.write("models/flat.cob");
    graphics::Structure sheet;
    ASSERT_TRUE(Parser::load("models/flat.cob", sheet, nullptr));
    sheet.setCoordFrame(CoordFrame(math::Point(0, 0, 1), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    sheet.updateCollisionBox(false);
    shadow.draw({&sheet});
    EXPECT_TRUE(track.drawn().empty());
    shadow.draw({&mTower});
    EXPECT_EQ(track.drawn().size(), 8u) << "the same light leans a model with height";
}

TEST_F(ShadowTest, KeyframedPartsCastNone)
{
    directional(math::Vector(0, 0, 1));
    graphics::Group* parent = &mTower;
    while (parent->getModels().empty() && !parent->getSubGroups().empty())
        parent = &parent->getSubGroups().front();
    ASSERT_EQ(parent->getModels().size(), 2u);
    parent->getModels()[1].setKeyframeHelper(new KeyframeHelper);
    RecordingGL gl;
    gltrack::Tracker track(gl);
    FlatUglyShadow shadow;
    shadow.draw({&mTower});
    EXPECT_EQ(track.drawn().size(), 4u) << "the roof is animated";

    track.drawn().clear();
    mTower.setKeyframeHelper(new KeyframeHelper);
    shadow.draw({&mTower});
    EXPECT_TRUE(track.drawn().empty()) << "a keyframed top group: no shadow at all";
}

TEST_F(ShadowTest, MovingObjectsShowTheirModelsWithAShadow)
{
    Moving mover;
    const int32_t id = mover.addVisModel("models/tower.cob");
    auto* shadowed = dynamic_cast<ShadowModelPrimitive*>(mover.getPrimitiveList().find(id));
    ASSERT_NE(shadowed, nullptr);
    Visible still;
    const int32_t plainID = still.addVisModel("models/tower.cob");
    EXPECT_EQ(dynamic_cast<ShadowModelPrimitive*>(still.getPrimitiveList().find(plainID)), nullptr);

    // The model first, then its shadow.
    directional(math::Vector(0, 0, 1));
    mover.setCoordFrame(CoordFrame(math::Point(3, 0, 2), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    mover.genMatrices();
    mover.genBoxes();
    RecordingGL gl;
    mover.drawOpaque();
    const std::vector<std::string> names = gl.names();
    const auto scale = std::find(names.begin(), names.end(), "glScalef");
    ASSERT_NE(scale, names.end());
    EXPECT_NE(std::find(names.begin(), scale, "glLoadMatrixf"), scale) << "the model is placed and drawn before";
    EXPECT_EQ(gl.count("glColor4ubv"), 2);

    // The collision box sits where the model sits.
    Moving boxed;
    CoordFrame local(math::Point(5, 0, 0), math::Vector(1, 0, 0), math::Vector(0, 0, 1));
    boxed.addModelWithCollision("models/tower.cob", nullptr, &local, nullptr);
    boxed.genMatrices();
    const OrientedBox box = boxed.getCollisionArea().getUnionBounds();
    EXPECT_NEAR(box.centre.x, 5.0f, 1e-4);
}

} // namespace
