// The tutorial state machine: its file, transitions, sounds on a recording sound device,
// drawing on the recording GL table, and the developer commands' replies.
#include <gtest/gtest.h>

#include <sstream>

#include "LogCapture.h"
#include "consoleox/TutorialStateMachine.h"
#include "consoleui/ConsoleTestSupport.h"
#include "event/EventQueue.h"
#include "sound/QSound.h"
#include "sound/RecordingSoundDevice.h"
#include "sound/SoundTestSupport.h"
#include "util/console/ConsoleCommand.h"

namespace {

// Start has sound "-", overlay Hello and one transition, taken only for HelpToggle with the text
// CompileError; the "t: -" line is a transition from any state, listed under "All states". The o:
// line gives six numbers and then the quoted text, kept with its bar.
const char* const FIXTURE = "s: Start - 0 Hello\n"
                            "t: Start HelpToggle/CompileError Second\n"
                            "t: - HelpToggle Third\n"
                            "s: Second - 1\n"
                            "s: Third sounds/x.wav 2\n"
                            "o: Hello 4000 3000 0 0 -1 -1 \"Line one|Line two\"\n";

// Only the type, text, key and modifier vary; the key goes in the event's integer field and the
// other fields stay zero or empty.
event::Event eventOf(int32_t type, const std::string& text = {}, int32_t key = 0, int32_t mod = 0)
{
    return event::Event(type, {}, {}, 0, 0, mod, key, 0.0f, text);
}

class TutorialTest : public consoletest::ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        // The machine is a process-wide instance, so it is reset before and after each test to
        // keep states, overlays and the on switch from leaking between tests.
        TutorialStateMachine::reset();
        ASSERT_TRUE(sound.init(4, 22050));
        // Routes the machine's sounds through the QSound on the recording device, so tests can
        // check the device's call list.
        machine().setSoundInterface(&sound);
    }
    void TearDown() override
    {
        TutorialStateMachine::reset();
        ConsoleTest::TearDown();
    }
    static TutorialStateMachine& machine() { return TutorialStateMachine::getInstance(); }
    // Loads the text as the tutorial file; answers the log lines it wrote.
    std::string load(const std::string& text)
    {
        // The file is written under the program directory and then loaded by its relative path;
        // the capture starts just before loadFile, so the returned text holds only the loader's
        // lines.
        assettest::writeFile(consoletest::programDirectory() + "/text/tutorial_test.tsm", text, 100);
        LogCapture log;
        machine().loadFile("text/tutorial_test.tsm");
        return log.text();
    }
    static std::string command(const std::string& line)
    {
        // Splits the line on whitespace; the first word names the command and also stays the first
        // token.
        std::istringstream words(line);
        ConsoleCommand::Tokens tokens;
        for (std::string word; words >> word;)
            tokens.push_back(word);
        return ConsoleCommand::execute(tokens[0], tokens);
    }

    RecordingSoundDevice device;
    // Members are built in declaration order, so device exists before sound takes a reference to
    // it.
    QSound sound{device};
};

TEST_F(TutorialTest, TheFixtureWalksBothTransitionListsAndPlaysTheSoundWhileOn)
{
    const std::string log = load(FIXTURE);
    // Second and Third have no transitions of their own, so each is logged at load; Start has one
    // and is not.
    EXPECT_NE(log.find("Couldn't find transition out of state 'Second'\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Couldn't find transition out of state 'Third'\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Couldn't find transition out of state 'Start'"), std::string::npos) << log;
    EXPECT_EQ(machine().getCurrentStateName(), "Start");
    ASSERT_EQ(machine().getOverlays().count("Hello"), 1u);
    EXPECT_EQ(machine().getOverlays().at("Hello").text, "Line one|Line two");

    machine().setOn(true);
    LogCapture walk;
    machine().handleEvent(eventOf(event::HelpToggle, "CompileError"));
    // Start -> Second by the state's own transition, then -> Third by the "-" one.
    EXPECT_EQ(machine().getCurrentStateName(), "Third");
    // Third's sound is opened and played exactly once, at full volume, plain and without a
    // position.
    EXPECT_TRUE(device.has("openWave(sounds/x.wav)"));
    EXPECT_EQ(device.count("play("), 1);
    ASSERT_NE(machine().getSound(), 0);
    const SoundProperties played = sound.getSoundProperties(machine().getSound());
    EXPECT_FLOAT_EQ(played.getVolume(), 1.0f);
    EXPECT_TRUE(played.isPlain());
    EXPECT_FALSE(played.getPosition().has_value());
}

TEST_F(TutorialTest, ReadingEdgeCases)
{
    // Each line checks one reading rule: a repeated s: or o: name, short s: and t: lines, an event
    // with two slashes, an unknown event, an o: line without its text, comment lines, blank lines
    // holding whitespace or a carriage return, and a quoted overlay name holding a tab.
    const std::string log = load("s: Start - 0\n"
                                 "s: Start sounds/no.wav 5 Ignored\n"
                                 "s: Short -\n"
                                 "t: Start KeyRelease A B\n"
                                 "t: Start HelpToggle/a/b A\n"
                                 "t: Start NoSuchEvent A\n"
                                 "t: Start HelpToggle/Only A\n"
                                 "t: Start HelpToggle B\n"
                                 "o: One 1 2 3 4 5 6 \"a b\"\n"
                                 "o: One 9 9 9 9 9 9 other\n"
                                 "o: Two 1 2 3 4 5 6\n"
                                 "'comment\n"
                                 "// comment\n"
                                 "bogus line\t here\n"
                                 "\n"
                                 "   \r\n"
                                 "s: A - 0 \"tab\there\"\n"
                                 "s: B - 0\n");
    // These log lines must appear; the comment, blank and whitespace lines are not checked.
    const std::vector<std::string> expected = {
        "invalid s: line (< 4 args) in tutorial state file 's: Short -'\n",
        "invalid t: line (< 4 args) in tutorial state file 't: Start KeyRelease A B'\n",
        "Invalid transition event 'HelpToggle/a/b' specified\n",
        "Invalid transition event 'NoSuchEvent' specified\n",
        "invalid o: line (must be 7 args) in tutorial state file 'o: Two 1 2 3 4 5 6'\n",
        "unknown line in tutorial state file 'bogus line\t here'\n",
    };
    for (const std::string& line : expected)
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
    // The first "s:" and "o:" of a name win; "t:" lines add in file order.
    EXPECT_TRUE(machine().getStates().at("Start").overlays.empty());
    // The second "s: Start" line, with a real sound and an overlay, is dropped, so Start keeps
    // sound "-" and no overlays.
    EXPECT_EQ(machine().getStates().at("Start").sound, "-");
    EXPECT_EQ(machine().getOverlays().at("One").text, "a b");
    // pointerY is the sixth number of the first "o: One" line, not the 9 of the repeat.
    EXPECT_FLOAT_EQ(machine().getOverlays().at("One").pointerY, 6.0f);
    EXPECT_EQ(machine().getStates().at("A").overlays, std::vector<std::string>{"tab\there"});
    // States print in name order; Short was rejected, so only A, B and Start appear. Start's
    // transitions keep file order, and the any-state list is empty here.
    EXPECT_EQ(command("showtutorialmachine"), "State: A\n"
                                               "State: B\n"
                                               "State: Start\n"
                                               "  HelpToggle/Only -> A\n"
                                               "  HelpToggle -> B\n"
                                               "All states: \n");

    // The parameter must equal the text; a bare event takes any text.
    machine().handleEvent(eventOf(event::HelpToggle, "Onl"));
    EXPECT_EQ(machine().getCurrentStateName(), "B");
    ASSERT_TRUE(machine().setState("Start"));
    // Both of Start's transitions match "Only"; the one listed first in the file, to A, is taken.
    machine().handleEvent(eventOf(event::HelpToggle, "Only"));
    EXPECT_EQ(machine().getCurrentStateName(), "A");
}

TEST_F(TutorialTest, OnOffTargetsAndSounds)
{
    load("s: Start - 0\n"
         "s: Loud sounds/a.wav 0\n"
         "s: Louder sounds/b.wav 0\n"
         "s: Quiet - 0\n"
         "t: Start KeyRelease TutorialOff\n"
         "t: Start MouseMove TutorialOn\n"
         "t: Start HelpToggle Loud\n"
         "t: Loud HelpToggle Quiet\n"
         "t: Quiet HelpToggle Louder\n");
    machine().setOn(true);
    // TutorialOff and TutorialOn are transition targets that switch the machine off and on; the
    // current state stays Start.
    machine().handleEvent(eventOf(event::KeyRelease));
    EXPECT_FALSE(machine().isOn());
    EXPECT_EQ(machine().getCurrentStateName(), "Start");
    machine().handleEvent(eventOf(event::MouseMove));
    EXPECT_TRUE(machine().isOn());

    // Start goes to Loud, whose sound gets a non-zero handle.
    machine().handleEvent(eventOf(event::HelpToggle));
    const int32_t first = machine().getSound();
    ASSERT_NE(first, 0);
    machine().handleEvent(eventOf(event::HelpToggle)); // Quiet: no sound of its own
    EXPECT_EQ(machine().getSound(), first);
    // Entering a state without a sound neither stops nor replaces the one playing.
    EXPECT_EQ(device.count("stopChannel("), 0);
    machine().handleEvent(eventOf(event::HelpToggle)); // Louder stops Loud first
    const auto at = [this](const std::string& prefix) {
        // Index of the first recorded call that starts with the prefix, or -1 if none; rfind at 0
        // checks for a prefix only.
        for (std::size_t i = 0; i < device.calls.size(); ++i)
            if (device.calls[i].rfind(prefix, 0) == 0)
                return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(at("stopChannel("), 0);
    // The old channel is stopped before the new wave is opened, and the handle changes to the new
    // sound.
    EXPECT_LT(at("stopChannel("), at("openWave(sounds/b.wav)"));
    EXPECT_NE(machine().getSound(), first);

    // A sound that cannot load leaves no handle; while off, states play nothing.
    device.missing.insert("sounds/a.wav");
    ASSERT_TRUE(machine().setState("Loud"));
    // The device reports a.wav as missing, so entering Loud leaves the handle at 0 rather than
    // keeping Louder's.
    EXPECT_EQ(machine().getSound(), 0);
    machine().setOn(false);
    ASSERT_TRUE(machine().setState("Louder"));
    // While off, entering a state with a sound plays nothing and the handle stays 0.
    EXPECT_EQ(machine().getSound(), 0);

    LogCapture log;
    EXPECT_FALSE(machine().setState("Nowhere"));
    EXPECT_TRUE(log.contains("Tutorial transition to invalid state 'Nowhere'\n"));
    // A failed setState logs the name and leaves the current state unchanged.
    EXPECT_EQ(machine().getCurrentStateName(), "Louder");
}

TEST_F(TutorialTest, PagingKeysPostWithoutTransitions)
{
    // Even with an any-state KeyPress transition to Other, none of these key presses changes the
    // state, as the check after the loop shows.
    load("s: Start - 0\nt: - KeyPress Other\ns: Other - 0\n");
    struct Case {
        int32_t key;
        int32_t mod;
        const char* posted;
    };
    // Keys 200, 201, 72 and 73 post TutorialPrevUI and 208, 209, 80 and 81 post TutorialNextUI;
    // with ModNumLock, 72 and 81 post nothing, as does 30.
    const Case cases[] = {
        {200, 0, "TutorialPrevUI"}, {201, 0, "TutorialPrevUI"}, {72, 0, "TutorialPrevUI"},
        {73, 0, "TutorialPrevUI"},  {72, event::ModNumLock, ""}, {208, 0, "TutorialNextUI"},
        {209, 0, "TutorialNextUI"}, {80, 0, "TutorialNextUI"},  {81, 0, "TutorialNextUI"},
        {81, event::ModNumLock, ""}, {30, 0, ""},
    };
    for (const Case& c : cases) {
        // handleEvent answers false for every key, and at most one event is posted per press;
        // draining after each case keeps its posts from running into the next one.
        EXPECT_FALSE(machine().handleEvent(eventOf(event::KeyPress, {}, c.key, c.mod)));
        const std::vector<std::string> seen = drainedTypes();
        EXPECT_EQ(seen, *c.posted ? std::vector<std::string>{std::string(c.posted) + " ->"} : std::vector<std::string>{})
            << c.key;
    }
    EXPECT_EQ(machine().getCurrentStateName(), "Start");
}

TEST_F(TutorialTest, CommandRepliesByteForByte)
{
    load(FIXTURE);
    EXPECT_EQ(command("showtutorialstate"), "Current tutorial state is 'Start'\n");
    // For these commands an extra argument gives the usage line and does nothing else;
    // "toggletutorial x" leaves the machine on, as the next reply shows.
    EXPECT_EQ(command("showtutorialstate x"),
              "ShowTutorialState: displays the current state of the tutorial state machine.\n");
    EXPECT_EQ(command("toggletutorial"), "Tutorial is now on\n");
    // Switching on posts one DoLoseFocus event; switching off posts none.
    EXPECT_EQ(drainedTypes(), std::vector<std::string>{"DoLoseFocus ->"});
    EXPECT_EQ(command("toggletutorial x"), "ToggleTutorial: switches the tutorial on or off. (Currently on.)\n");
    EXPECT_EQ(command("toggletutorial"), "Tutorial is now off.\n");
    EXPECT_TRUE(drainedTypes().empty());
    EXPECT_EQ(command("settutorialstate Second"), "Current tutorial state is now 'Second'\n");
    // TutorialOn as a target turns the machine on and keeps the state Second, and the reply names
    // that state.
    EXPECT_EQ(command("settutorialstate TutorialOn"), "Current tutorial state is now 'Second'\n");
    EXPECT_TRUE(machine().isOn());
    EXPECT_EQ(command("settutorialstate Nowhere"), "Can't change state to 'Nowhere' - it's invalid.\n");
    EXPECT_EQ(command("settutorialstate"),
              "SetTutorialState newstate: Changes the current tutorial state to newstate, if it's valid.\n");
    // Here the any-state list holds FIXTURE's "-" transition, printed after its heading.
    EXPECT_EQ(command("showtutorialmachine"), "State: Second\n"
                                               "State: Start\n"
                                               "  HelpToggle/CompileError -> Second\n"
                                               "State: Third\n"
                                               "All states: \n"
                                               "  HelpToggle -> Third\n");
    EXPECT_EQ(command("showtutorialmachine 1"), "ShowTutorialMachine: displays the entire tutorial state machine.\n");
    // This usage text has no trailing newline, unlike the other replies.
    EXPECT_EQ(command("settutorialcolor 1"), "SetTutorialColor forecolor backcolor: Changes the colors used to draw "
                                             "the tutorial.\n Example: settutorialcolor 0xFFFFFFFF 0");
    EXPECT_TRUE(ConsoleCommand::find("toggletutorial")->isListed());
    EXPECT_FALSE(ConsoleCommand::find("settutorialstate")->isListed());
}

TEST_F(TutorialTest, ColorsAreReadAsThirtyTwoBitStrtoul)
{
    struct Case {
        const char* argument;
        uint32_t packed;
    };
    // The expected values match strtoul with base 0 kept to its low 32 bits: "010" is octal 8,
    // "-2" wraps to ULONG_MAX - 1 whose low bits are 0xFFFFFFFE, "junk" reads as 0, and the huge
    // number saturates to ULONG_MAX, whose low bits are all ones.
    const Case cases[] = {
        {"0xFF0000FF", 0xFF0000FFu}, {"0", 0u},           {"010", 8u},           {"255", 255u},
        {"0x1FFFFFFFF", 0xFFFFFFFFu}, {"-1", 0xFFFFFFFFu}, {"-2", 0xFFFFFFFEu},   {"junk", 0u},
        {"99999999999999999999999", 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        // The reply is the same for every argument, junk included; no argument is rejected.
        EXPECT_EQ(command(std::string("settutorialcolor ") + c.argument + " 0"), "New colors have been set.\n");
        EXPECT_EQ(machine().getForegroundColor().getPacked(), c.packed) << c.argument;
        EXPECT_EQ(machine().getBackgroundColor().getPacked(), 0u);
    }
    // Opaque red on fully transparent black.
    command("settutorialcolor 0xFF0000FF 0");
    EXPECT_EQ(machine().getForegroundColor(), Color(255, 0, 0, 255));
    EXPECT_EQ(machine().getBackgroundColor(), Color(0, 0, 0, 0));
}

TEST_F(TutorialTest, BalloonsAreDrawnOnlyWhileOnAndVisible)
{
    // Missing names an overlay, Nobody, that has no o: line.
    load(FIXTURE + std::string("s: Missing - 0 Nobody\n"));
    const auto boxes = [this] {
        gl.clear();
        machine().draw();
        // Counts glBegin calls in a fresh recording of a single draw.
        return gl.count("glBegin");
    };
    machine().setAlpha(1.0f);
    EXPECT_EQ(boxes(), 0); // off
    machine().setOn(true);
    const int shown = boxes();
    EXPECT_GT(shown, 0);
    machine().setAlpha(0.005f);
    // At an alpha of 0.005 nothing is drawn, though the machine is on.
    EXPECT_EQ(boxes(), 0);
    machine().setAlpha(1.0f);
    ASSERT_TRUE(machine().setState("Missing"));
    gl.clear();
    machine().draw();
    EXPECT_EQ(gl.count("glBegin"), 0); // a name without an overlay is skipped
}

TEST_F(TutorialTest, AMissingFileLeavesTheMachineEmpty)
{
    LogCapture log;
    // A file that cannot be opened leaves no states and an empty current name, which the state
    // command prints as ''.
    machine().loadFile("text/none.tsm");
    EXPECT_TRUE(log.contains("Unable to open state machine input file 'text/none.tsm'"));
    EXPECT_TRUE(machine().getStates().empty());
    EXPECT_EQ(machine().getCurrentStateName(), "");
    EXPECT_EQ(command("showtutorialstate"), "Current tutorial state is ''\n");
    assettest::writeFile(consoletest::programDirectory() + "/text/empty.tsm", "", 100);
    LogCapture empty;
    machine().loadFile("text/empty.tsm");
    // An empty file is reported with the same message as a missing one.
    EXPECT_TRUE(empty.contains("Unable to open state machine input file 'text/empty.tsm'"));
}

TEST_F(TutorialTest, AStateSoundPlaysOnOpenALSoft)
{
    const std::string wave = consoletest::programDirectory() + "/sounds/tutorialbeep.wav";
    soundtest::writeFile(wave, soundtest::makeWave(22050, 22050));
    QSound openal; // the game's OpenAL device (the null driver in tests)
    ASSERT_TRUE(openal.init(4, 22050));
    machine().setSoundInterface(&openal);
    // The state's sound is given as the full path of the written wave.
    load("s: Start - 0\ns: Beep " + wave + " 0\n");
    machine().setOn(true);
    ASSERT_TRUE(machine().setState("Beep"));
    ASSERT_NE(machine().getSound(), 0);
    EXPECT_TRUE(openal.isSoundPlaying(machine().getSound()));
    ASSERT_TRUE(machine().setState("Beep")); // the sound restarts as a new one
    EXPECT_TRUE(openal.isSoundPlaying(machine().getSound()));
    // The machine is pointed back at the fixture's QSound before openal is closed and goes out of
    // scope, so the process-wide machine holds no pointer to it.
    machine().setSoundInterface(&sound);
    openal.close();
}

} // namespace
