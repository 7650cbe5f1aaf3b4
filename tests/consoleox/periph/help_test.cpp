// The help overlay over a real component tree: topics and their fallback, the body's line
// endings, Escape, the selection filter and the tutorial's pause.
#include <gtest/gtest.h>

#include "PeriphTestSupport.h"
#include "consoleox/HelpScreenManager.h"
#include "consoleox/TutorialStateMachine.h"
#include "consoleui/Button.h"
#include "consoleui/DropdownList.h"
#include "consoleui/StateButton.h"
#include "consoleui/TextBoxUI.h"
#include "util/XMsg.h"
#include "world/WorldLinks.h"

namespace {

// A help file holds the title, an icon line and a picture line, followed by the body.
const char* const TIMER = "Timer\nicon_timer\npic_timer\nBody one\nBody two\n\nBody three\n";
// Body lines are shown as line, then "\n\r". The empty line becomes "\n\n", as does the
// whitespace-only line in the long file.
const char* const TIMER_BODY = "Body one\n\rBody two\n\r\n\nBody three\n\r";

class HelpTest : public treetest::TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        // The failure message is written and the messages are reloaded, so %helpname% resolves for
        // the unreadable-page check.
        periphtest::writeGameFile("text/english.txt", "HELPFAILURE=The help page %helpname% could not be read.\n");
        XMsg::unloadMessages();
        XMsg::loadMessages();
        periphtest::writeGameFile("text/timer.oxh", TIMER);
        periphtest::writeGameFile("text/component.oxh", "Component\r\nicon_c \r\npic_c\r\nAll about parts\r\n");
        // The manager singleton and the tutorial are reset, so no topic list or pause carries over
        // from another test.
        HelpScreenManager::destroyInstance();
        TutorialStateMachine::reset();
        // The tree's RCPtr owns each component. The topics and text pointers kept here only
        // observe them.
        const auto add = [this](const std::string& name, ConsoleComponent* c) {
            periphtest::addToRoot(*tree, "HelpLayout", name, RCPtr<ConsoleComponent>(c));
        };
        topics = new DropdownList(1000, 200, 100, 100, 20, 5);
        text = new TextBoxUI(2000, 2000, 40, 20, "", false, true);
        add("HelpLayoutComponentName", topics);
        add("HelpLayoutIcon", new vcButton(true, 0, 0, 0, 1));
        add("HelpLayoutCloseButton", new Button("Close", 0, Color(1), Color(2), Color(3)));
        add("HelpLayoutNextPageButton", new Button("Next", 0, Color(1), Color(2), Color(3)));
        add("HelpLayoutTextField", text);
        add("HelpLayoutGraphic", new vcButton(true, 0, 0, 0, 1));
        // The layout root starts inactive, which means the overlay starts closed.
        tree->setRootActive("HelpLayout", false);
    }
    void TearDown() override
    {
        HelpScreenManager::destroyInstance();
        TutorialStateMachine::reset();
        // The world links are uninstalled, so a game mode set by a test does not reach the next
        // test.
        installWorldLinks(nullptr);
        periphtest::removeGameFile("text/timer.oxh");
        periphtest::removeGameFile("text/component.oxh");
        periphtest::removeGameFile("text/english.txt");
        XMsg::unloadMessages();
        TreeTest::TearDown();
    }
    static HelpScreenManager& help() { return HelpScreenManager::getInstance(); }
    // Calls the manager directly instead of going through the queue. It expects false every time,
    // because the manager passes these events on.
    static void send(int32_t type, const std::string& sender = {}, const std::string& payload = {}, int32_t key = 0)
    {
        EXPECT_FALSE(help().handleEvent(event::Event(type, sender, {}, 0, 0, 0, key, 0.0f, payload)));
    }
    // Reads whether the layout root is active. It also fails the test if the root is missing.
    bool shown()
    {
        bool active = false;
        EXPECT_TRUE(tree->isRootActive("HelpLayout", active));
        return active;
    }

    DropdownList* topics = nullptr;
    TextBoxUI* text = nullptr;
};

TEST_F(HelpTest, ASelectedTopicFallsBackToItsSenderThenToTheFailureText)
{
    // The topic Timer is selected from the sender Component. Opening the overlay shows the Timer
    // body and selects Timer in the list.
    send(event::HelpSelection, "Component", "Timer");
    send(event::HelpToggle);
    EXPECT_TRUE(shown());
    EXPECT_EQ(help().getShownText(), TIMER_BODY);
    EXPECT_EQ(topics->getSelectedText(), "Timer");
    send(event::HelpToggle);
    EXPECT_FALSE(shown());

    // The topic list is read once per manager: a new one sees the files as they are now.
    periphtest::removeGameFile("text/timer.oxh");
    HelpScreenManager::destroyInstance();
    send(event::HelpSelection, "Component", "Timer");
    send(event::HelpToggle);
    EXPECT_EQ(help().getShownText(), "All about parts\n\r");
    EXPECT_EQ(topics->getSelectedText(), "Component");
    send(event::HelpToggle);

    // With both files gone, the fixed failure text is shown and both names are logged.
    periphtest::removeGameFile("text/component.oxh");
    HelpScreenManager::destroyInstance();
    send(event::HelpSelection, "Component", "Timer");
    LogCapture log;
    send(event::HelpToggle);
    EXPECT_EQ(help().getShownText(), "Couldn't even find the help for Timer or Component -- are you sure Ombrix is "
                               "installed properly?");
    EXPECT_TRUE(log.contains("Help failed on 'Timer' AND 'Component'"));
}

TEST_F(HelpTest, TopicsIgnoreCaseAndOnlyListedKeysOpenFiles)
{
    // A toggle can carry its own sender and topic. The topic matches case-insensitively.
    send(event::HelpToggle, "Wiring", "TIMER");
    EXPECT_EQ(help().getShownText(), TIMER_BODY);
    EXPECT_EQ(help().getTopicSender(), "Wiring");
    // Only topics in the list open files, so a relative path or a non-help text file is refused.
    EXPECT_FALSE(help().parseHelpText("../timer"));
    EXPECT_FALSE(help().parseHelpText("english"));

    // A page picked from the list that cannot be read shows the failure message.
    send(event::MajorChange, "HelpLayoutComponentName", "nosuchpage");
    // An unreadable page picked from the list shows the loaded failure message with the page name
    // filled in.
    EXPECT_EQ(help().getShownText(), "The help page nosuchpage could not be read.");
    send(event::MajorChange, "HelpLayoutComponentName", "component");
    EXPECT_EQ(help().getShownText(), "All about parts\n\r");
}

TEST_F(HelpTest, BodyPiecesAndShortFiles)
{
    const std::string longLine(300, 'x');
    periphtest::writeGameFile("text/long.oxh", "Long\ni\np\n" + longLine + "\n \t\r\n");
    periphtest::writeGameFile("text/short.oxh", "Short\nicon\n");
    send(event::Nop);
    EXPECT_TRUE(help().parseHelpText("long"));
    // The 300-character line is split after 255 characters with "\r", leaving 45 characters. The
    // whitespace-only line becomes "\n\n".
    EXPECT_EQ(help().getShownText(), std::string(255, 'x') + "\r" + std::string(45, 'x') + "\n\r\n\n");
    EXPECT_FALSE(text->getText().empty());
    // A file that ends before its picture line is refused.
    EXPECT_FALSE(help().parseHelpText("short"));
    periphtest::removeGameFile("text/long.oxh");
    periphtest::removeGameFile("text/short.oxh");
}

TEST_F(HelpTest, EscapeClosesOnlyAnOpenOverlayAndOnlyInConsoleMode)
{
    // Key code 1, the Escape of the test's name, does nothing while the overlay is closed. Key 2
    // leaves an open overlay open.
    send(event::KeyPress, {}, {}, 1);
    EXPECT_FALSE(shown());
    send(event::HelpToggle, "Any", "timer");
    ASSERT_TRUE(shown());
    send(event::KeyPress, {}, {}, 2);
    EXPECT_TRUE(shown());
    send(event::KeyPress, {}, "component", 1); // the payload is no topic
    EXPECT_FALSE(shown());
    // The payload of the key event does not change the topic.
    EXPECT_EQ(help().getTopic(), "timer");

    StandInWorldLinks inGame;
    inGame.setGameMode(WorldLinks::InGame);
    // In game mode a toggle does not open the overlay.
    installWorldLinks(&inGame);
    send(event::HelpToggle);
    EXPECT_FALSE(shown());
    installWorldLinks(nullptr);
}

TEST_F(HelpTest, TheTutorialPausesWhileHelpIsOpen)
{
    TutorialStateMachine& tutorial = TutorialStateMachine::getInstance();
    // Opening help pauses a running tutorial, and closing help resumes it. A tutorial that was off
    // before opening stays off.
    tutorial.setOn(true);
    send(event::HelpToggle);
    EXPECT_FALSE(tutorial.isOn());
    send(event::HelpToggle);
    EXPECT_TRUE(tutorial.isOn());
    tutorial.setOn(false);
    send(event::HelpToggle);
    send(event::HelpToggle);
    EXPECT_FALSE(tutorial.isOn());
}

TEST_F(HelpTest, TheSelectionFilterFollowsTheScreens)
{
    struct Step {
        const char* sender;
        const char* topic;
        const char* expected;
    };
    // Traced from the steps: ScenarioMode is never taken. Component is taken at first and after
    // WiringMode, but not right after another Component. Scenario is taken at first but not right
    // after OptionsQuit.
    const Step steps[] = {
        {"Component", "timer", "timer"},
        {"ScenarioMode", "race", "timer"}, // the mode's own selection is ignored
        {"Component", "wheel", "timer"},
        {"Scenario", "battle", "battle"},
        {"OptionsQuit", "quit", "quit"},
        {"Scenario", "race", "quit"},
        {"WiringMode", "wires", "wires"},
        {"Component", "engine", "engine"},
    };
    for (const Step& s : steps) {
        send(event::HelpSelection, s.sender, s.topic);
        EXPECT_EQ(help().getTopic(), s.expected) << s.sender;
    }
}

TEST_F(HelpTest, AMissingLayoutIsLoggedAndTheOverlayStaysClosed)
{
    // Clearing the queue and resetting the tree removes the watcher too, so it is registered again
    // on the new tree.
    event::EventQueue::clear(); // the tree leaves the handler chain with it
    ComponentTree::reset();
    event::EventQueue::registerHandler(&watcher, 0);
    tree = &ComponentTree::getInstance();
    LogCapture log;
    // With no layout components and no root, both lookups are logged and the overlay is not shown.
    send(event::HelpToggle);
    EXPECT_TRUE(log.contains("Couldn't find component of correct type with name: [HelpLayoutComponentName]"));
    EXPECT_TRUE(log.contains("no layout root \"HelpLayout\""));
    EXPECT_FALSE(help().isShown());
}

} // namespace
