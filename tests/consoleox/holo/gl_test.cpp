// How a holo box draws: the recorded GL calls of its cells and scissor, and on the real GL
// under SDL's offscreen driver (Mesa) a physical box that stays inside its rectangle.

#include <cmath>
#include <sstream>

#include "TestBoxes.h"
#include "consoleui/Alphabet.h"
#include "graphics/LightManager.h"
#include "graphics/OffscreenWindow.h"

namespace holotest {
namespace {

// A box of eleven copies of one logical brick in a single row, or of the fixture's
// physical parts, placed at console (x, z).
class RowBox : public HoloBox {
public:
    RCOBJECT_DELETE_SELF()
    RowBox(float x, float z, float cell)
    {
        setName("GLHolo");
        setPosition(CoordFrame(x, 0.0f, z, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        setSize(cell * 9.0f, cell);
        setAlpha(1.0f);
    }
    bool populate(const std::string&) override { return true; }
    void fillLogical(int count)
    {
        Row row;
        for (int n = 0; n < count; ++n) {
            RCPtr<HoloBoxBrick> brick(new LogCompBrick("HoloFix/Logical/FixGate.vmf"));
            brick->setName("Gate" + std::to_string(n));
            brick->setSize(getHeight(), getHeight());
            row.push_back(brick);
        }
        mAllRows = Rows();
        mAllRows.add(0, "Logic", row);
        filterLegalItems();
    }
};

// The float arguments of every recorded call of the name.
std::vector<std::vector<float>> argsOf(const RecordingGL& gl, const std::string& name)
{
    std::vector<std::vector<float>> out;
    for (const RecordingGL::Call& call : gl.calls()) {
        if (call.name != name)
            continue;
        std::vector<float> values;
        std::istringstream in(call.args);
        for (std::string item; std::getline(in, item, ',');)
            values.push_back(std::stof(item));
        out.push_back(values);
    }
    return out;
}

int countArgs(const RecordingGL& gl, const std::string& name, const std::vector<float>& args)
{
    int n = 0;
    for (const std::vector<float>& a : argsOf(gl, name)) {
        bool same = a.size() == args.size();
        for (size_t i = 0; same && i < a.size(); ++i)
            same = std::fabs(a[i] - args[i]) < 1e-3f;
        n += same ? 1 : 0;
    }
    return n;
}

using GLTest = HoloTest;

TEST_F(GLTest, CellsAreOffsetAndScaledIntoTheirCells)
{
    RCPtr<RowBox> box(new RowBox(0.0f, 3000.0f, 800.0f));
    add(box);
    box->fillLogical(3);
    gl.clear();
    box->draw();
    // Each cell: its place, then 12 % of a cell in from the left and the top.
    EXPECT_EQ(countArgs(gl, "glTranslatef", {800.0f, 0.0f, 0.0f}), 1);
    EXPECT_EQ(countArgs(gl, "glTranslatef", {1600.0f, 0.0f, 0.0f}), 1);
    EXPECT_EQ(countArgs(gl, "glTranslatef", {96.0f, 0.0f, 96.0f}), 3);
    const float fill = 1.0f / 1.24f;
    EXPECT_EQ(countArgs(gl, "glScalef", {fill, fill, fill}), 3);
    EXPECT_FLOAT_EQ(box->getDisplayedRows()[0][0]->getXScale(), fill);
    // The scissor is the box's rectangle in window pixels, y counted from the bottom.
    EXPECT_EQ(argsOf(gl, "glScissor"), (std::vector<std::vector<float>>{{0.0f, 220.0f, 720.0f, 80.0f}}));
    EXPECT_EQ(countArgs(gl, "glEnable", {static_cast<float>(GL_SCISSOR_TEST)}) +
                  countArgs(gl, "glDisable", {static_cast<float>(GL_SCISSOR_TEST)}),
              2);
}

TEST_F(GLTest, PartialCellsAreDrawnOnlyUnderTheScissor)
{
    RCPtr<RowBox> box(new RowBox(0.0f, 3000.0f, 800.0f));
    add(box);
    box->fillLogical(11);
    box->getNavigator().scrollBy(0.5f, 0.0f);
    gl.clear();
    box->draw();
    EXPECT_EQ(countArgs(gl, "glTranslatef", {96.0f, 0.0f, 96.0f}), 11); // columns 0..10
    EXPECT_EQ(countArgs(gl, "glTranslatef", {-400.0f, 0.0f, -0.0f}), 1);

    GameVariables::setBool("useGLScissor", false);
    gl.clear();
    box->draw();
    EXPECT_EQ(countArgs(gl, "glTranslatef", {96.0f, 0.0f, 96.0f}), 8); // whole cells 1..8
    EXPECT_EQ(gl.count("glScissor"), 0);
}

// Pixels brighter than the clear colour in the box of w x h window pixels at (x, y).
int drawnPixels(GLDisplayManager& display, int x, int y, int w, int h)
{
    std::vector<GLubyte> pixels(static_cast<size_t>(w * h * 4));
    glTable().glReadPixels(x, display.getHeight() - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int n = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        n += (pixels[i] + pixels[i + 1] + pixels[i + 2]) > 30 ? 1 : 0;
    return n;
}

TEST(OffscreenHoloBox, APhysicalBoxDrawsInsideItsRectangleOnly)
{
    compileFixtures();
    OffscreenWindow window;
    ASSERT_TRUE(window.open());
    setConsoleDisplay(&window.manager);
    GameVariables::setBool("useGLScissor", true);
    ScenarioScreenManager::getInstance()->clearComponentLists();
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    LightManager::instance().setAmbient(white); // no room lights in the console
    {
        RCPtr<FixtureBox> box(new FixtureBox("Physical", physicalFixtures()));
        // 9 cells of 500 units: window pixels 100..550 across, 200..250 down.
        box->setPosition(CoordFrame(1000.0f, 0.0f, 2000.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        box->setSize(4500.0f, 500.0f);
        box->populate("");
        for (int32_t r = 0; r < box->getAllRows().Count(); ++r)
            for (const RCPtr<HoloBoxBrick>& brick : box->getAllRows()[r])
                brick->setSize(500.0f, 500.0f);
        box->getNavigator().scrollBy(0.0f, 0.5f); // rows 0 and 1 each half in view
        GLFunctionTable& gl = glTable();
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        beginConsole2D();
        box->draw();
        endConsole2D();
        gl.glFinish();
        EXPECT_EQ(gl.glGetError(), 0u);
        const int inside = drawnPixels(window.manager, 103, 200, 444, 50); // the side lines left out
        EXPECT_GT(inside, 200);
        EXPECT_EQ(drawnPixels(window.manager, 0, 150, 800, 48), 0);  // above
        EXPECT_EQ(drawnPixels(window.manager, 0, 252, 800, 100), 0); // below
        EXPECT_EQ(drawnPixels(window.manager, 560, 190, 240, 70), 0); // right of it
        event::EventQueue::clear();
    }
    LightManager::instance().reset();
    setConsoleDisplay(nullptr);
    Alphabet::reset();
    TextureManager::uncacheAllTextures();
    EXPECT_TRUE(window.manager.destroyWindow(true));
    TextureManager::clear();
}

} // namespace
} // namespace holotest
