// A scenario view on the real GL under SDL's offscreen driver (Mesa): the game frame drawer
// draws the world tests' arena (rooms CA and HY joined by a portal, their floors textured)
// through the view's own camera flying a rail over CA's floor. The frame lands inside the
// view's rectangle only, and the world's camera is the same afterwards.
#include <gtest/gtest.h>

#include "KeptFolders.h"
#include "PeriphTestSupport.h"
#include "app/FrameDrawer.h"
#include "app/GameScreens.h"
#include "app/LiveWorld.h"
#include "consoleox/ScenarioPIP.h"
#include "consoleui/OffscreenConsole.h"
#include "event/EventQueue.h"
#include "graphics/GraphicsTestSupport.h"
#include "platforms/GLConstants.h"
#include "world/ArenaFixture.h"
#include "world/ObjectPool.h"

namespace {

class ScenarioViewOffscreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string& directory = consoletest::programDirectory();
        static bool written = false;
        if (!written) {
            written = true;
            worldtest::writeProbeClasses(directory); // the doors' placeholder class
            // An opaque texture: drawn at once, not queued as translucent (without lights in
            // the arena the floors come out dark, still unlike both clear colours).
            periphtest::writeGameFile("textures/arena_floor.tga", gfxtest::solidTga(8, 8, 3, {40, 160, 40}));
            arenatest::writeArenaModels(directory, "arena_floor.tga");
            arenatest::writeScenario("Scenarios/ViewArena.vmf", "ViewArena",
                                     {{"getRoomSelectorString", "CA HY"}, {"getPortalSelectorString", "P_CA_HY_1"}},
                                     false, directory);
            // Under CA's floor, looking along it: the fixture's floors face downwards.
            periphtest::writeGameFile("rails/offscreen.rail", "[time 0] [pos 1 5 -1] [ori 1 0 0] [up 0 0 1]\n"
                                                              "[time 9] [pos 6 5 -1] [ori 1 0 0] [up 0 0 1]\n");
            testsupport::keepFolder(directory); // each test starts from what was written
        }
        mPreviousFactory = World::setArenaFactory([] { return std::make_unique<arenatest::TestArena>(); });
        // The frame drawer keeps the countdown's layout hidden through the game's layouts.
        app::Services ports = app::services();
        ports.layouts = &mLayouts;
        mPreviousPorts = app::installServices(ports);
        // The rail flies the world's camera, as in the game.
        mPreviousRailWorld = CameraRailer::setWorld(&mRailWorld);
    }
    void TearDown() override
    {
        ScenarioPIP::setGameFrameDrawer(nullptr);
        app::installServices(mPreviousPorts);
        CameraRailer::setWorld(mPreviousRailWorld);
        World::Free();
        ObjectPool::cleanup();
        World::setArenaFactory(std::move(mPreviousFactory));
        EventQueue::clear();
    }

    World::ArenaFactory mPreviousFactory;
    app::TreeLayouts mLayouts;
    app::Services mPreviousPorts;
    app::LiveRailWorld mRailWorld;
    RailWorld* mPreviousRailWorld = nullptr;
};

TEST_F(ScenarioViewOffscreen, TheArenaIsDrawnInsideTheRectangleOnly)
{
    consoletest::OffscreenConsole console;
    ASSERT_TRUE(console.open());
    World& world = *World::getInstance();
    ASSERT_TRUE(world.loadScenario("Scenarios/ViewArena.vmf"));
    ASSERT_NE(world.getArena(), nullptr); // set up as it loads
    ASSERT_EQ(world.getArena()->getNumRooms(), 2);
    const math::Point worldEye(-50.0f, -50.0f, 40.0f);
    world.getCamera().frame.position = worldEye;

    RCPtr<ScenarioPIP> view(new ScenarioPIP);
    view->setPosition(CoordFrame(2000.0f, 0.0f, 1500.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    view->setSize(4000.0f, 3000.0f); // the middle quarter of the window
    view->setAlpha(1.0f);
    view->handleComponentEvent(
        event::Event(event::SetCurrentPreviewRail, {}, {}, 0, 0, 0, 0, 0.0f, "rails/offscreen.rail"));
    ASSERT_TRUE(view->isActive());
    GameFrameDrawer drawer;
    ScenarioPIP::setGameFrameDrawer([&drawer] { drawer.draw(); });

    // The window filled with magenta; the frame's own clear, when it clears colour, paints
    // blue. Neither is a colour of the arena.
    GLFunctionTable& gl = glTable();
    gl.glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    view->drawSelf();
    gl.glFinish();
    EXPECT_EQ(gl.glGetError(), 0u);
    EXPECT_FLOAT_EQ(world.getCamera().frame.position.x, worldEye.x);
    EXPECT_FLOAT_EQ(world.getCamera().frame.position.z, worldEye.z);

    const int w = console.display().getWidth();
    const int h = console.display().getHeight();
    std::vector<GLubyte> pixels(static_cast<std::size_t>(w * h * 4));
    gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const auto colour = [&](int x, int y) {
        const GLubyte* p = &pixels[static_cast<std::size_t>((y * w + x) * 4)];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    constexpr int kMagenta = 0xff00ff, kBlue = 0x0000ff;
    // Rows from the bottom: the rectangle covers x in [w/4, 3w/4) and y in [h/4, 3h/4); a
    // pixel of rounding either way is allowed at its edges.
    int arenaInside = 0, changedOutside = 0, inside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool in = x >= w / 4 + 1 && x < 3 * w / 4 - 1 && y >= h / 4 + 1 && y < 3 * h / 4 - 1;
            const bool out = x < w / 4 - 1 || x >= 3 * w / 4 + 1 || y < h / 4 - 1 || y >= 3 * h / 4 + 1;
            if (in) {
                ++inside;
                arenaInside += colour(x, y) != kMagenta && colour(x, y) != kBlue ? 1 : 0;
            } else if (out) {
                changedOutside += colour(x, y) != kMagenta ? 1 : 0;
            }
        }
    // CA's floor (and HY's through the portal) fills the upper half of the view.
    EXPECT_GT(arenaInside, inside / 4);
    EXPECT_LT(arenaInside, inside * 3 / 4);
    EXPECT_EQ(changedOutside, 0);
}

} // namespace
