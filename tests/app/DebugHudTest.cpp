// The debug heads-up display's slots, fonts and lines, "debugmsg", and the key listener.
#include <gtest/gtest.h>

#include "AppFakes.h"
#include "LogCapture.h"
#include "app/KeyListener.h"
#include "consoleox/DebugHud.h"
#include "consoleui/Alphabet.h"
#include "event/EventQueue.h"
#include "graphics/LightManager.h"
#include "util/GameVariables.h"

namespace {

// One call of the draw callback, so tests can check each line's place, font size and colour.
struct DrawnText {
    std::string text;
    int x, y, size;
    Color colour;
};

// A line whose text is counted each time it is asked for.
class CountingFunctor : public MakeDebugHudFunctor<CountingFunctor> {
public:
    // The counter belongs to the test and must stay alive while the hud may still ask for this
    // line's text.
    explicit CountingFunctor(int* asked) : mAsked(asked) {}
    std::string getText() override
    {
        ++*mAsked;
        return "live";
    }

private:
    int* mAsked;
};

class DebugHudTest : public testing::Test {
protected:
    // The hud is made for a 640 by 480 display; its draw callback records every line and its flush
    // callback counts flushes.
    DebugHudTest()
        : hud(640, 480, [this](const std::string& t, int x, int y, Color c, int s) { drawn.push_back({t, x, y, s, c}); },
              [this] { ++flushes; })
    {
        GameVariables::setBool("drawDebugHUD", true);
    }
    ~DebugHudTest() override { GameVariables::setBool("drawDebugHUD", false); }

    DebugHudFunctor* add(const std::string& text) { return hud.addItem(HudStringFunctor(text, Color(8)), Color(0)); }

    FakePorts ports;
    std::vector<DrawnText> drawn;
    int flushes = 0;
    // Declared after drawn and flushes, so it is built after and destroyed before the members its
    // callbacks write to.
    DebugHud hud;
};

TEST_F(DebugHudTest, At640x480TwoColumnsOf28RowsFillLeftThenRight)
{
    EXPECT_EQ(hud.slotCount(), 56);
    for (int i = 0; i < 56; ++i)
        ASSERT_NE(add("line " + std::to_string(i)), nullptr) << i;
    EXPECT_EQ(add("one too many"), nullptr);
    hud.draw();
    ASSERT_EQ(drawn.size(), 56u);
    EXPECT_EQ(flushes, 1);
    // Rows start at x 10 and y 2 and are 17 pixels apart, so the 28th row of a column sits at 2 +
    // 27 * 17 = 461.
    EXPECT_EQ(drawn[0].x, 10);
    EXPECT_EQ(drawn[0].y, 2);
    EXPECT_EQ(drawn[27].x, 10);
    EXPECT_EQ(drawn[27].y, 461);
    // The right column ends 10 pixels from the edge: "line 28" is 7 large glyphs.
    EXPECT_EQ(drawn[28].y, 2);
    EXPECT_EQ(drawn[28].x, 630 - Alphabet::textWidth(7, Alphabet::Large));
    EXPECT_EQ(drawn[55].y, 461);
}

TEST_F(DebugHudTest, LongerTextsTakeSmallerFontsAndAreCutAtLast)
{
    EXPECT_EQ(hud.maxChars(Alphabet::Large), 34);
    EXPECT_EQ(hud.maxChars(Alphabet::Medium), 44);
    EXPECT_EQ(hud.maxChars(Alphabet::Small), 51);
    // Each pair is a text length and the font chosen: up to 34 characters stay large, 35 to 44 are
    // medium, longer ones small, and past 51 the text is cut to 51.
    const std::pair<std::size_t, int> cases[] = {{34, Alphabet::Large}, {35, Alphabet::Medium}, {44, Alphabet::Medium},
                                                 {45, Alphabet::Small}, {51, Alphabet::Small}, {60, Alphabet::Small}};
    for (const auto& [length, size] : cases) {
        std::string text(length, 'x');
        EXPECT_EQ(hud.fitText(text), size) << length;
        EXPECT_EQ(text.size(), std::min<std::size_t>(length, 51));
    }
}

TEST_F(DebugHudTest, AFreedLeftSlotIsReusedBeforeTheRightColumn)
{
    std::vector<DebugHudFunctor*> handles;
    for (int i = 0; i < 30; ++i)
        handles.push_back(add("line"));
    EXPECT_TRUE(hud.removeItem(handles[3]));
    EXPECT_FALSE(hud.removeItem(handles[3]));
    // The left column is full but for the freed row 3, which the new line takes instead of the
    // third right slot.
    add("again");
    hud.draw();
    const DrawnText& last = drawn.back();
    EXPECT_EQ(last.text, "again");
    EXPECT_EQ(last.x, 10);
    EXPECT_EQ(last.y, 2 + 3 * 17);
}

TEST_F(DebugHudTest, RightLinesAlignAgainWhenTheirLengthChanges)
{
    for (int i = 0; i < 28; ++i)
        add("left");
    auto* right = static_cast<HudStringFunctor*>(add("ab"));
    hud.draw();
    EXPECT_EQ(drawn.back().x, 630 - Alphabet::textWidth(2, Alphabet::Large));
    // Text and colour changed through the handle show on the next draw, which measures the width
    // again.
    right->text = "abcd";
    right->setColor(Color(3));
    drawn.clear();
    hud.draw();
    EXPECT_EQ(drawn.back().x, 630 - Alphabet::textWidth(4, Alphabet::Large));
    EXPECT_EQ(drawn.back().colour, Color(3));
}

TEST_F(DebugHudTest, HiddenLinesAreStillAskedAndASingleLineIsDrawn)
{
    int asked = 0;
    hud.addItem(CountingFunctor(&asked), Color(5));
    hud.draw();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(drawn.size(), 1u); // a single shown line is drawn too
    EXPECT_EQ(drawn[0].colour, Color(5));
    // Hidden, draw still asks every line for its text but draws and flushes nothing: two hidden
    // draws take the count from 1 to 3 and leave one drawn line and one flush.
    GameVariables::setBool("drawDebugHUD", false);
    hud.draw();
    hud.draw();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_EQ(flushes, 1);
}

TEST(DebugMsg, CreatesUpdatesAndDeletesNamedLines)
{
    FakePorts ports; // the game's display is 640 x 480
    // Destroying the singleton first gives this test an empty hud sized by the fake display.
    DebugHud::destroyInstance();
    registerDebugMsgCommand();
    CommandProcessor& processor = *CommandProcessor::getInstance();
    const std::string help = processor.executeLine("debugmsg");
    EXPECT_EQ(help.rfind("\nUsage: debugmsg msgname Arbitrary text\n", 0), 0u);
    // A first argument made only of digits is not the name, so here the name is status; 12abc is
    // not all digits and names a line, and a lone number leaves no name and gives the help.
    EXPECT_EQ(processor.executeLine("debugmsg 3 status hello world"), "\nMessage status created.\n");
    EXPECT_EQ(DebugHud::getInstance().shownCount(), 1);
    EXPECT_EQ(processor.executeLine("debugmsg status bye"), "\nMessage status updated.\n");
    EXPECT_EQ(processor.executeLine("debugmsg status"), "\nMessage status deleted.\n");
    EXPECT_EQ(DebugHud::getInstance().shownCount(), 0);
    EXPECT_EQ(processor.executeLine("debugmsg status"), "\n");
    EXPECT_EQ(processor.executeLine("debugmsg 12abc x"), "\nMessage 12abc created.\n");
    EXPECT_EQ(processor.executeLine("debugmsg 7"), help);
    // A full display records nothing and says so.
    for (int i = 1; i < 56; ++i)
        processor.executeLine("debugmsg m" + std::to_string(i) + " text");
    EXPECT_EQ(DebugHud::getInstance().shownCount(), 56);
    // With all 56 lines in use the new name is refused and not recorded, so deleting it afterwards
    // finds nothing.
    EXPECT_EQ(processor.executeLine("debugmsg late text"), "\nMessage late not shown: the display has no free line.\n");
    EXPECT_EQ(processor.executeLine("debugmsg late"), "\n");
    DebugHud::destroyInstance();
}

class KeyListenerTest : public testing::Test {
protected:
    // The listener is a singleton, reset before and after each test so an animation base or other
    // state from one test does not reach the next.
    KeyListenerTest() { KeyListener::getInstance()->reset(); }
    ~KeyListenerTest() override
    {
        KeyListener::getInstance()->reset();
        EventQueue::clear();
    }
    static void press(int32_t key, const char* text = "")
    {
        KeyListener::getInstance()->handleEvent(event::Event(event::KeyPress, {}, {}, 0, 0, 0, key, 0.0f, text));
    }
    static void release(int32_t key)
    {
        KeyListener::getInstance()->handleEvent(event::Event(event::KeyRelease, {}, {}, 0, 0, 0, key));
    }

    FakePorts ports;
};

TEST_F(KeyListenerTest, EveryModeRecordsTheKeyAndReportsTheProfilerOnF11)
{
    press(30, "a");
    EXPECT_EQ(GameState::getLastKeyHit(), 'a');
    press(87);
    EXPECT_EQ(GameState::getLastKeyHit(), 0);
    EXPECT_EQ(ports.callsStartingWith({"reportProfiler"}), CallLog{"reportProfiler"});
    // Viewer keys do nothing outside the viewer.
    press(74);
    press(76);
    press(42);
    EXPECT_EQ(KeyListener::getInstance()->getAnimationBase(), 0);
    EXPECT_TRUE(ports.callsStartingWith({"playAnimation"}).empty());
    EXPECT_FLOAT_EQ(GameState::getCameraSpeedScale(), 1.0f);
}

TEST_F(KeyListenerTest, ViewerKeysDriveTheViewer)
{
    GameState::setViewerMode(true);
    GameState::setViewerObjectId(7);
    press(74); // keypad minus from 0 wraps to 90
    press(76); // keypad 5
    // The animation played is the base plus the keypad digit: 90 + 5 gives 95; the two presses of
    // 78 move the base on to 10 without playing, so keypad 0 plays 10.
    press(78);
    press(78);
    press(82); // keypad 0: base 10
    EXPECT_EQ(ports.callsStartingWith({"playAnimation"}), (CallLog{"playAnimation(7,95)", "playAnimation(7,10)"}));

    // Camera speed scale follows the keys: 29 gives 0.2, 54 gives 5, and releasing 157 brings it
    // back to 1.
    press(29);
    EXPECT_FLOAT_EQ(GameState::getCameraSpeedScale(), 0.2f);
    press(54);
    EXPECT_FLOAT_EQ(GameState::getCameraSpeedScale(), 5.0f);
    release(157);
    EXPECT_FLOAT_EQ(GameState::getCameraSpeedScale(), 1.0f);

    press(203);
    press(203);
    press(205);
    EXPECT_FLOAT_EQ(GameState::getViewerSpin(), 0.2f);

    GameVariables::setBool("drawDebugHUD", false);
    press(16);
    bool hud = false;
    GameVariables::getBool("drawDebugHUD", hud);
    EXPECT_TRUE(hud);
    GameVariables::setBool("drawDebugHUD", false);

    LightManager& lights = LightManager::instance();
    const bool lit = lights.isLightingEnabled();
    press(38);
    EXPECT_NE(lights.isLightingEnabled(), lit);
    press(38);
    EXPECT_EQ(lights.isLightingEnabled(), lit);

    // A stale object is logged; Escape quits.
    ErrorCapture errors;
    GameState::setViewerObjectId(8);
    press(71);
    EXPECT_EQ(errors.lines(),
              std::vector<std::string>{"BuildViewer: ObjectIDException encountered while trying to play animation.\n"});
    EventQueue::clear();
    // Escape posts an event instead of quitting at once; the queue was cleared just before, so the
    // pending event is this one.
    press(1);
    EXPECT_TRUE(EventQueue::hasPending());
}

} // namespace
