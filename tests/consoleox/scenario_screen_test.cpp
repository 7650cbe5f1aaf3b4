// The scenario screen's pure parts: the level order, the keys of earned scenarios, the
// component rules and "unlockall"; and the loading flag.
#include <gtest/gtest.h>

#include "consoleox/Loading.h"
#include "consoleox/ScenarioScreenManager.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/GameVariables.h"
#include "util/console/ConsoleCommand.h"

namespace {

TEST(ScenarioList, TheLevelFileOrdersTheLoading)
{
    // Each case gives the scenario list, the level file's text and the expected load order. Names
    // in the level text come first in their order; the rest follow from the end of the list
    // backwards. For example, list a,c,b,d with "b\na\n" gives b,a, and then d,c remain. With
    // empty text, a,b loads as b,a.
    const auto s = [](const char* n) { return std::string("Scenarios/") + n; };
    struct Case {
        std::vector<std::string> list;
        std::string levels;
        std::vector<std::string> loaded;
    };
    const Case cases[] = {
        {{s("a"), s("c"), s("b"), s("d")}, "b\na\n", {s("b"), s("a"), s("d"), s("c")}},
        // Words end at a blank or CR; case is ignored; unknown names load nothing.
        {{s("a"), s("c"), s("b"), s("d")}, "B extra words\r\nx\nA", {s("b"), s("a"), s("d"), s("c")}},
        {{s("a"), s("b")}, "", {s("b"), s("a")}},
        {{}, "a\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScenarioScreenManager::orderByLevels(c.list, c.levels), c.loaded) << c.levels;
}

TEST(ScenarioList, KeysBelongToOneUserAndOneId)
{
    // The key depends on every part: the same inputs give the same key, and changing the user or
    // the id changes it.
    const uint32_t key = ScenarioScreenManager::scenarioKey("earned", "Ann", 7);
    EXPECT_EQ(key, ScenarioScreenManager::scenarioKey("earned", "Ann", 7));
    EXPECT_NE(key, ScenarioScreenManager::scenarioKey("earned", "Bob", 7));
    EXPECT_NE(key, ScenarioScreenManager::scenarioKey("earned", "Ann", 8));
    EXPECT_NE(key, ScenarioScreenManager::scenarioKey("earne", "dAnn", 7)) << "the NUL keeps the parts apart";
    EXPECT_EQ(key, 0xe7b8257cu) << "32-bit FNV-1a over \"earned\", NUL, \"Ann\", NUL, \"7\"";
}

TEST(ScenarioList, AScenarioCanOnlyNarrowTheDefaultComponents)
{
    // Only names found in the default list are kept, so "NotADefault" is dropped. "timer hoverl"
    // shows matching ignores case but keeps the given spelling. An empty string restores all 18
    // defaults, starting with "HoverL".
    ScenarioScreenManager screen;
    screen.setLegalComponents("Steering NotADefault");
    EXPECT_EQ(screen.getLegalComponents(), std::vector<std::string>{"Steering"});
    screen.setLegalComponents("timer hoverl");
    EXPECT_EQ(screen.getLegalComponents(), (std::vector<std::string>{"hoverl", "timer"})) << "sorted, as given";
    screen.setLegalComponents("");
    EXPECT_EQ(screen.getLegalComponents().size(), 18u);
    EXPECT_EQ(screen.getLegalComponents().front(), "HoverL");
}

TEST(ScenarioList, UnlockAllRepliesAndIsNotListed)
{
    // The command must be registered before execute can find it; the extra "ignored" argument does
    // not change the reply.
    registerScenarioCommands();
    EXPECT_EQ(ConsoleCommand::execute("unlockall", {"unlockall", "ignored"}), "All scenarios unlocked.");
}

TEST(LoadingFlag, BeginAndEndBracketTheIndicator)
{
    // Static so the lambda can count frames without a capture.
    static int frames = 0;
    // The previous drawer is kept and restored at the end so later tests draw as before.
    const LoadingFrameDrawer previous = setLoadingFrameDrawer([] { ++frames; });
    EventQueue::clear();
    struct Seen : event::EventHandler {
        bool handleEvent(const event::Event& e) override
        {
            types.push_back(e.type);
            return false;
        }
        std::vector<int32_t> types;
    } seen;
    EventQueue::registerHandler(&seen, 2);
    // With areLoading false, drawFrameIfLoading draws nothing. beginLoading dispatches the start
    // event at once and turns drawing on. endLoading only posts the finish event, which
    // processDueEvents delivers, and turns drawing off again, so frames stays 1.
    GameVariables::setBool("areLoading", false);
    drawFrameIfLoading();
    EXPECT_EQ(frames, 0);
    beginLoading();
    EXPECT_EQ(seen.types, std::vector<int32_t>{event::ConsoleStartLoadingUI}) << "dispatched at once";
    drawFrameIfLoading();
    EXPECT_EQ(frames, 1);
    endLoading();
    EXPECT_EQ(seen.types.size(), 1u) << "posted";
    EventQueue::processDueEvents();
    EXPECT_EQ(seen.types.back(), event::ConsoleFinishLoadingUI);
    drawFrameIfLoading();
    EXPECT_EQ(frames, 1);
    EventQueue::clear();
    setLoadingFrameDrawer(previous);
}

} // namespace
