// The preview drawn on the real GL under SDL's offscreen driver (Mesa): the chassis model
// from above in the console's 2-D pass, its two attach grids over it, and a dragged
// component's cursor.
#include <gtest/gtest.h>

#include "PreviewTestSupport.h"
#include "consoleui/OffscreenConsole.h"
#include "graphics/LightManager.h"

using namespace previewtest;

namespace {

struct Counts {
    int blue = 0;    // grid frames
    int cyan = 0;    // the hover grid's frames
    int chassis = 0; // the textured body
};

Counts countPixels(GLDisplayManager& display, int x, int y, int w, int h)
{
    std::vector<GLubyte> pixels(static_cast<std::size_t>(w * h * 4));
    glTable().glReadPixels(x, display.getHeight() - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Counts c;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        if (b > 150 && r < 60 && g < 60)
            ++c.blue;
        else if (b > 150 && g > 150 && r < 60)
            ++c.cyan;
        else if (g > 60 && r < 60 && b < 60)
            ++c.chassis;
    }
    return c;
}

} // namespace

TEST(OffscreenPreview, TheChassisItsGridsAndADraggedComponentAreDrawnOnMesa)
{
    consoletest::OffscreenConsole console;
    writeModels();
    ASSERT_TRUE(console.open());
    GLDisplayManager_WIN& manager = console.display();
    const int w = manager.getWidth();
    const int h = manager.getHeight();

    FakeLinks links;
    RCPtr<WiringState> state(new WiringState);
    PhysicsData* physics = StructureBank::getInstance()->getPhysicsData(CHASSIS_MODEL);
    ASSERT_NE(physics, nullptr);
    state->setGridList(physics->getAPGridList());
    state->setChassisModelName(CHASSIS_MODEL);
    links.state = state.get();
    PlacementLinks::set(&links);

    RCPtr<VehiclePreview> preview(new VehiclePreview(1000.0f));
    preview->setName("VehiclePreview");
    preview->setPosition(CoordFrame(4000.0f, 0.0f, 3000.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    preview->setAlpha(1.0f);

    GLFunctionTable& gl = glTable();
    LightManager::instance().disableLighting(); // the texture's and material's own colour
    auto drawFrame = [&](bool withCursor) {
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        beginConsole2D();
        preview->draw();
        if (withCursor)
            preview->getGrid().drawComponentAt(math::Point(1000.0f, 0.0f, 1000.0f), engineProxy());
        endConsole2D();
        gl.glFinish();
    };

    // The body covers 0.8 x 0.6 model units = 3200 x 2400 console units about the middle.
    drawFrame(false);
    const int left = w * 2400 / 8000, top = h * 1800 / 6000;
    const Counts whole = countPixels(manager, left, top, w * 3200 / 8000, h * 2400 / 6000);
    std::cerr << "DBG " << w << "x" << h << " " << whole.chassis << " " << whole.blue << " " << whole.cyan << "\n";
    EXPECT_GT(whole.chassis, w * h / 20);
    EXPECT_GT(whole.blue, 100);
    EXPECT_EQ(whole.cyan, 0);
    // Nothing beyond the body.
    const Counts corner = countPixels(manager, 0, 0, w / 5, h / 5);
    EXPECT_EQ(corner.chassis + corner.blue, 0);

    // The hovered grid in cyan; the cursor drawn at the upper left with its facing line.
    VisibleGrid::GridPoint high{0.25f, 0.0f};
    preview->getGrid().updateHoverGrid(high);
    drawFrame(true);
    const Counts hovered = countPixels(manager, left, top, w * 3200 / 8000, h * 2400 / 6000);
    EXPECT_GT(hovered.cyan, 20);
    const Counts cursor = countPixels(manager, w * 600 / 8000, h * 600 / 6000, w * 800 / 8000, h * 800 / 6000);
    EXPECT_GT(cursor.chassis, 20);
    EXPECT_EQ(gl.glGetError(), 0u);

    LightManager::instance().enableLighting();
    PlacementLinks::set(nullptr);
}
