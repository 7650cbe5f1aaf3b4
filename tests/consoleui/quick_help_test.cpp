// Quick help on the game clock, and the callout box's placement.

#include "TreeTestSupport.h"

using namespace treetest;

namespace {

// A Console root holding one widget W with help text; each test sets the clock itself with setNow,
// and frame reports what one help pass draws.
class QuickHelpTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        ASSERT_TRUE(tree->addRoot("Console", true));
        widget = addWidget(tree->getCurrentRoot(), "Main", "W", 100, 100, 200, 200); // pixels 10..30
        widget->setHelpText("Steers|the car");
        tree->setAlpha(1.0f);
        // Drops the events the setup produced and restarts the clocks, so notes hold only help
        // notifications and times count from here.
        drain();
        clock.resetClocks();
    }
    // One help pass at `ms` since the clock's start; answers the filled boxes drawn and
    // the help notifications dispatched.
    int frame(int32_t ms, std::vector<std::string>& notes)
    {
        setNow(ms);
        gl.clear();
        tree->getQuickHelp().draw();
        for (const std::string& e : drain())
            if (e.find("HelpSt") != std::string::npos)
                notes.push_back(e);
        int boxes = 0;
        // Each filled box starts a GL_QUADS batch, so counting those glBegin calls counts the
        // boxes.
        for (const RecordingGL::Call& c : gl.calls())
            if (c.name == "glBegin" && c.args == std::to_string(GL_QUADS))
                ++boxes;
        return boxes;
    }
    RecordingGL gl;
    RCPtr<Widget> widget;
};

} // namespace

TEST_F(QuickHelpTest, NothingWithoutActivity)
{
    std::vector<std::string> notes;
    EXPECT_EQ(frame(5000, notes), 0);
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(gl.calls().empty());
}

TEST_F(QuickHelpTest, ARestLongerThanTheDelayShowsTheBoxUntilTheMouseMoves)
{
    mouse(event::MouseMove, 20, 20); // at 0 s
    std::vector<std::string> notes;
    EXPECT_EQ(frame(650, notes), 0);
    EXPECT_TRUE(notes.empty());
    // The delay lies between 650 and 660 ms after the move; once shown, the box is redrawn each
    // frame but the start notification is sent once.
    EXPECT_EQ(frame(660, notes), 1);
    EXPECT_EQ(frame(700, notes), 1);
    EXPECT_EQ(notes, (std::vector<std::string>{"MouseMoveHelpStartNotify 0,0 -> s=W"}));
    EXPECT_TRUE(tree->getQuickHelp().isShowing());

    setNow(800);
    // Any movement, even one pixel, hides the box at the next frame and sends one stop
    // notification to W.
    mouse(event::MouseMove, 21, 20);
    notes.clear();
    EXPECT_EQ(frame(810, notes), 0);
    EXPECT_EQ(frame(900, notes), 0);
    EXPECT_EQ(notes, (std::vector<std::string>{"MouseMoveHelpStopNotify 0,0 -> s=W"}));
}

TEST_F(QuickHelpTest, EmptyHelpNotifiesWithoutABoxAndEmptySpaceShowsNothing)
{
    widget->setHelpText("");
    mouse(event::MouseMove, 20, 20);
    std::vector<std::string> notes;
    // Empty help still sends the start notification but draws no box; with showComponentInfo set,
    // the box appears anyway.
    EXPECT_EQ(frame(1000, notes), 0);
    EXPECT_EQ(notes.size(), 1u);
    GameVariables::setBool("showComponentInfo", true); // the name, place and size instead
    EXPECT_EQ(frame(1100, notes), 1);

    setNow(1200);
    // Moving off W onto empty space hides the box for good: nothing shows even at 3000 ms.
    mouse(event::MouseMove, 700, 500);
    notes.clear();
    frame(1210, notes);
    EXPECT_EQ(frame(3000, notes), 0);
    EXPECT_EQ(notes, (std::vector<std::string>{})); // the stop goes to the hover name: none
    EXPECT_FALSE(tree->getQuickHelp().isShowing());
}

TEST_F(QuickHelpTest, ButtonsAndValueChangesRestartTheDelay)
{
    mouse(event::MouseMove, 20, 20);
    setNow(500);
    // A MajorChange at 500 ms restarts the delay: 1000 ms is only 500 after it and 1160 is 660
    // after, so the box appears only then.
    event::EventQueue::post(event::Event(event::MajorChange));
    drain();
    std::vector<std::string> notes;
    EXPECT_EQ(frame(1000, notes), 0);
    EXPECT_EQ(frame(1160, notes), 1);
}

TEST(CalloutTest, BoxesStayInsideTheConsole)
{
    struct Case {
        float x, y, width, height;
        float left, top;
    };
    // The cases fit a 200 gap and a 50 margin: top is y - height - 200 (3000 - 300 - 200 = 2500),
    // or y + 200 (100 + 200 = 300) where there is no room above, and left is x - width / 2,
    // clamped so the right edge stays at or below 7950 and left at or above 50.
    const Case cases[] = {
        {4000, 3000, 400, 300, 3800, 2500}, // above the anchor, centred
        {4000, 100, 400, 300, 3800, 300},   // no room above: below
        {7900, 1000, 400, 300, 7550, 500},  // right edge clamped to 7950
        {100, 1000, 400, 300, 50, 500},     // left below 0: 50
        {4000, 1000, 8000, 300, 50, 500},   // wider than 7950: 50
    };
    for (const Case& c : cases) {
        float left = 0, top = 0;
        ComponentTree::placeCallout(c.x, c.y, c.width, c.height, left, top);
        EXPECT_EQ(left, c.left) << c.x << "," << c.y;
        EXPECT_EQ(top, c.top) << c.x << "," << c.y;
    }
}

TEST_F(QuickHelpTest, ACalloutWithAPointDrawsItsLine)
{
    // Fetching the alphabet before clearing the log keeps any calls made on its first use out of
    // both counts.
    Alphabet::getInstance();
    gl.clear();
    ComponentTree::drawCallout("one||two", 4000, 3000, -1, -1, Color(255, 255, 255), Color(0), 1.0f);
    const int withoutPoint = static_cast<int>(gl.calls().size());
    gl.clear();
    // A point of (-1, -1) draws no line; a real point adds the line's calls, so the second count
    // is larger.
    ComponentTree::drawCallout("one||two", 4000, 3000, 7000, 100, Color(255, 255, 255), Color(0), 1.0f);
    EXPECT_GT(static_cast<int>(gl.calls().size()), withoutPoint);
    Alphabet::getInstance().flush();
}
