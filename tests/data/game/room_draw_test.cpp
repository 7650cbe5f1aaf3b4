// The test room drawn for real under SDL's offscreen driver (Mesa) from the viewer's eye:
// at the origin, height 0, looking along +x. The floor is edge-on; the walls ahead and to
// the sides face inwards, lit by the room's lights, so the upper half of the view shows
// them in colour while the lower half stays empty.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameFolder.h"
#include "LogCapture.h"
#include "camera/Camera.h"
#include "graphics/GLStateCache.h"
#include "graphics/LightManager.h"
#include "graphics/OffscreenWindow.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "util/commands/CommandTestSupport.h"

namespace {

TEST(GameRoom, WallsFaceTheViewersEyeLitAndTextured)
{
    gamefolder::useAsProgramDirectory();
    OffscreenWindow window;
    ASSERT_TRUE(window.open());
    GLDisplayManager& display = window.manager;
    graphics::Structure room;
    {
        ScopedLogFilter filter("e");
        LogCapture log;
        ASSERT_TRUE(Parser::load("models/room_tg.cob", room, nullptr));
        EXPECT_EQ(log.text(), "");
    }
    GLFunctionTable& gl = glTable();
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GLStateCache::setMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    Camera camera; // the viewer's eye
    camera.apply();
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    room.setCoordFrame(CoordFrame());
    LightManager& lights = LightManager::instance();
    lights.updateLights(); // no arena: the lights stay in room -1, with a warning each
    lights.buildRoomLightTables();
    lights.setCurrentRoom(-1);
    room.draw();
    EXPECT_EQ(gl.glGetError(), 0u);

    const int w = display.getWidth(), h = display.getHeight();
    std::vector<GLubyte> pixels(static_cast<std::size_t>(w * h * 4));
    gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Rows from the bottom; the few around the horizon hold the floor's edge.
    int litAbove = 0, litBelow = 0, rowsAbove = 0;
    for (int y = 0; y < h; ++y) {
        if (std::abs(y - h / 2) <= 2)
            continue;
        rowsAbove += y > h / 2 ? 1 : 0;
        for (int x = 0; x < w; ++x) {
            const GLubyte* p = &pixels[static_cast<std::size_t>((y * w + x) * 4)];
            const bool lit = p[0] + p[1] + p[2] > 90;
            (y > h / 2 ? litAbove : litBelow) += lit ? 1 : 0;
        }
    }
    EXPECT_GT(litAbove, w * rowsAbove * 9 / 10); // the wall ahead over the upper half
    EXPECT_EQ(litBelow, 0);
    TextureManager::uncacheAllTextures();
    EXPECT_TRUE(window.manager.destroyWindow(true));
    TextureManager::clear();
}

} // namespace
