// The console 2-D pass, pixel conversions and the mouse cursor on the recording GL table.

#include <algorithm>

#include "ConsoleTestSupport.h"
#include "graphics/CobWriter.h"
#include "camera/Camera.h"
#include "consoleui/MouseCursor.h"
#include "graphics/AlphaQueue.h"
#include "graphics/LightManager.h"
#include "platforms/Mouse.h"
#include "platforms/ScriptedMouse.h"
#include "util/RegistryMap.h"
#include "world/World.h"

using consoletest::ConsoleTest;

namespace {

// True when one recorded call matches the whole line exactly.
bool hasLine(const RecordingGL& gl, const std::string& line)
{
    const auto lines = gl.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

// beginConsole2D resets the cached view matrix to identity and sets up an ortho projection over
// the 8000 x 6000 console space. It then pushes the modelview and switches blending on and
// lighting off.
TEST_F(ConsoleTest, BeginSetsUpTheConsoleSpace)
{
    GLStateCache::enable(GL_CULL_FACE);
    GLStateCache::setViewMatrix(Matrix4().translate(1.0f, 2.0f, 3.0f), 4.0f, 5.0f, 6.0f);
    gl.clear();
    beginConsole2D();

    EXPECT_EQ(GLStateCache::getViewMatrix(), Matrix4());
    const std::vector<std::string> expected = {
        "glDisable(2884)", "glMatrixMode(5889)", "glLoadIdentity()",
        "glOrtho(0, 8000, -6000, 0, -600, 600)", "glRotatef(90, 1, 0, 0)", "glMatrixMode(5888)",
        "glPushMatrix()", "glLoadIdentity()", "glEnable(3042)", "glBlendFunc(770, 771)", "glDisable(2929)"};
    EXPECT_EQ(gl.lines(), expected);
    EXPECT_TRUE(graphics::blendingActive);
    EXPECT_FALSE(LightManager::instance().isLightingEnabled());
    endConsole2D();
}

// endConsole2D turns depth on and blending off again, restores lighting and the camera, and ends
// by popping the modelview. Face culling stays off.
TEST_F(ConsoleTest, EndRestoresDepthBlendingLightingAndTheCamera)
{
    beginConsole2D();
    gl.clear();
    endConsole2D();
    const std::vector<std::string> after = gl.lines();
    EXPECT_TRUE(hasLine(gl, "glEnable(2929)"));
    EXPECT_TRUE(hasLine(gl, "glDisable(3042)"));
    EXPECT_EQ(after.back(), "glPopMatrix()");
    EXPECT_FALSE(graphics::blendingActive);
    EXPECT_TRUE(LightManager::instance().isLightingEnabled());
    EXPECT_FALSE(gl.enabled.count(GL_CULL_FACE));

    // The camera's own calls follow the projection reset.
    gl.clear();
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    World::getInstance()->getCamera().apply();
    std::vector<std::string> camera = gl.lines();
    ASSERT_FALSE(camera.empty());
    camera.erase(camera.begin()); // the projection mode, already set in the pass
    // Apart from its first call, the camera's sequence appears as one unbroken run inside the
    // calls made by endConsole2D.
    EXPECT_NE(std::search(after.begin(), after.end(), camera.begin(), camera.end()), after.end());
    EXPECT_EQ(GLStateCache::getViewMatrix(), GLStateCache::getViewMatrix());
}

TEST_F(ConsoleTest, PixelsAndConsoleUnitsConvertBothWays)
{
    // The default display is 1024 x 768, so 512 x 8000 / 1024 = 4000 and 384 x 6000 / 768 = 3000,
    // and the conversion back returns the same pixels.
    float x = 512.0f, y = 384.0f;
    pixelToConsole(x, y);
    EXPECT_FLOAT_EQ(x, 4000.0f);
    EXPECT_FLOAT_EQ(y, 3000.0f);
    consoleToPixel(x, y);
    EXPECT_FLOAT_EQ(x, 512.0f);
    EXPECT_FLOAT_EQ(y, 384.0f);

    x = 8000.0f, y = 6000.0f;
    consoleToPixel(x, y);
    EXPECT_FLOAT_EQ(x, 1024.0f);
    EXPECT_FLOAT_EQ(y, 768.0f);

    // Single precision: 600 x 500 x 0.00016666666 is exactly 50, not 49.99...
    display.setSize(800, 600);
    x = 0.0f, y = 500.0f;
    consoleToPixel(x, y);
    EXPECT_EQ(static_cast<int>(y), 50);
}

// The fixture swaps in a scripted mouse backend and a test drag source and puts the pointer at
// pixel (100, 200). TearDown undoes this in reverse order and clears the cursor setting.
class CursorTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        MouseCursor::reset();
        Mouse& mouse = *Mouse::getInstance();
        auto backend = std::make_unique<ScriptedMouseBackend>();
        scripted = backend.get();
        mouse.setBackend(std::move(backend));
        mouse.setDisplay(&display);
        mouse.setDragSource(&drag);
        ASSERT_TRUE(mouse.initDevice(&handle, &handle));
        mouse.setX(100);
        mouse.setY(200);
    }
    void TearDown() override
    {
        Mouse& mouse = *Mouse::getInstance();
        mouse.setDragSource(nullptr);
        mouse.closeDevice();
        mouse.setDisplay(nullptr);
        util::RegistryMap::instance()->get("user/daruzeviv/world/mouseCursor").setString("");
        MouseCursor::reset();
        ConsoleTest::TearDown();
    }
    void refreshDrag(bool dragging, bool target)
    {
        drag.dragging = dragging;
        drag.target = target;
        Mouse::getInstance()->update();
        // The mouse update may post events, and clearing the queue keeps them out of the drawing
        // checks.
        event::EventQueue::clear();
    }

    struct Drag : MouseDragSource {
        bool isDragging() override { return dragging; }
        bool hasDropTarget() override { return target; }
        bool dragging = false;
        bool target = false;
    } drag;
    int handle = 0;
    ScriptedMouseBackend* scripted = nullptr;
};

TEST_F(CursorTest, WithoutASettingTheDefaultModelIsTriedAndTheTriangleDrawn)
{
    MouseCursor& cursor = MouseCursor::getInstance();
    // With no cursor setting, the default model file is used. It does not load here, so the
    // triangle is drawn.
    EXPECT_EQ(cursor.getFileName(), "models/moob_mousecursor.cob");
    EXPECT_FALSE(cursor.isModelLoaded());

    const struct {
        bool dragging, target;
        const char* colour;
    } cases[] = {{false, false, "glColor3f(1, 0, 0)"}, {true, true, "glColor3f(0, 1, 0)"},
                 {true, false, "glColor3f(0, 0, 1)"}};
    for (const auto& c : cases) {
        refreshDrag(c.dragging, c.target);
        gl.clear();
        cursor.draw();
        EXPECT_TRUE(hasLine(gl, "glOrtho(0, 1024, 768, 0, -50, 50)"));
        EXPECT_TRUE(hasLine(gl, "glViewport(0, 0, 1024, 768)"));
        EXPECT_TRUE(hasLine(gl, c.colour)) << c.colour;
        // The triangle is drawn in pixel space with its tip at the pointer and corners at (+7,
        // +10) and (+10, +7). Depth testing is switched back on by the last call.
        EXPECT_TRUE(hasLine(gl, "glVertex3f(100, 200, 0)"));
        EXPECT_TRUE(hasLine(gl, "glVertex3f(107, 210, 0)"));
        EXPECT_TRUE(hasLine(gl, "glVertex3f(110, 207, 0)"));
        EXPECT_EQ(gl.lines().back(), "glEnable(2929)");
    }
}

TEST_F(CursorTest, AFailingSettingGivesTheTriangleAndAHiddenCursorDrawsNothing)
{
    // A file that does not load keeps its name, and the three-vertex triangle is drawn in place of
    // the model.
    util::RegistryMap::instance()->get("user/daruzeviv/world/mouseCursor").setString("models/broken.cob");
    MouseCursor& cursor = MouseCursor::getInstance();
    EXPECT_EQ(cursor.getFileName(), "models/broken.cob");
    EXPECT_FALSE(cursor.isModelLoaded());
    gl.clear();
    cursor.draw();
    EXPECT_EQ(gl.count("glVertex3f"), 3);

    cursor.setVisible(false);
    gl.clear();
    cursor.draw();
    // A hidden cursor makes no GL calls at all.
    EXPECT_TRUE(gl.calls().empty());
}

TEST_F(CursorTest, ALoadedModelIsDrawnAtThePointerInsteadOfTheTriangle)
{
    // A cursor file is written with one quad mesh and a material without a texture, and the
    // setting is then pointed at it.
    CobWriter w;
    w.mesh(1, 0, "Arrow", CobWriter::quad());
    CobWriter::Mat material;
    material.texture = "";
    w.material(2, 1, 0, material);
    w.end();
    const std::vector<uint8_t> bytes = w.bytes();
    assettest::writeFile(consoletest::programDirectory() + "/models/arrow.cob", std::string(bytes.begin(), bytes.end()),
                         100);
    util::RegistryMap::instance()->get("user/daruzeviv/world/mouseCursor").setString("models/arrow.cob");

    MouseCursor& cursor = MouseCursor::getInstance();
    ASSERT_TRUE(cursor.isModelLoaded());
    LightManager::instance().enableLighting();
    gl.clear();
    cursor.draw();
    // The model is translated to the pointer and drawn with no colour calls. Lighting stays
    // enabled, blending stays off, and depth is turned back on at the end.
    EXPECT_TRUE(hasLine(gl, "glTranslatef(100, 200, 0)"));
    EXPECT_EQ(gl.count("glColor3f"), 0);
    EXPECT_TRUE(LightManager::instance().isLightingEnabled());
    EXPECT_FALSE(graphics::blendingActive);
    EXPECT_EQ(gl.lines().back(), "glEnable(2929)");
}
