// Pose, deletion, camera, free-look and overlay-text natives on world objects.

#include <cmath>

#include "ScenarioFixture.h"
#include "platforms/RecordingGL.h"
#include "util/GameVariables.h"
#include "world/World.h"

using namespace scenariotest;

namespace {

// Builds Visible objects at (1, 2, 3) with up +Z and a chosen forward vector, registered in the
// object pool under a new ID.
class PoseCameraTest : public ScenarioTest {
protected:
    int32_t visibleFacing(math::Vector forward)
    {
        auto* visible = new Visible;
        visible->setCoordFrame(CoordFrame(1, 2, 3, forward, math::Vector(0, 0, 1)));
        return ObjectPool::Register(*visible);
    }
    RecordingGL mGL;
};

} // namespace

TEST_F(PoseCameraTest, HeadingsOfFramesAndTurns)
{
    struct Case {
        math::Vector forward;
        float heading;
    };
    // The heading is the angle of forward's XY part from +X toward +Y in degrees, kept in [0,
    // 360): (0, -1, 0) gives 270 rather than -90, and (-2, 0, 5) gives 180 because z is ignored;
    // pure +Z has no XY part and gives 0.
    const Case cases[] = {
        {math::Vector(0, 1, 0), 90.0f}, {math::Vector(0, -1, 0), 270.0f}, {math::Vector(0, 0, 1), 0.0f},
        {math::Vector(1, 0, 0), 0.0f},  {math::Vector(-2, 0, 5), 180.0f},
    };
    for (const Case& c : cases) {
        const int32_t id = visibleFacing(c.forward);
        ASSERT_TRUE(call(SystemScenario::sys_getObjectOrientation, {i(id)}));
        EXPECT_NEAR(popFloat(), c.heading, 1e-4f);
    }
    // 450 degrees turns to 90; the length and the angle from +Z stay.
    const int32_t id = visibleFacing(math::Vector(2, 0, 0));
    // The native reports true for a known object; forward (2, 0, 0) becomes (0, 2, 0).
    ASSERT_TRUE(call(SystemScenario::sys_setObjectOrientation, {i(id), f(450.0f)}));
    EXPECT_TRUE(popBool());
    const CoordFrame frame = ObjectPool::getVisible(id).getPosition();
    EXPECT_NEAR(frame.forward.x, 0.0f, 1e-5f);
    EXPECT_NEAR(frame.forward.y, 2.0f, 1e-5f);
    EXPECT_EQ(frame.position, math::Point(1, 2, 3));
    ASSERT_TRUE(call(SystemScenario::sys_getObjectOrientation, {i(id)}));
    EXPECT_NEAR(popFloat(), 90.0f, 1e-4f);
}

TEST_F(PoseCameraTest, PositionsAndUnknownIDs)
{
    const int32_t id = visibleFacing(math::Vector(0, 1, 0));
    // Setting the position keeps forward, which the Qel position read below shows.
    ASSERT_TRUE(call(SystemScenario::sys_setObjectPosition, {i(id), point(7, 8, 9)}));
    EXPECT_TRUE(popBool());
    ASSERT_TRUE(call(SystemScenario::sys_getObjectPosition, {i(id)}));
    EXPECT_EQ(popPoint(), math::Point(7, 8, 9));
    ASSERT_TRUE(call(SystemScenario::sys_getObjectPositionAsQelPosition, {i(id)}));
    const CoordFrame frame = popPosition();
    EXPECT_EQ(frame.position, math::Point(7, 8, 9));
    EXPECT_EQ(frame.forward, math::Vector(0, 1, 0)) << "forward kept";

    // ID 0 is silent; an unknown ID other than 0 logs; both give the failure values.
    struct Case {
        int32_t id;
        const char* line;
    };
    // Checks both ID 0 and an unknown non-zero ID.
    for (const Case& c : {Case{0, nullptr}, Case{999, "ObjectID 999 not a valid object.\n"}}) {
        LogCapture log;
        ASSERT_TRUE(call(SystemScenario::sys_setObjectPosition, {i(c.id), point(1, 1, 1)}));
        EXPECT_FALSE(popBool());
        ASSERT_TRUE(call(SystemScenario::sys_getObjectPosition, {i(c.id)}));
        // Failure values are the origin, a frame at the origin facing +X with up +Z, a heading of
        // 0, and false from both setters.
        EXPECT_EQ(popPoint(), math::Point(0, 0, 0));
        ASSERT_TRUE(call(SystemScenario::sys_getObjectPositionAsQelPosition, {i(c.id)}));
        const CoordFrame none = popPosition();
        EXPECT_EQ(none.position, math::Point(0, 0, 0));
        EXPECT_EQ(none.forward, math::Vector(1, 0, 0));
        EXPECT_EQ(none.up, math::Vector(0, 0, 1));
        ASSERT_TRUE(call(SystemScenario::sys_getObjectOrientation, {i(c.id)}));
        EXPECT_EQ(popFloat(), 0.0f);
        ASSERT_TRUE(call(SystemScenario::sys_setObjectOrientation, {i(c.id), f(10.0f)}));
        EXPECT_FALSE(popBool());
        if (c.line == nullptr) {
            EXPECT_EQ(log.text(), "");
        } else {
            // Only these three natives' lines are checked by name.
            EXPECT_TRUE(log.contains(std::string("SystemScenario::sys_setObjectPosition(): ") + c.line)) << log.text();
            EXPECT_TRUE(log.contains(std::string("SystemScenario::sys_getObjectOrientation(): ") + c.line));
            EXPECT_TRUE(log.contains(std::string("SystemScenario::sys_getObjectPositionAsQelPosition(): ") + c.line));
        }
        // Each native pushed exactly one result, and all of them were popped.
        EXPECT_EQ(stack().size(), 0u);
    }
}

TEST_F(PoseCameraTest, DeletedObjectsGoAtTheTickAndTheAnswerIsFalse)
{
    const int32_t id = visibleFacing(math::Vector(1, 0, 0));
    // Deletion is deferred: the native answers false even for a live object, which stays in the
    // pool until tick() runs expireObjects.
    ASSERT_TRUE(call(SystemScenario::sys_deleteObject, {i(id)}));
    EXPECT_FALSE(popBool());
    EXPECT_NE(ObjectPool::find(id), nullptr) << "still there until the tick";
    tick();
    EXPECT_EQ(ObjectPool::find(id), nullptr);
    LogCapture log;
    ASSERT_TRUE(call(SystemScenario::sys_deleteObject, {i(0)}));
    EXPECT_FALSE(popBool());
    EXPECT_EQ(log.text(), "");
    // The object is gone after the tick, so a second delete logs that it could not be found.
    ASSERT_TRUE(call(SystemScenario::sys_deleteObject, {i(id)}));
    EXPECT_FALSE(popBool());
    EXPECT_TRUE(log.contains("SystemScenario::sys_deleteObject(): Couldn't find object.\n"));
}

TEST_F(PoseCameraTest, CameraPlacementAndFieldOfView)
{
    Camera& camera = World::getInstance()->getCamera();
    ASSERT_TRUE(call(SystemScenario::sys_setCameraFovY, {f(45.0f)}));
    camera.setAspect(1.333f);
    // The X field of view comes from Y and the aspect ratio: 2·atan(tan(22.5°)·1.333) =
    // 2·atan(0.552) ≈ 57.8°.
    ASSERT_TRUE(call(SystemScenario::sys_getCameraFovX, {}));
    EXPECT_NEAR(popFloat(), 57.8f, 0.05f);
    ASSERT_TRUE(call(SystemScenario::sys_getCameraFovY, {}));
    EXPECT_EQ(popFloat(), 45.0f);
    ASSERT_TRUE(call(SystemScenario::sys_getCameraAspect, {}));
    EXPECT_EQ(popFloat(), 1.333f);

    LogCapture log;
    // The view runs along (5, 0, -10). Taking out of +Z its part along that line gives (0.4, 0,
    // 0.2), which normalizes to (10, 0, 5)/√125.
    ASSERT_TRUE(call(SystemScenario::sys_setCameraPosition, {point(0, 0, 10), point(5, 0, 0)}));
    EXPECT_EQ(log.text(), "");
    math::Vector up = camera.frame.up;
    up.normalize();
    EXPECT_NEAR(up.x, 10.0f / std::sqrt(125.0f), 1e-4f) << "+Z made perpendicular";
    EXPECT_NEAR(up.z, 5.0f / std::sqrt(125.0f), 1e-4f);
    ASSERT_TRUE(call(SystemScenario::sys_getCameraEye, {}));
    EXPECT_EQ(popPoint(), math::Point(0, 0, 10));
    ASSERT_TRUE(call(SystemScenario::sys_getCameraCenter, {}));
    const math::Point centre = popPoint();
    EXPECT_NEAR(centre.x, 5.0f, 1e-4f);
    EXPECT_NEAR(centre.z, 0.0f, 1e-4f);

    // Straight down: +X up, and the line.
    ASSERT_TRUE(call(SystemScenario::sys_setCameraPosition, {point(1, 2, 10), point(1, 2, 0)}));
    EXPECT_TRUE(log.contains("Qel set a camera to look vertically... this can cause discontinuities... camera was at "
                             "(1.000000,2.000000,10.000000) looking at (1.000000,2.000000,0.000000).\n"))
        << log.text();
    // Looking straight down, +Z is parallel to the view, so +X is used as up.
    EXPECT_GT(camera.frame.up.x, 0.99f);

    const CoordFrame placed = frameAt(3, 4, 5, math::Vector(0, 1, 0));
    // setupCamera copies the frame's position and forward directly.
    ASSERT_TRUE(call(SystemScenario::sys_setupCamera, {position(placed)}));
    EXPECT_EQ(camera.frame.position, math::Point(3, 4, 5));
    EXPECT_EQ(camera.frame.forward, math::Vector(0, 1, 0));
    EXPECT_EQ(stack().size(), 0u);
}

TEST_F(PoseCameraTest, GameVariablesAndNoOps)
{
    // Free look and overlay text are stored as game variables that can be read back by name.
    ASSERT_TRUE(call(SystemScenario::sys_setFreeLook, {i(1)}));
    bool allow = false;
    GameVariables::getBool("allowFreeLook", allow);
    EXPECT_TRUE(allow);
    ASSERT_TRUE(call(SystemScenario::sys_displayText, {str("Team 2 wins")}));
    std::string text;
    GameVariables::getString("drawOverlayText", text);
    EXPECT_EQ(text, "Team 2 wins");
    LogCapture log;
    // These two natives only log a line and push nothing.
    ASSERT_TRUE(call(SystemScenario::sys_showStatus, {str("x")}));
    ASSERT_TRUE(call(SystemScenario::sys_endScenario, {i(2)}));
    EXPECT_TRUE(log.contains("SystemScenario:::sys_showStatus() not implemented.\n"));
    EXPECT_TRUE(log.contains("SystemScenario::sys_endScenario(): This function is no longer supported.  Use ScenarioEnd instead.\n"));
    EXPECT_EQ(stack().size(), 0u);
}
