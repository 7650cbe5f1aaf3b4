#include <gtest/gtest.h>

#include "AppFakes.h"
#include "app/GameHandler.h"
#include "event/EventQueue.h"
#include "util/console/ConsoleCommand.h"

namespace {

class GameHandlerTest : public testing::Test {
protected:
    GameHandlerTest() { EventQueue::clear(); }
    ~GameHandlerTest() override { EventQueue::clear(); }

    FakePorts ports;
};

TEST_F(GameHandlerTest, QuitCommandPostsExitGameWhichEndsTheLoop)
{
    GameHandler::getInstance();
    EventQueue::registerHandler(GameHandler::getInstance(), 2);
    registerQuitCommand();
    EXPECT_EQ(CommandProcessor::getInstance()->executeLine("quit"), "Bye.");
    EXPECT_FALSE(GameState::getQuit());
    ASSERT_TRUE(EventQueue::hasPending());
    EventQueue::processDueEvents();
    EXPECT_TRUE(GameState::getQuit());
}

TEST_F(GameHandlerTest, AbortTextIsLoggedAndStillQuits)
{
    ErrorCapture errors;
    EXPECT_FALSE(GameHandler::getInstance()->handleEvent(event::Event(event::ExitGame, {}, {}, 0, 0, 0, 0, 0.0f, "ABORT")));
    EXPECT_TRUE(GameState::getQuit());
    EXPECT_EQ(errors.lines(), std::vector<std::string>{"GameHandler: Game aborted by user.\n"});
}

TEST_F(GameHandlerTest, OtherEventsPassOn)
{
    EXPECT_FALSE(GameHandler::getInstance()->handleEvent(event::Event(event::OpenConsole)));
    EXPECT_FALSE(GameState::getQuit());
}

} // namespace
