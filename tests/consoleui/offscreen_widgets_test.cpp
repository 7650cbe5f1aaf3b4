// Labels, the test rectangle, the colour picker and an ornament drawn on the real GL under
// SDL's offscreen driver (Mesa) at 800 x 600: the rectangle's and a colour cell's centres
// read back in their colours, and the picture matches golden/console_widgets.ppm.

#include <gtest/gtest.h>

#include <array>

#include "FrameAt.h"
#include "GoldenImage.h"
#include "OffscreenConsole.h"
#include "consoleui/ColorPicker.h"
#include "consoleui/Decorations.h"
#include "consoleui/Label.h"

namespace {

constexpr int kWidth = 400; // the pixels compared, from the window's top left corner
constexpr int kHeight = 220;

using consoletest::at;

template <class T>
RCPtr<T> placed(T* widget, float x, float z, float w, float h)
{
    RCPtr<T> p(widget);
    p->setPosition(at(x, z));
    p->setSize(w, h);
    p->setAlpha(1.0f);
    return p;
}

std::array<int, 3> pixel(GLDisplayManager& display, int x, int y)
{
    std::array<GLubyte, 4> rgba{};
    glTable().glReadPixels(x, display.getHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return {rgba[0], rgba[1], rgba[2]};
}

} // namespace

TEST(OffscreenWidgets, WidgetsDrawTheirColoursAndMatchTheReference)
{
    consoletest::OffscreenConsole console;
    assettest::writeFile(consoletest::programDirectory() + "/textures/orn_plate.tga",
                         gfxtest::solidTga(8, 8, 4, {200, 120, 40, 255}), 100);
    ASSERT_TRUE(console.open());
    GLDisplayManager_WIN& manager = console.display();
    ASSERT_EQ(manager.getWidth(), 800);
    ASSERT_EQ(manager.getHeight(), 600);

    RCPtr<TestRectangle> rect = placed(new TestRectangle(), 200, 200, 800, 800);
    RCPtr<vcColor> colors = placed(new vcColor(4), 1200, 200, 2400, 600);
    RCPtr<Label> label = placed(new Label("Widgets", 0, Color(255, 255, 255)), 200, 1100, 3000, 300);
    RCPtr<Label> dim = placed(new Label("Disabled", 0, Color(200, 100, 40)), 1200, 1400, 2000, 200);
    dim->setEnabled(false);
    RCPtr<Ornamentation> orn = placed(new Ornamentation(), 200, 1600, 3000, 500);
    orn->addRect(0, 0, 1500, 400, Color(255, 255, 255, 255),
                 TextureManager::getTexture(TextureManager::loadTexture("textures/orn_plate.tga")), 1.0f, 1.0f);
    orn->addLine(1600, 200, 3400, 200, 30.0f, Color(0, 0, 255));

    GLFunctionTable& gl = glTable();
    gl.glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    beginConsole2D();
    for (ConsoleComponent* c : std::initializer_list<ConsoleComponent*>{rect.get(), colors.get(), label.get(),
                                                                        dim.get(), orn.get()})
        c->draw();
    Alphabet::getInstance().flush();
    endConsole2D();
    gl.glFinish();
    EXPECT_EQ(gl.glGetError(), 0u);

    // Ten console units to a pixel. The rectangle's centre, (600, 600):
    EXPECT_EQ(pixel(manager, 60, 60), (std::array<int, 3>{0, 255, 0}));
    // The third cell's centre, near (2695, 497): palette colour 3.
    EXPECT_EQ(pixel(manager, 269, 49), (std::array<int, 3>{128, 0, 0}));
    consoletest::expectLikeReference(consoletest::readBack(manager, kWidth, kHeight), kWidth, kHeight,
                                     "console_widgets");
}
