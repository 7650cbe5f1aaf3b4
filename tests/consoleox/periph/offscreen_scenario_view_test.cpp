// A scenario view on the real GL under SDL's offscreen driver (Mesa): the frame it draws,
// clear included, lands inside the view's rectangle only.
#include <gtest/gtest.h>

#include "PeriphTestSupport.h"
#include "consoleox/ScenarioPIP.h"
#include "consoleui/OffscreenConsole.h"
#include "platforms/GLConstants.h"

namespace {

TEST(ScenarioViewOffscreen, TheFrameStaysInsideTheRectangle)
{
    consoletest::OffscreenConsole console;
    ASSERT_TRUE(console.open());
    periphtest::writeGameFile("rails/offscreen.rail", "[time 0] [pos 0 0 1] [ori 1 0 0] [up 0 0 1]\n"
                                                      "[time 9] [pos 9 0 1] [ori 1 0 0] [up 0 0 1]\n");
    GLFunctionTable& gl = glTable();
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    RCPtr<ScenarioPIP> view(new ScenarioPIP);
    view->setPosition(CoordFrame(2000.0f, 0.0f, 1500.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    view->setSize(4000.0f, 3000.0f); // the middle quarter of the window
    view->handleComponentEvent(
        event::Event(event::SetCurrentPreviewRail, {}, {}, 0, 0, 0, 0, 0.0f, "rails/offscreen.rail"));
    ASSERT_TRUE(view->isActive());
    // A frame that clears the whole window as the game frame does.
    ScenarioPIP::setGameFrameDrawer([] {
        GLFunctionTable& g = glTable();
        g.glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        g.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    });
    view->drawSelf();
    ScenarioPIP::setGameFrameDrawer(nullptr);
    EXPECT_EQ(gl.glGetError(), 0u);

    const int w = console.display().getWidth();
    const int h = console.display().getHeight();
    std::vector<GLubyte> pixels(static_cast<std::size_t>(w * h * 4));
    gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const auto red = [&](int x, int y) { return pixels[static_cast<std::size_t>((y * w + x) * 4)]; };
    // Rows from the bottom: the rectangle covers x in [w/4, 3w/4) and y in [h/4, 3h/4).
    int inside = 0, outside = 0, litInside = 0, litOutside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool in = x >= w / 4 + 1 && x < 3 * w / 4 - 1 && y >= h / 4 + 1 && y < 3 * h / 4 - 1;
            const bool out = x < w / 4 - 1 || x >= 3 * w / 4 + 1 || y < h / 4 - 1 || y >= 3 * h / 4 + 1;
            if (in) {
                ++inside;
                litInside += red(x, y) > 200 ? 1 : 0;
            } else if (out) {
                ++outside;
                litOutside += red(x, y) > 0 ? 1 : 0;
            }
        }
    EXPECT_EQ(litInside, inside);
    EXPECT_EQ(litOutside, 0);
    periphtest::removeGameFile("rails/offscreen.rail");
}

} // namespace
