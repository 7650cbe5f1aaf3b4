// Clicks and drag and drop from raw mouse scripts: the exact events dispatched, with a
// handler standing in for the components that accept drags and drops.

#include "TreeTestSupport.h"

using namespace treetest;

namespace {

// Accepts every drag start as `initiator` and every query at x >= 200 as `dropTarget`.
class Acceptor : public event::EventHandler {
public:
    // Answers false for every event. Its only effect is through the two calls on the helper, so
    // what the test sees is decided by the helper's own dispatch.
    bool handleEvent(const event::Event& e) override
    {
        DragHelper& helper = DragHelper::getInstance();
        // An empty initiator means no drag is ever accepted, which the cases with "" use to script
        // unaccepted drags.
        if ((e.type == event::MouseDragLeftStart || e.type == event::MouseDragRightStart) && !initiator.empty())
            helper.startValidDrag(initiator, e);
        // The 200 threshold splits the scripts: releases at 250 or 260 find a target, while a
        // release at 50 does not and ends in a cancel.
        if ((e.type == event::MouseDragLeftQueryDrop || e.type == event::MouseDragRightQueryDrop) && e.x >= 200)
            helper.setCurrentDropTarget(dropTarget);
        return false;
    }
    std::string initiator;
    std::string dropTarget = "B";
};

// One raw mouse event fed to the tree: its type and its position.
struct Step {
    int32_t type;
    int32_t x, y;
};

// Short names that keep each scripted case on a line or two.
constexpr int32_t DL = event::MouseDownLeft, UL = event::MouseUpLeft, DR = event::MouseDownRight,
                  UR = event::MouseUpRight, MV = event::MouseMove;

class DragHelperTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        // Added after the base setup, with 2 as its second argument, just as the per-case loop
        // registers it again.
        event::EventQueue::registerHandler(&acceptor, 2);
    }
    // Runs the steps, each drained before the next; answers everything dispatched.
    std::vector<std::string> run(const std::vector<Step>& steps)
    {
        std::vector<std::string> all;
        for (const Step& s : steps) {
            // Whatever each step dispatched is appended in order, so a case's expected list covers
            // the whole script.
            const std::vector<std::string> seen = mouse(s.type, s.x, s.y);
            all.insert(all.end(), seen.begin(), seen.end());
        }
        return all;
    }
    Acceptor acceptor;
};

} // namespace

TEST_F(DragHelperTest, ScriptsGiveTheExactEvents)
{
    struct Case {
        const char* what;
        const char* initiator; // "" : nobody accepts the drag
        const char* dropTarget;
        std::vector<Step> steps;
        std::vector<std::string> events;
    };
    // Traced from the cases: a (3, 5) move stays a click, while a (6, 0) move starts a drag that
    // reports the press point 10,10. Once accepted, a query follows at once and every later move
    // over x >= 200 queries again. A left release queries, then completes twice, first from the
    // helper to the initiator and then from the initiator to the target. A right release sends the
    // completes without querying.
    const Case cases[] = {
        {"click at the release point", "", "B", {{DL, 10, 10}, {UL, 13, 14}},
         {"MouseDownLeft 10,10 ->", "MouseUpLeft 13,14 ->", "MouseClickLeft 13,14 ->"}},
        {"a move of (3, 5) is no drag", "", "B", {{DL, 10, 10}, {MV, 13, 15}, {UL, 13, 15}},
         {"MouseDownLeft 10,10 ->", "MouseMove 13,15 ->", "MouseUpLeft 13,15 ->", "MouseClickLeft 13,15 ->"}},
        {"a move of (6, 0) starts a drag at the press point; unaccepted, the release only queries", "", "B",
         {{DL, 10, 10}, {MV, 16, 10}, {MV, 40, 10}, {UL, 40, 10}},
         {"MouseDownLeft 10,10 ->", "MouseMove 16,10 ->", "MouseDragLeftStart 10,10 ->", "MouseMove 40,10 ->",
          "MouseUpLeft 40,10 ->", "MouseDragLeftQueryDrop 40,10 ->"}},
        {"an accepted left drag queries at release, then completes at initiator and target", "A", "B",
         {{DL, 10, 10}, {MV, 30, 10}, {MV, 250, 10}, {UL, 260, 12}},
         {"MouseDownLeft 10,10 ->", "MouseMove 30,10 ->", "MouseDragLeftStart 10,10 ->",
          "MouseDragLeftQueryDrop 10,10 ->", "MouseMove 250,10 ->", "MouseDragLeftQueryDrop 250,10 ->",
          "MouseUpLeft 260,12 ->", "MouseDragLeftQueryDrop 260,12 ->", "MouseDragLeftComplete 260,12 DragHelper->A",
          "MouseDragLeftComplete 260,12 A->B"}},
        {"a drop on itself carries 1.0", "A", "A", {{DL, 10, 10}, {MV, 30, 10}, {UL, 260, 12}},
         {"MouseDownLeft 10,10 ->", "MouseMove 30,10 ->", "MouseDragLeftStart 10,10 ->",
          "MouseDragLeftQueryDrop 10,10 ->", "MouseUpLeft 260,12 ->", "MouseDragLeftQueryDrop 260,12 ->",
          "MouseDragLeftComplete 260,12 DragHelper->A f=1", "MouseDragLeftComplete 260,12 A->A f=1"}},
        {"accepted, released over nothing that accepts: one cancel", "A", "B",
         {{DL, 10, 10}, {MV, 30, 10}, {UL, 50, 10}},
         {"MouseDownLeft 10,10 ->", "MouseMove 30,10 ->", "MouseDragLeftStart 10,10 ->",
          "MouseDragLeftQueryDrop 10,10 ->", "MouseUpLeft 50,10 ->", "MouseDragLeftQueryDrop 50,10 ->",
          "MouseDragLeftCancel 50,10 ->A"}},
        {"a right release makes no query", "A", "B", {{DR, 10, 10}, {MV, 30, 10}, {MV, 250, 10}, {UR, 260, 10}},
         {"MouseDownRight 10,10 ->", "MouseMove 30,10 ->", "MouseDragRightStart 10,10 ->",
          "MouseDragRightQueryDrop 10,10 ->", "MouseMove 250,10 ->", "MouseDragRightQueryDrop 250,10 ->",
          "MouseUpRight 260,10 ->", "MouseDragRightComplete 260,10 ->A", "MouseDragRightComplete 260,10 ->B"}},
        {"a right drag whose last query found nothing cancels", "A", "B",
         {{DR, 10, 10}, {MV, 30, 10}, {UR, 260, 10}},
         {"MouseDownRight 10,10 ->", "MouseMove 30,10 ->", "MouseDragRightStart 10,10 ->",
          "MouseDragRightQueryDrop 10,10 ->", "MouseUpRight 260,10 ->", "MouseDragRightCancel 260,10 ->A"}},
        {"a right press while the left is down is ignored", "", "B",
         {{DL, 10, 10}, {DR, 50, 50}, {UL, 10, 10}, {MV, 60, 50}, {UR, 60, 50}},
         {"MouseDownLeft 10,10 ->", "MouseDownRight 50,50 ->", "MouseUpLeft 10,10 ->", "MouseClickLeft 10,10 ->",
          "MouseMove 60,50 ->", "MouseUpRight 60,50 ->", "MouseClickRight 60,50 ->"}},
        {"a release with no press still clicks", "", "B", {{UL, 5, 6}},
         {"MouseUpLeft 5,6 ->", "MouseClickLeft 5,6 ->"}},
    };
    // Each case starts from a fresh helper and an empty queue. The watcher is registered with 0
    // and the acceptor with 2 after the clear, so the order they see events in is the same every
    // time.
    for (const Case& c : cases) {
        DragHelper::reset();
        event::EventQueue::clear();
        event::EventQueue::registerHandler(&watcher, 0);
        // The reference is taken after reset, so the checks below read the instance this case
        // actually used.
        DragHelper& helper = DragHelper::getInstance();
        event::EventQueue::registerHandler(&acceptor, 2);
        acceptor.initiator = c.initiator;
        acceptor.dropTarget = c.dropTarget;
        EXPECT_EQ(run(c.steps), c.events) << c.what;
        // Whatever the script did, it must end with no drag running and no drop target left over.
        EXPECT_FALSE(helper.isDragging()) << c.what;
        EXPECT_FALSE(helper.hasDropTarget()) << c.what;
    }
}

TEST_F(DragHelperTest, StartValidDragWithoutADragChangesNothing)
{
    LogCapture log;
    DragHelper& helper = DragHelper::getInstance();
    // A drag-start event delivered while neither button is dragging: the helper logs the refusal
    // and queues nothing.
    helper.startValidDrag("A", event::Event(event::MouseDragLeftStart));
    EXPECT_FALSE(helper.isDragging());
    EXPECT_TRUE(drain().empty());
    EXPECT_TRUE(log.contains("DragHelper::startValidDrag: ignoring  - neither draggingLB nor draggingRB is set.\n"));
}

TEST_F(DragHelperTest, DragStateWhileDraggingAndTheStoredEvent)
{
    // An initiator is set, so the drag below is accepted.
    acceptor.initiator = "A";
    DragHelper& helper = DragHelper::getInstance();
    // A press at 10,10 and a move of 20 start the drag; the helper keeps the start event as its
    // stored drag event.
    run({{DL, 10, 10}, {MV, 30, 10}});
    EXPECT_TRUE(helper.isDragging());
    EXPECT_FALSE(helper.hasDropTarget());
    EXPECT_EQ(helper.getDragEvent().type, event::MouseDragLeftStart);
    // At x 250 the acceptor answers the query, so a target is set.
    run({{MV, 250, 10}});
    EXPECT_TRUE(helper.hasDropTarget());
    run({{MV, 100, 10}}); // a move clears the target until a query accepts again
    EXPECT_FALSE(helper.hasDropTarget());
}
