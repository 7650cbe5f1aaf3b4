// The camera: projection and view on the recording GL table, and the free-look moves.
#include <gtest/gtest.h>

#include <cmath>

#include "LogCapture.h"
#include "camera/Camera.h"
#include "graphics/GLStateCache.h"
#include "platforms/RecordingGL.h"

namespace {

// A function-local static, so captureMult can reach the list while being a plain function pointer.
std::vector<std::vector<float>>& multiplied()
{
    static std::vector<std::vector<float>> all;
    return all;
}
// Copies the 16 floats of each matrix passed to glMultMatrixf.
void captureMult(const GLfloat* m) { multiplied().emplace_back(m, m + 16); }

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorLog::setFilter("ew");
        // Clearing the cache keeps one test's view matrix from reaching the next.
        GLStateCache::reset();
        multiplied().clear();
        // Routes glMultMatrixf to captureMult so the projection matrix values can be checked; the
        // recorded lines show only the glMatrixMode calls.
        gl.table().glMultMatrixf = captureMult;
    }
    RecordingGL gl;
};

void expectPoint(const math::Point& p, float x, float y, float z)
{
    EXPECT_NEAR(p.x, x, 1e-5f);
    EXPECT_NEAR(p.y, y, 1e-5f);
    EXPECT_NEAR(p.z, z, 1e-5f);
}

TEST_F(CameraTest, DefaultCameraProjectionAndView)
{
    Camera camera;
    camera.apply();
    EXPECT_EQ(gl.lines(), (std::vector<std::string>{"glMatrixMode(5889)", "glMatrixMode(5888)"}));
    ASSERT_EQ(multiplied().size(), 1u);
    const std::vector<float>& p = multiplied()[0];
    // The default projection uses a 45 degree vertical field of view, aspect 1.33, near 10 and far
    // 1000. So p[10] is (1000+10)/(10-1000), p[14] is 2·1000·10/(10-1000), and p[11] is -1 in
    // column-major order.
    const float c = 1.0f / std::tan(22.5f * 3.14159265f / 180.0f);
    EXPECT_NEAR(p[0], c / 1.33f, 1e-4f);
    EXPECT_NEAR(p[5], c, 1e-4f);
    EXPECT_NEAR(p[10], 1010.0f / -990.0f, 1e-5f);
    EXPECT_EQ(p[11], -1.0f);
    EXPECT_NEAR(p[14], 2.0f * 10.0f * 1000.0f / -990.0f, 1e-3f);
    EXPECT_EQ(p[15], 0.0f);

    // Looking along +X with +Z up: a point ahead lands on -z of the eye, up stays up.
    const Matrix4 view = GLStateCache::getViewMatrix();
    // The default view maps forward +X to -Z, up +Z to +Y, and left +Y to -X.
    math::Point ahead(5.0f, 0.0f, 0.0f), above(0.0f, 0.0f, 2.0f), left(0.0f, 3.0f, 0.0f);
    view.transformPoint(ahead);
    view.transformPoint(above);
    view.transformPoint(left);
    expectPoint(ahead, 0, 0, -5);
    expectPoint(above, 0, 2, 0);
    expectPoint(left, -3, 0, 0);
}

TEST_F(CameraTest, ViewTranslatesByMinusTheEye)
{
    Camera camera;
    camera.frame.position = math::Point(1.0f, 2.0f, 3.0f);
    camera.apply();
    math::Point eye(1.0f, 2.0f, 3.0f);
    GLStateCache::getViewMatrix().transformPoint(eye);
    expectPoint(eye, 0, 0, 0);
}

TEST_F(CameraTest, UpIsNormalisedButNotMadePerpendicular)
{
    Camera camera;
    CoordFrame frame;
    frame.forward = math::Vector(1.0f, 0.0f, 0.0f);
    frame.up = math::Vector(3.0f, 0.0f, 4.0f);
    // Up (3,0,4) has length 5, so the view's up row (m[1], m[5], m[9]) becomes (0.6, 0, 0.8) while
    // still leaning along forward.
    camera.setFrame(frame);
    camera.apply();
    const float* m = camera.getViewMatrix();
    EXPECT_NEAR(m[1], 0.6f, 1e-6f);
    EXPECT_NEAR(m[5], 0.0f, 1e-6f);
    EXPECT_NEAR(m[9], 0.8f, 1e-6f);
}

TEST_F(CameraTest, ZeroLengthDirectionLeavesTheViewUnchanged)
{
    Camera camera;
    camera.frame.position = math::Point(1.0f, 0.0f, 0.0f);
    camera.apply();
    const Matrix4 before = GLStateCache::getViewMatrix();
    camera.frame.forward = math::Vector(0.0f, 0.0f, 0.0f);
    camera.frame.position = math::Point(9.0f, 9.0f, 9.0f);
    LogCapture log;
    // With a zero forward vector apply() logs "zero length" and keeps the previous view matrix,
    // ignoring even the new position.
    camera.apply();
    EXPECT_TRUE(GLStateCache::getViewMatrix() == before);
    EXPECT_TRUE(log.contains("zero length"));
}

TEST_F(CameraTest, Moves)
{
    Camera camera;
    camera.frame.forward = math::Vector(10.0f, 0.0f, 0.0f);
    // Forward has length 10, yet a move of 5 travels 5, so moves use the normalised direction.
    camera.moveForward(5.0f);
    expectPoint(camera.frame.position, 5, 0, 0);
    camera.moveBackward(5.0f);
    expectPoint(camera.frame.position, 0, 0, 0);

    Camera fresh;
    // A fresh camera looks along +X with +Z up, so left is +Y and right is -Y.
    fresh.moveLeft(1.0f);
    expectPoint(fresh.frame.position, 0, 1, 0);
    fresh.moveRight(2.0f);
    expectPoint(fresh.frame.position, 0, -1, 0);
    fresh.moveUp(0.5f);
    expectPoint(fresh.frame.position, 0, -1, 0.5f);
}

TEST_F(CameraTest, CopiesKeepFrameAndProjectionButNotTheViewMatrix)
{
    Camera camera(CoordFrame(), math::Vector(0.0f, 0.0f, 1.0f), 55.0f, 1.33f, 0.1f, 100.0f);
    camera.frame.forward = math::Vector(0.0f, 1.0f, 0.0f);
    camera.apply();
    Camera copy(camera);
    EXPECT_EQ(copy.getFieldOfView(), 55.0f);
    EXPECT_EQ(copy.getNearClip(), 0.1f);
    EXPECT_EQ(copy.getViewMatrix()[0], 1.0f);
    EXPECT_EQ(copy.getViewMatrix()[1], 0.0f);
    // The horizontal field of view is 2·atan(tan(vertical/2)·aspect), converted to degrees.
    EXPECT_NEAR(Camera().getHorizontalFieldOfView(), 2.0f * std::atan(std::tan(22.5f * 3.14159265f / 180.0f) * 1.33f) * 180.0f / 3.14159265f, 1e-3f);
}

} // namespace
