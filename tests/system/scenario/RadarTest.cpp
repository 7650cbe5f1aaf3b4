// Radar scans over moving objects: the cone window, the radius, the width clamp, the order
// of the results, the scanner itself, and angles of any size.

#include <cmath>
#include <limits>

#include "ScenarioFixture.h"
#include "graphics/GraphicsDebug.h"

using namespace scenariotest;

namespace {

class RadarTest : public ScenarioTest {
protected:
    void SetUp() override
    {
        ScenarioTest::SetUp();
        mCallerObject->setCoordFrame(frameAt(1000, 1000, 0)); // the caller is a mover too: out of range
    }
    int32_t moverXY(float x, float y)
    {
        auto* moving = new Moving;
        moving->setCoordFrame(frameAt(x, y, 0));
        const int32_t id = ObjectPool::Register(static_cast<Visible&>(*moving));
        ObjectPool::Register(*moving);
        return id;
    }
    int32_t moverAt(float bearingDegrees, float distance, float z = 0.0f)
    {
        const float a = bearingDegrees * static_cast<float>(M_PI) / 180.0f;
        const int32_t id = moverXY(distance * std::cos(a), distance * std::sin(a));
        ObjectPool::getVisible(id).setCoordFrame(frameAt(distance * std::cos(a), distance * std::sin(a), z));
        return id;
    }
    std::vector<int32_t> scan(float angle, float radius, float width, int32_t me)
    {
        EXPECT_TRUE(call(SystemRadar::sys_scanRadar, {point(0, 0, 0), f(angle), f(radius), f(width), i(me)}));
        const int32_t any = popInt();
        std::vector<int32_t> ids;
        for (;;) {
            EXPECT_TRUE(call(SystemRadar::sys_radarGetNextID, {}));
            const int32_t id = popInt();
            if (id == 0)
                break;
            ids.push_back(id);
        }
        EXPECT_EQ(any, ids.empty() ? 0 : 1);
        return ids;
    }
};

} // namespace

TEST_F(RadarTest, TheConeWindowAndTheRadius)
{
    const int32_t ahead = moverAt(0, 10);
    const int32_t behindWindow = moverAt(330, 5);
    const int32_t atRadius = moverAt(20, 20);
    moverAt(60, 5);
    moverAt(0, 20.5f);
    const int32_t high = moverAt(10, 8, 50.0f);
    ASSERT_TRUE(call(SystemGeneral::sys_registerNamedHandler, {str("radar"), i(ahead), data(mCallerObject->handler())}));
    graphics::clearDebugVectors();
    EXPECT_EQ(scan(0, 20, 90, 0), (std::vector<int32_t>{behindWindow, high, ahead, atRadius}));
    EXPECT_EQ(graphics::debugVectorCount(), 2) << "the cone's two edges";
    EXPECT_EQ(mCallerObject->count(), 1) << "the found object's radar handlers ran";
    EXPECT_EQ(scan(0, 20, 90, ahead), (std::vector<int32_t>{behindWindow, high, atRadius})) << "never `me`";
    // Any angle ends up in one turn; huge and endless ones act as 0.
    EXPECT_EQ(scan(720, 20, 90, 0), scan(0, 20, 90, 0));
    EXPECT_EQ(scan(-360, 20, 90, 0), scan(0, 20, 90, 0));
    EXPECT_EQ(scan(std::numeric_limits<float>::infinity(), 20, 90, 0), scan(0, 20, 90, 0));
    scan(1e30f, 20, 90, 0);
}

TEST_F(RadarTest, WidthClampTiesAndEmptyScans)
{
    moverAt(90, 5);
    moverAt(270, 5);
    // 360 acts as 180: the window (-90, 90) is open at both ends.
    EXPECT_EQ(scan(0, 10, 360, 0), scan(0, 10, 180, 0));
    EXPECT_TRUE(scan(0, 10, 360, 0).empty()) << "90 and 270 lie on the open ends";
    const int32_t a = moverXY(-3, 4), b = moverXY(-3, -4), c = moverXY(-5, 0);
    EXPECT_EQ(scan(180, 10, 120, 0), (std::vector<int32_t>{a, b, c})) << "equal distances: ID order";
    // 0.5 acts as 1: a mover half a degree off the centre is inside.
    const int32_t slightly = moverAt(45.4f, 3);
    EXPECT_EQ(scan(45, 10, 0.5f, 0), (std::vector<int32_t>{slightly}));
    EXPECT_EQ(scan(45, 10, 0.5f, 0), scan(45, 10, 1.0f, 0));
    EXPECT_TRUE(scan(10, 10, 5, 0).empty());
    ASSERT_TRUE(call(SystemRadar::sys_radarGetNextID, {}));
    EXPECT_EQ(popInt(), 0);
}

namespace {

// A mover whose radar handler scans again, as a script handler can.
class ScanningMover : public Moving {
public:
    void invokeRadarHandlers() override { SystemRadar::scan(math::Point(0, 0, 0), 180.0f, 50.0f, 10.0f, 0); }
};

} // namespace

TEST_F(RadarTest, AScanFromARadarHandlerLeavesTheOuterScanAsItWas)
{
    const int32_t far = moverAt(0, 9);
    const int32_t behind = moverAt(180, 4); // only the inner scan's cone holds it
    auto* scanning = new ScanningMover;
    scanning->setCoordFrame(frameAt(3, 0, 0));
    const int32_t near = ObjectPool::Register(static_cast<Visible&>(*scanning));
    ObjectPool::Register(*scanning);
    EXPECT_EQ(scan(0, 20, 30, 0), (std::vector<int32_t>{near, far})) << "not " << behind;
}
