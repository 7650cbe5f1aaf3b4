// Collision records, the per-pair manager and the handler maps.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "world/CollisionManager.h"
#include "world/CollisionMaps.h"
#include "world/WorldTestSupport.h"

namespace {

using worldtest::ProbeThinking;

// Builds a collision record for objects a and b whose point sits at x on the x axis, so the tests
// can tell records apart by their point's x alone.
CollisionData record(int32_t a, int32_t b, float x)
{
    CollisionData data;
    data.setIDs(a, b);
    data.setPoint(math::Point(x, 0.0f, 0.0f));
    return data;
}

// Each test leaves behind handlers and possibly pending records. TearDown empties both handler
// maps first, then runs processCollisions, so leftover records are flushed with no handlers to
// call and nothing carries into the next test.
class CollisionManagerTest : public worldtest::WorldTest {
protected:
    void TearDown() override
    {
        Collision1Map::getInstance()->clear();
        Collision2Map::getInstance()->clear();
        manager().processCollisions();
        WorldTest::TearDown();
    }
    CollisionManager& manager() { return *CollisionManager::getInstance(); }
};

// Records for (3, 7) and (7, 3) count as one pair, so three records leave pendingCount at 2. The
// later (7, 3) record with x = 2 replaces the earlier one. The handler registered under (7, 3)
// therefore runs once for that pair.
TEST_F(CollisionManagerTest, OneRecordPerPairTheLastOneStays)
{
    ProbeThinking probe;
    Collision2Map::getInstance()->addHandler(7, 3, probe.handler());
    manager().recordCollision(record(3, 7, 1.0f));
    manager().recordCollision(record(7, 3, 2.0f));
    manager().recordCollision(record(2, 9, 3.0f));
    EXPECT_EQ(manager().pendingCount(), 2u);
    manager().processCollisions();
    EXPECT_EQ(probe.count(), 1);
    EXPECT_EQ(manager().pendingCount(), 0u);
    // Pairs run in ascending order: (2, 9) before (3, 7), so (3, 7)'s record is current.
    EXPECT_EQ(manager().getCurrentCollision().getPoint().x, 2.0f);
    // objectA is 7 because the surviving record keeps the order it was recorded in, (7, 3), rather
    // than being sorted to (3, 7).
    EXPECT_EQ(manager().getCurrentCollision().objectA, 7);
    // With nothing pending, a further processCollisions leaves getCurrentCollision unchanged.
    manager().processCollisions();
    EXPECT_EQ(manager().getCurrentCollision().getPoint().x, 2.0f); // kept until replaced
}

// The three handlers are registered as 7, then the pair, then 3. For the pair (7, 3) they must
// still run as object 3's handler, then object 7's, then the pair's, so the running order does not
// follow the registration order.
TEST_F(CollisionManagerTest, HandlersOfTheSmallerTheLargerThenThePair)
{
    // Failing handlers name themselves in the log, in the order they ran.
    ProbeThinking of3, of7, ofPair;
    const VmData h3 = of3.handler("failHandler");
    const VmData h7 = of7.handler("failHandler");
    const VmData hPair = ofPair.handler("failHandler");
    Collision1Map::getInstance()->addHandler(7, h7);
    Collision2Map::getInstance()->addHandler(7, 3, hPair);
    Collision1Map::getInstance()->addHandler(3, h3);
    LogCapture log;
    manager().recordCollision(record(7, 3, 1.0f));
    manager().processCollisions();
    const std::string text = log.text();
    // at holds the log offset of each handler's failure message, listed in the expected running
    // order; rising offsets prove that running order.
    std::vector<std::size_t> at;
    for (const VmData& h : {h3, h7, hPair}) {
        at.push_back(text.find("invokeHandler(" + vmDataToString(h) + ") failed"));
        ASSERT_NE(at.back(), std::string::npos) << text;
    }
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
}

TEST_F(CollisionManagerTest, MapsAddRemoveAndClear)
{
    ProbeThinking probe;
    const VmData h = probe.handler();
    Collision1Map& one = *Collision1Map::getInstance();
    Collision2Map& two = *Collision2Map::getInstance();
    one.addHandler(4, h);
    two.addHandler(4, 5, h);
    one.invokeHandlers(4);
    two.invokeHandlers(5, 4);
    one.invokeHandlers(99); // nothing registered
    EXPECT_EQ(probe.count(), 2);
    // The pair handler was added under (4, 5) but is invoked and removed under (5, 4), so
    // Collision2Map treats a pair's two ids as unordered.
    one.removeHandler(4, h);
    two.removeHandler(5, 4, h);
    // Removing under key 99, which has no list, leaves the counts unchanged.
    one.removeHandler(99, h);
    one.invokeHandlers(4);
    two.invokeHandlers(4, 5);
    EXPECT_EQ(probe.count(), 2);
    // size counts keys, not handlers: key 4 still has its now empty list, so one entry remains
    // until clear.
    EXPECT_EQ(one.size(), 1u); // the emptied list stays
    one.clear();
    two.clear();
    EXPECT_EQ(one.size(), 0u);
    EXPECT_EQ(two.size(), 0u);
}

TEST(CollisionDataTest, DefaultsAndReportedTimes)
{
    CollisionData data;
    // A default record has normal +x and the default point; flipNormal negates the normal to -x.
    EXPECT_EQ(data.getNormal(), math::Vector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(data.getPoint(), math::Point());
    data.flipNormal();
    EXPECT_EQ(data.getNormal(), math::Vector(-1.0f, 0.0f, 0.0f));

    static std::vector<std::string> reports;
    reports.clear();
    // The hook collects the condition text of each failed check in place of the default suspend
    // action. reports is static because a lambda without captures can still reach it and still
    // convert to the hook's function type.
    ErrorLog::setSuspendHook([](const char*, int, const char* text) { reports.push_back(text); });
    data.setTime(-1.0);
    data.setTime(std::nan(""));
    data.setT(-0.5);
    data.setTime(2.0);
    ErrorLog::setSuspendHook(defaultSuspendHook);
    // Only the three bad values are reported, each by its condition text; setTime(2.0) reports
    // nothing.
    EXPECT_EQ(reports, (std::vector<std::string>{"newTime >= 0", "!_isnan(newTime)", "t >= 0"}));
    EXPECT_EQ(data.time, 2.0);
    // A reported value is still written: t keeps -0.5, and time ends at the last value given, 2.0.
    EXPECT_EQ(data.t, -0.5); // stored anyway
}

} // namespace
