// Software lighting: records shared by handle copies, room tables, the lighting formula.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "GraphicsTestSupport.h"
#include "LogCapture.h"
#include "graphics/GLStateCache.h"
#include "graphics/LightHandle.h"
#include "graphics/LightManager.h"
#include "util/RegistryMap.h"

namespace {

class FakeRooms : public LightRooms {
public:
    bool hasArena() override { return true; }
    int getNumRooms() override { return 3; }
    // Room = floor(x / 10) for 0 <= x < 30.
    int findRoomContaining(const math::Point& p) override { return p.x >= 0 && p.x < 30 ? int(p.x / 10) : -1; }
};

class LightTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfxtest::programDirectory();
        ErrorLog::setFilter("ewi");
        GLStateCache::reset();
        manager().reset();
        manager().setRooms(nullptr);
        setAmbient("0");
    }
    void TearDown() override { manager().setRooms(nullptr); }
    static void setAmbient(const char* value)
    {
        for (const char* name : {"ambientR", "ambientG", "ambientB"})
            util::RegistryMap::instance()->get(std::string("user/daruzeviv/world/") + name).setString(value);
    }
    static LightManager& manager() { return LightManager::instance(); }

    // A handle placed at (x, y, z) (its matrix's translation).
    static void place(LightHandle& light, float x, float y, float z)
    {
        Matrix4 m;
        m.setTranslation(x, y, z);
        light.updateWorldMatrix(m);
        light.update();
    }

    // The lit colour of one vertex at p with normal n.
    static std::array<float, 4> lightAt(math::Point p, math::Vector n)
    {
        float pos[3] = {p.x, p.y, p.z};
        float nor[3] = {n.x, n.y, n.z};
        std::array<float, 4> out{};
        manager().lightVertices(pos, nor, out.data(), 1);
        return out;
    }
};

TEST_F(LightTest, AmbientFromTheSettingsReadOnce)
{
    setAmbient("0.25");
    LightHandle light;
    light.setKind(1);
    light.registerLight();
    EXPECT_FLOAT_EQ(manager().getAmbient()[0], 0.25f);
    EXPECT_FLOAT_EQ(manager().getAmbient()[2], 0.25f);
    manager().setCurrentColor(Color(200, 100, 0, 255));
    manager().buildRoomLightTables();
    // A face turned away from the light gets a quarter of the material colour.
    place(light, 0, 0, -5);
    manager().buildRoomLightTables();
    manager().transformLightsToModel(Matrix4());
    auto c = lightAt(math::Point(0, 0, 0), math::Vector(0, 0, 1));
    EXPECT_NEAR(c[0], 200 / 255.0f * 0.25f, 1e-5);
    EXPECT_NEAR(c[1], 100 / 255.0f * 0.25f, 1e-5);
    EXPECT_EQ(c[3], 1.0f);

    // The settings are read only with the first light.
    setAmbient("0.5");
    LightHandle second;
    second.registerLight();
    EXPECT_FLOAT_EQ(manager().getAmbient()[0], 0.25f);
}

TEST_F(LightTest, PositionalFalloffAndDirectionalLights)
{
    LightHandle lamp;
    lamp.setKind(1);
    lamp.setFalloff(1);
    lamp.setColor(Color(255, 0, 0));
    lamp.registerLight();
    place(lamp, 0, 0, 5);
    manager().buildRoomLightTables();
    manager().transformLightsToModel(Matrix4());
    manager().setCurrentColor(Color(127, 127, 127, 255));
    // i = 1 / (25 * 0.03) = 1.33; 0.5 * 8 * 1.33 is capped at 1.
    EXPECT_EQ(lightAt(math::Point(0, 0, 0), math::Vector(0, 0, 1))[0], 1.0f);
    EXPECT_EQ(lightAt(math::Point(0, 0, 0), math::Vector(0, 0, -1))[0], 0.0f);
    // Dim colour: 0.1 material red, 8 light red, i = 1.33: 1.0667 capped, 0.01 gives 0.107.
    manager().setCurrentColor(Color(2, 0, 0, 255));
    EXPECT_NEAR(lightAt(math::Point(0, 0, 0), math::Vector(0, 0, 1))[0], 2 / 255.0f * 8 / 0.75f, 1e-4);
    // A point at the light itself is skipped, not divided by zero.
    auto at = lightAt(math::Point(0, 0, 5), math::Vector(0, 0, 1));
    EXPECT_EQ(at[0], 0.0f);

    LightHandle sun; // kind 0: directional; the record's direction is -up of its matrix
    sun.setColor(Color(0, 255, 0));
    sun.registerLight();
    Matrix4 down; // up (0, 0, -1): direction (0, 0, 1)
    down(2, 2) = -1.0f;
    down(1, 1) = -1.0f;
    sun.updateWorldMatrix(down);
    sun.update();
    EXPECT_EQ(sun.getRecord()->worldDirection[2], 1.0f);
    manager().buildRoomLightTables();
    manager().transformLightsToModel(Matrix4());
    manager().setCurrentColor(Color(0, 51, 0, 255));
    EXPECT_NEAR(lightAt(math::Point(9, 9, 9), math::Vector(0, 0, 1))[1], 0.2f * 8, 1.0f); // capped
    EXPECT_FLOAT_EQ(lightAt(math::Point(9, 9, 9), math::Vector(0, 0, 1))[1], 1.0f);
    EXPECT_EQ(lightAt(math::Point(9, 9, 9), math::Vector(0, 0, -1))[1], 0.0f);
}

// A model drawn at many times its size (a part in the console's parts box) is lit as brightly
// as at its own size: the scale turns no light's direction and changes no light's strength.
TEST_F(LightTest, ScaledModelsAreLitAsAtTheirOwnSize)
{
    LightHandle sun;
    sun.setColor(Color(0, 16, 0)); // 16/255 * 8: about half strength
    sun.registerLight();
    Matrix4 down;
    down(2, 2) = -1.0f;
    down(1, 1) = -1.0f;
    sun.updateWorldMatrix(down);
    sun.update();
    manager().buildRoomLightTables();
    manager().setCurrentColor(Color(0, 255, 0, 255));
    const math::Vector up(0, 0, 1);
    const math::Vector tilted(0, 0.6f, 0.8f);
    manager().transformLightsToModel(Matrix4());
    const float plain = lightAt(math::Point(0, 0, 0), up)[1];
    const float plainTilted = lightAt(math::Point(0, 0, 0), tilted)[1];
    ASSERT_GT(plain, 0.4f);
    ASSERT_LT(plain, 0.6f);
    for (float scale : {0.01f, 50.0f, 300.0f}) {
        Matrix4 scaled;
        scaled(0, 0) = scaled(1, 1) = scaled(2, 2) = scale;
        manager().transformLightsToModel(scaled);
        EXPECT_NEAR(lightAt(math::Point(0, 0, 0), up)[1], plain, 1e-4) << scale;
        EXPECT_NEAR(lightAt(math::Point(0, 0, 0), tilted)[1], plainTilted, 1e-4) << scale;
    }
}

TEST_F(LightTest, CopiesShareOneRecord)
{
    auto first = std::make_unique<LightHandle>();
    first->registerLight();
    RoomLight* record = first->getRecord();
    {
        LightHandle copy(*first);
        EXPECT_EQ(copy.getRecord(), record);
        EXPECT_EQ(record->useCount, 2);
        first.reset();
        EXPECT_EQ(manager().getNumRecords(), 1u);
        EXPECT_EQ(record->useCount, 1);
        LightHandle other;
        other.registerLight();
        other = copy; // releases its own record
        EXPECT_EQ(manager().getNumRecords(), 1u);
        EXPECT_EQ(record->useCount, 2);
    }
    EXPECT_EQ(manager().getNumRecords(), 0u);
}

TEST_F(LightTest, RoomTables)
{
    FakeRooms rooms;
    manager().setRooms(&rooms);
    LightHandle inRoom2, outside, sun;
    for (LightHandle* l : {&inRoom2, &outside}) {
        l->setKind(1);
        l->registerLight();
    }
    sun.registerLight();
    place(inRoom2, 25, 0, 0);
    place(outside, -5, 0, 0);
    place(sun, 15, 0, 0);
    EXPECT_EQ(inRoom2.getRoom(), 2);
    manager().buildRoomLightTables();
    EXPECT_EQ(manager().getNumSlots(), 4);
    int positional = -1, directional = -1;
    manager().setCurrentRoom(2);
    ASSERT_NE(manager().getCurrentRoomLights(positional, directional), nullptr);
    EXPECT_EQ(positional, 1);
    EXPECT_EQ(directional, 0);
    manager().setCurrentRoom(-1);
    manager().getCurrentRoomLights(positional, directional);
    EXPECT_EQ(positional, 1);
    manager().setCurrentRoom(1);
    manager().getCurrentRoomLights(positional, directional);
    EXPECT_EQ(directional, 1);
    manager().setCurrentRoom(7);
    EXPECT_EQ(manager().getCurrentRoomLights(positional, directional), nullptr);
    EXPECT_EQ(positional, 0);
    EXPECT_EQ(directional, 0);

    // Room override: handles made while it is on keep its room.
    manager().setRoomOverride(true, -1);
    LightHandle console;
    manager().setRoomOverride(false, -1);
    console.setKind(1);
    console.registerLight();
    place(console, 15, 0, 0);
    EXPECT_EQ(console.getRoom(), -1);
}

TEST_F(LightTest, WithoutAnArenaEveryLightIsInSlotZeroAndWarns)
{
    LightHandle light;
    light.registerLight();
    LogCapture log;
    manager().updateLights();
    EXPECT_TRUE(log.contains("LightHandle::update(): Failed to get Arena."));
    manager().buildRoomLightTables();
    EXPECT_EQ(manager().getNumSlots(), 1);
}

TEST_F(LightTest, UnlitRoutinesCopyTheCurrentColour)
{
    manager().setCurrentColor(Color(255, 0, 51, 127));
    manager().disableLighting();
    auto c = lightAt(math::Point(), math::Vector(0, 0, 1));
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_NEAR(c[2], 0.2f, 1e-6);
    EXPECT_NEAR(c[3], 127 / 255.0f, 1e-6);
    manager().enableLighting();
}

} // namespace
