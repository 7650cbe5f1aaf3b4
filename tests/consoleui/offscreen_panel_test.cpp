// A console panel drawn on the real GL under SDL's offscreen driver (Mesa) matches its
// reference picture: a bordered composite holding a filled and an outlined rectangle, a
// rectangle with cut corners, a textured polyline and a line in each of the three fonts.
//
// The reference is tests/consoleui/golden/console_panel.ppm (GoldenImage.h).
#include <gtest/gtest.h>

#include "FrameAt.h"
#include "GoldenImage.h"
#include "OffscreenConsole.h"
#include "consoleui/CompositeComponent.h"
#include "consoleui/GuiDrawer.h"

namespace {

// The test asserts the display is at least this large before reading back, so the compared block
// lies inside the window.
constexpr int kWidth = 240;  // the pixels compared, from the window's top left corner
constexpr int kHeight = 160;

using consoletest::at;

// Draws, in its own coordinates, a filled blue rectangle, a white outline two wide inside it, and
// a green cut-corner outline reaching 1300 by 400, the size the test gives this child.
class Shapes : public ConsoleComponent {
public:
    RCOBJECT_DELETE_SELF()
    void drawSelf() override
    {
        GuiDrawer drawer;
        drawer.drawRect(0, 0, 600, 400, Color(0, 0, 160, 255), true, 0);
        drawer.drawRect(100, 100, 500, 300, Color(255, 255, 255, 255), false, 2);
        drawer.drawCutCornerRect(700, 0, 1300, 400, Color(0, 200, 0, 255), false, 3);
    }
    bool handleComponentEvent(const event::Event&) override { return false; }
};

class Trail : public ConsoleComponent {
public:
    RCOBJECT_DELETE_SELF()
    void drawSelf() override
    {
        // A zigzag of six points 300 apart in x with z alternating 0 and 250, as (x, z) pairs (0,
        // 0), (300, 250), (600, 0) up to (1500, 250), spanning the 1500 x 250 the test gives this
        // child.
        std::vector<math::Point> points;
        for (int i = 0; i < 6; ++i)
            points.emplace_back(static_cast<float>(i) * 300.0f, 0.0f, i % 2 == 0 ? 0.0f : 250.0f);
        GuiDrawer().drawLinesPixelWidth(points, Color(255, 160, 0, 255), false, 6, true, texture);
    }
    bool handleComponentEvent(const event::Event&) override { return false; }

    // Stays null until the test loads the stripe texture into it; the test asserts it is set
    // before drawing.
    graphics::Texture* texture = nullptr;
};

class Words : public ConsoleComponent {
public:
    RCOBJECT_DELETE_SELF()
    void drawSelf() override
    {
        Alphabet& alphabet = Alphabet::getInstance();
        // Texts are placed in the parent's (the panel's) coordinates.
        alphabet.drawText("Small 123", 200, 980, Color(8), 1.0f, Alphabet::Small);
        alphabet.drawText("Medium", 200, 1080, Color(15), 1.0f, Alphabet::Medium);
        alphabet.drawText("Large", 900, 1160, Color(12), 1.0f, Alphabet::Large);
    }
    bool handleComponentEvent(const event::Event&) override { return false; }
};

// Its layout does nothing, so the composite leaves each child at the position and size that add
// gave it.
class Placed : public EmbeddedComponent {
public:
    RCOBJECT_DELETE_SELF()
    using EmbeddedComponent::EmbeddedComponent;
    void layout(CompositeComponent&) override {}
};

class ShapePanel : public CompositeComponent {
public:
    RCOBJECT_DELETE_SELF()
    template <class Child>
    Child* add(const std::string& name, float x, float z, float w, float h)
    {
        // Each child is wrapped in Placed and registered under its name; the raw pointer is
        // returned so the caller can still set fields, as the test does with Trail's texture.
        Child* child = new Child;
        child->setPosition(at(x, z));
        child->setSize(w, h);
        addComponent(name, RCPtr<EmbeddedComponent>(new Placed(child)));
        return child;
    }
    bool handleComponentEvent(const event::Event&) override { return false; }
};

// Stripes of opaque white and half-transparent grey across u, so the texture shows along
// the polyline.
std::string stripeTga()
{
    gfxtest::TgaSpec s;
    s.width = 16;
    s.height = 4;
    s.depth = 32;
    s.descriptor = 8;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // x / 4 alternates every four texels: 0..3 light, 4..7 grey, 8..11 light, 12..15 grey,
            // so the 16-texel width holds four stripes.
            const bool light = (x / 4) % 2 == 0;
            const uint8_t v = light ? 255 : 96;
            // Four bytes per texel to match depth 32, the alpha byte last.
            s.pixels.insert(s.pixels.end(), {v, v, v, static_cast<uint8_t>(light ? 255 : 128)});
        }
    return gfxtest::tga(s);
}

} // namespace

TEST(OffscreenPanel, APanelMatchesItsReferencePicture)
{
    consoletest::OffscreenConsole console;
    // Written under the program directory so the relative path loaded below finds it.
    assettest::writeFile(consoletest::programDirectory() + "/textures/panel_stripes.tga", stripeTga(), 100);
    ASSERT_TRUE(console.open());
    GLDisplayManager_WIN& manager = console.display();
    ASSERT_GE(manager.getWidth(), kWidth);
    ASSERT_GE(manager.getHeight(), kHeight);

    RCPtr<ShapePanel> panel(new ShapePanel);
    panel->setName("Panel");
    panel->setPosition(at(100, 100));
    panel->setSize(2000, 1400);
    panel->add<Shapes>("shapes", 100, 100, 1300, 400);
    Trail* trail = panel->add<Trail>("trail", 100, 650, 1500, 250);
    trail->texture = TextureManager::getTexture(TextureManager::loadTexture("textures/panel_stripes.tga"));
    ASSERT_NE(trail->texture, nullptr);
    panel->add<Words>("words", 0, 0, 2000, 1400);
    panel->setAlpha(1.0f);

    GLFunctionTable& gl = glTable();
    // A fixed dark grey clear gives the uncovered pixels a known value for the reference
    // comparison.
    gl.glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    beginConsole2D();
    ConsoleComponent::DrawSelfBorderFunctor bordered(panel.get(), Color(255, 255, 0, 255));
    panel->drawWith(bordered);
    // Text is queued rather than drawn at once; flushing before endConsole2D puts the three lines
    // into the frame.
    Alphabet::getInstance().flush();
    endConsole2D();
    // Waits for GL to finish so the read back sees the whole frame.
    gl.glFinish();
    EXPECT_EQ(gl.glGetError(), 0u);
    consoletest::expectLikeReference(consoletest::readBack(manager, kWidth, kHeight), kWidth, kHeight, "console_panel");
}
