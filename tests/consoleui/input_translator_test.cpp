// Raw mouse events through the tree's input translator: targets, focus loss, fly-over and
// button notifications (an 800 x 600 window: one pixel is ten console units).

#include "TreeTestSupport.h"

using namespace treetest;

namespace {

// Fixture for the mouse tests: a console root holding two widgets side by side, A.b and Y, with a
// gap of ten pixels between them.
class TranslatorTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        ASSERT_TRUE(tree->addRoot("Console", true));
        RCPtr<ScreenRegion> root = tree->getCurrentRoot();
        ab = addWidget(root, "Main", "A.b", 100, 100, 200, 200); // pixels 10..30
        y = addWidget(root, "Main", "Y", 400, 100, 200, 200);   // pixels 40..60
        // Adding the widgets raises events of its own; draining them and then clearing both logs
        // leaves each test seeing only what its own mouse call causes.
        drain();
        ab->handled.clear();
        y->handled.clear();
    }
    RCPtr<Widget> ab, y;
};

} // namespace

TEST_F(TranslatorTest, APressOverNothingDropsTheFocusAndIsNotRouted)
{
    // Pixel 700,500 lies outside both widgets, so the raw event stays untargeted and the press is
    // followed by a focus drop and a notification that carries no sender.
    EXPECT_EQ(mouse(event::MouseDownLeft, 700, 500),
              (std::vector<std::string>{"MouseDownLeft 700,500 ->", "DoLoseFocus 0,0 ->",
                                        "MouseDownLeftNotify 0,0 ->"}));
    for (const std::string& seen : ab->handled)
        EXPECT_EQ(seen.find("MouseDownLeft "), std::string::npos) << seen;
}

TEST_F(TranslatorTest, APressOverAComponentIsTargetedAndNotified)
{
    // Pixel 15,15 lies inside A.b's 10..30 square, so the raw press reaches A.b retargeted and the
    // second queued event names A.b as its sender.
    const std::vector<std::string> seen = mouse(event::MouseDownLeft, 15, 15);
    ASSERT_FALSE(ab->handled.empty());
    EXPECT_EQ(ab->handled.front(), "MouseDownLeft 15,15 ->A.b");
    EXPECT_EQ(seen.at(1), "MouseDownLeftNotify 0,0 -> s=A.b");
    for (const std::string& e : seen)
        EXPECT_EQ(e.find("DoLoseFocus"), std::string::npos) << e;
}

TEST_F(TranslatorTest, FlyoverOfTheNewComponentComesBeforeFlyoffOfTheOld)
{
    EXPECT_EQ(mouse(event::MouseMove, 20, 20),
              (std::vector<std::string>{"MouseMove 20,20 ->", "MouseMoveFlyover 20,20 ->A.b"}));
    // Crossing from A.b into Y queues the flyover of Y before the flyoff of A.b.
    EXPECT_EQ(mouse(event::MouseMove, 50, 20),
              (std::vector<std::string>{"MouseMove 50,20 ->", "MouseMoveFlyover 50,20 ->Y",
                                        "MouseMoveFlyoff 50,20 ->A.b"}));
    // A move that stays inside the same widget adds nothing beyond the raw event.
    EXPECT_EQ(mouse(event::MouseMove, 51, 21), (std::vector<std::string>{"MouseMove 51,21 ->"}));
    EXPECT_EQ(mouse(event::MouseMove, 700, 500),
              (std::vector<std::string>{"MouseMove 700,500 ->", "MouseMoveFlyoff 700,500 ->Y"}));
}

TEST_F(TranslatorTest, TheFocusedComponentIsHitFirstAndCompletionsKeepTheirTarget)
{
    // An open list over Y: it has the focus and covers the point.
    RCPtr<Widget> list = addWidget(tree->getCurrentRoot(), "Main", "List", 350, 50, 400, 400);
    list->focusable = true;
    list->takeFocus();
    drain();
    // The point lies inside both List and Y; List is named because it holds the focus.
    EXPECT_EQ(componentNameUnderPoint(500, 200), "List");
    y->handled.clear();
    mouse(event::MouseDragLeftComplete, 50, 20); // not retargeted: offered to all, untargeted
    EXPECT_EQ(y->handled, (std::vector<std::string>{"MouseDragLeftComplete 50,20 ->"}));
    y->handled.clear();
    // A completion posted with an explicit sender and target keeps both and is not hit-tested
    // again.
    event::EventQueue::post(event::Event(event::MouseDragLeftComplete, "DragHelper", "Y", 15, 15));
    drain();
    EXPECT_EQ(y->handled, (std::vector<std::string>{"MouseDragLeftComplete 15,15 DragHelper->Y"}));
}

TEST_F(TranslatorTest, LogEventsWritesEveryEventButMoves)
{
    GameVariables::setBool("logEvents", true);
    LogCapture log;
    mouse(event::MouseMove, 20, 20);
    // Moves are skipped by the event log, so the log holds no "MouseMove," entry.
    EXPECT_EQ(log.text().find("MouseMove,"), std::string::npos) << log.text();
    mouse(event::MouseDownLeft, 20, 20);
    EXPECT_TRUE(log.contains("[Event: MouseDownLeft")) << log.text();
}
