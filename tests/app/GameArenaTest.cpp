// The game's arena hands the scenario's limits to the point and weight manager.

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "app/LiveWorld.h"
#include "consoleox/PointWeightManager.h"

namespace {

class LimitProbe : public app::GameArena {
public:
    using app::GameArena::setLimits;
};

TEST(GameArena, LimitsReachThePointAndWeightManager)
{
    LogCapture log; // the arena's machine finds no placeholder class here
    LimitProbe arena;
    arena.setLimits(120, 3000);
    EXPECT_EQ(PointWeightManager::getInstance()->getPointLimit(), 120);
    EXPECT_EQ(PointWeightManager::getInstance()->getWeightLimit(), 3000);
    arena.setLimits(0, 0);
    EXPECT_EQ(PointWeightManager::getInstance()->getPointLimit(), 0) << "no limit";
}

TEST(PointWeightManager, TheDeveloperSwitchLiftsBothLimitsForGood)
{
    PointWeightManager manager; // not the process-wide one: the switch cannot be undone
    manager.setLimits(120, 3000);
    manager.disableLimits();
    EXPECT_EQ(manager.getPointLimit(), 0);
    EXPECT_EQ(manager.getWeightLimit(), 0);
    manager.setLimits(50, 60);
    EXPECT_EQ(manager.getPointLimit(), 0) << "a new scenario's limits stay lifted";
}

TEST(GameArena, ACopyIsAGameArenaToo)
{
    LogCapture log;
    app::GameArena arena;
    std::unique_ptr<Visible> copy = arena.clone();
    EXPECT_NE(dynamic_cast<app::GameArena*>(copy.get()), nullptr);
}

} // namespace
