// Debug vectors and debug boxes on the recording GL table.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "graphics/GLErrors.h"
#include "graphics/GLStateCache.h"
#include "graphics/GraphicsDebug.h"
#include "platforms/RecordingGL.h"

namespace {

// The arguments of each glVertex3f call, in call order, as the recorder formats them.
std::vector<std::string> vertices(const RecordingGL& gl)
{
    std::vector<std::string> out;
    for (const auto& call : gl.calls())
        if (call.name == "glVertex3f")
            out.push_back(call.args);
    return out;
}

// Every test starts with an empty debug-vector list and a reset state cache. The recorder member
// captures the GL calls made while the test runs.
class DebugDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GLStateCache::reset();
        graphics::clearDebugVectors();
    }
    RecordingGL gl;
};

// The shaft runs from the origin to the tip. Four head lines then run from the tip back to x 1.85,
// each 0.075 off the axis in y and z, with one sign combination per line.
TEST_F(DebugDrawTest, VectorOfLengthTwoAlongX)
{
    graphics::addDebugVector(math::Point(0, 0, 0), math::Vector(2, 0, 0), Color(255, 0, 0), 1);
    graphics::drawDebugVectors();
    EXPECT_EQ(vertices(gl), (std::vector<std::string>{"0, 0, 0", "2, 0, 0", "2, 0, 0", "1.85, -0.075, -0.075",
                                                      "2, 0, 0", "1.85, 0.075, -0.075", "2, 0, 0",
                                                      "1.85, -0.075, 0.075", "2, 0, 0", "1.85, 0.075, 0.075"}));
    const auto names = gl.names();
    EXPECT_EQ(names.front(), "glDisable"); // texturing off around the arrows
    EXPECT_EQ(names.back(), "glEnable");
    EXPECT_EQ(gl.count("glColor3ub"), 1);
    // The colour is set once, right after texturing is turned off, and covers the shaft and all
    // head lines.
    EXPECT_EQ(gl.lines()[1], "glColor3ub(255, 0, 0)");
}

// The frame counts are 3, 0 and -1. The first expiry drops the 0-frame arrow, the third drops the
// 3-frame arrow, and the -1 arrow stays.
TEST_F(DebugDrawTest, VectorLifetimes)
{
    graphics::addDebugVector(math::Point(0, 0, 0), math::Vector(1, 0, 0), Color(11), 3);
    graphics::addDebugVector(math::Point(0, 0, 0), math::Vector(1, 0, 0), Color(11), 0);
    graphics::addDebugVector(math::Point(0, 0, 0), math::Vector(1, 0, 0), Color(11), -1);
    graphics::expireDebugVectors();
    EXPECT_EQ(graphics::debugVectorCount(), 2);
    graphics::expireDebugVectors();
    EXPECT_EQ(graphics::debugVectorCount(), 2);
    graphics::expireDebugVectors();
    EXPECT_EQ(graphics::debugVectorCount(), 1) << "the 3-frame arrow goes after its third frame";
    for (int i = 0; i < 10; ++i)
        graphics::expireDebugVectors();
    EXPECT_EQ(graphics::debugVectorCount(), 1) << "a negative count never expires";

    // Without game frames to expire them (the console, a headless run) arrows stop at a bound.
    for (int i = 0; i < 5000; ++i)
        graphics::addDebugVector(math::Point(0, 0, 0), math::Vector(1, 0, 0), Color(6), 1);
    // The one remaining arrow plus 5000 new ones would be 5001, but the list stops at 4096.
    EXPECT_EQ(graphics::debugVectorCount(), 4096);
    graphics::clearDebugVectors();
}

// The box is 4 long in x and 2 wide in y. Each edge is followed by a tick from its midpoint
// outward, 0.5 long on the front and back and 1 long on the sides, and a last tick marks the
// centre.
TEST_F(DebugDrawTest, BoxOutlineAndTicks)
{
    OrientedBox box;
    box.halfExtent0 = 2.0f;
    box.halfExtent1 = 1.0f;
    graphics::drawDebugBox(box, Color(0, 255, 0));
    EXPECT_EQ(vertices(gl), (std::vector<std::string>{
                                "2, 1, 0", "2, -1, 0", "2, 0, 0", "2.5, 0, 0",        // front and its tick
                                "2, -1, 0", "-2, -1, 0", "0, -1, 0", "0, -2, 0",     // right side
                                "-2, -1, 0", "-2, 1, 0", "-2, 0, 0", "-2.5, 0, 0",   // back
                                "-2, 1, 0", "2, 1, 0", "0, 1, 0", "0, 2, 0",         // left side
                                "0, 0, 0", "0.5, 0, 0"}));                           // centre tick
    // Every matrix push is matched by a pop, so the caller's matrix stack is left as it was.
    EXPECT_EQ(gl.count("glPushMatrix"), gl.count("glPopMatrix"));

    // Blending and depth testing are left off: enabling blending reaches GL.
    gl.clear();
    GLStateCache::enable(GL_BLEND);
    // 3042 is GL_BLEND. The call reaches the table because the cache still records blending as off
    // after the box is drawn.
    EXPECT_EQ(gl.lines(), (std::vector<std::string>{"glEnable(3042)"}));
}

// Two pending errors, then none.
std::vector<GLenum>& pendingErrors()
{
    // A static queue that persists across calls and tests. Each test sets its contents before use.
    static std::vector<GLenum> pending;
    return pending;
}
// Installed as glGetError. It hands out queued codes first in, first out, and GL_NO_ERROR once the
// queue is empty.
GLenum popPendingError()
{
    if (pendingErrors().empty())
        return GL_NO_ERROR;
    const GLenum code = pendingErrors().front();
    pendingErrors().erase(pendingErrors().begin());
    return code;
}

// Each printGLErrors call reports only the next pending error, under the caller's text. With the
// queue empty, the third call logs nothing.
TEST_F(DebugDrawTest, EachCheckReportsOnePendingErrorWithItsPlace)
{
    gl.table().glGetError = popPendingError;
    // The second code is outside the known set and is reported as unknown.
    pendingErrors() = {GL_INVALID_OPERATION, 0x0777};
    LogCapture log;
    graphics::printGLErrors("Somewhere.cpp line 3");
    EXPECT_TRUE(log.contains("Somewhere.cpp line 3 called printGLErrors().  See error below.\nOpenGL Error State was: "
                             "Invalid OpenGL operation executed\n"));
    EXPECT_FALSE(log.contains("Unknown OpenGL error"));
    graphics::printGLErrors("Somewhere.cpp line 4");
    EXPECT_TRUE(log.contains("Somewhere.cpp line 4 called printGLErrors().  See error below.\nOpenGL Error State was: "
                             "Unknown OpenGL error\n"));
    graphics::printGLErrors("Somewhere.cpp line 5");
    EXPECT_FALSE(log.contains("line 5"));
}

// The six error codes of GL 1.1 and zero each map to their text. The next code, 0x506, falls
// through to the unknown text.
TEST(GLErrorText, NamesEveryCodeOfGL11)
{
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "No OpenGL errors"},
        {0x500, "Invalid GLenum passed to OpenGL"},
        {0x501, "Invalid value (numeric argument) passed to OpenGL"},
        {0x502, "Invalid OpenGL operation executed"},
        {0x503, "OpenGL stack overflow (most likely a matrix stack)"},
        {0x504, "OpenGL stack underflow (most likely a matrix stack)"},
        {0x505, "OpenGL is out of memory.  This is rare and probably a sign of something very bad"},
        {0x506, "Unknown OpenGL error"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(graphics::getGLErrorText(code), text) << code;
}

} // namespace
