// The console model drawn for real under SDL's offscreen driver (Mesa), the way the
// console places it: 12.49 units in front of the eye, x to the right, z up, lit by its own
// lights in light room -1. Open, its panel covers the middle of the view in colour; closed,
// the view stays empty.
#include <gtest/gtest.h>

#include "GameFolder.h"
#include "LogCapture.h"
#include "camera/Camera.h"
#include "graphics/GLStateCache.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/LightManager.h"
#include "graphics/OffscreenWindow.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "util/commands/CommandTestSupport.h"

namespace {

const graphics::Group* findChildGroup(const graphics::Group& group, const std::string& name)
{
    for (const graphics::Group& sub : group.getSubGroups())
        if (sub.getName() == name)
            return &sub;
    return nullptr;
}

// Draws one frame of the console as it stands and reads the pixel at (x, y) from the top.
std::array<GLubyte, 4> drawAndRead(graphics::Structure& console, GLDisplayManager& display, int x, int y)
{
    GLFunctionTable& gl = glTable();
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GLStateCache::setMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    Camera camera;
    camera.applyProjection();
    GLStateCache::setViewMatrix(Matrix4(), 0.0f, 0.0f, 0.0f);
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    console.setCoordFrame(CoordFrame(math::Point(0.1f, 0.13f, -12.4913f), math::Vector(1, 0, 0), math::Vector(0, 1, 0)));
    LightManager& lights = LightManager::instance();
    lights.updateLights();
    lights.buildRoomLightTables();
    lights.setCurrentRoom(-1);
    console.draw();
    std::array<GLubyte, 4> pixel{};
    gl.glReadPixels(x, display.getHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

TEST(GameConsole, OpenPanelFillsTheViewInColour)
{
    gamefolder::useAsProgramDirectory();
    OffscreenWindow window;
    ASSERT_TRUE(window.open());
    GLDisplayManager& display = window.manager;
    ScopedLogFilter filter("e");
    LogCapture log;
    LightManager& lights = LightManager::instance();
    lights.setRoomOverride(true, -1);
    graphics::Structure console;
    ASSERT_TRUE(Parser::load("models/moob_console_full_screen_anim.cob", console, nullptr));
    lights.setRoomOverride(false, -1);
    const graphics::Group* panel = findChildGroup(console, "panel");
    ASSERT_NE(panel, nullptr);

    const int cx = display.getWidth() / 2, cy = display.getHeight() / 2;
    const std::array<GLubyte, 4> closed = drawAndRead(console, display, cx, cy);
    EXPECT_LT(closed[0] + closed[1] + closed[2], 10); // below the view

    ASSERT_TRUE(console.playAnimation("open"));
    for (int tick = 0; tick < 33; ++tick)
        panel->getKeyframeHelper()->update(1.0 / 30.0);
    for (const auto& [x, y] : {std::pair{cx, cy}, std::pair{cx / 4, cy / 4}, std::pair{cx * 7 / 4, cy * 7 / 4}}) {
        const std::array<GLubyte, 4> open = drawAndRead(console, display, x, y);
        EXPECT_GT(open[0] + open[1] + open[2], 40) << x << ", " << y; // lit panel, not black
        EXPECT_GT(open[2], open[0]) << x << ", " << y;                // its blue, not the fallback's pink
    }
    EXPECT_EQ(glTable().glGetError(), 0u);
    EXPECT_EQ(log.text(), "");
    TextureManager::uncacheAllTextures();
    EXPECT_TRUE(window.manager.destroyWindow(true));
    TextureManager::clear();
}

} // namespace
