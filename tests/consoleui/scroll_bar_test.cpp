// The scroll bar: layout of boxes, trough and thumb in both orientations, item ranges,
// scrolling with the thumb's length kept, presses on each part, dragging, and drawing.

#include "ControlsTestSupport.h"
#include "consoleui/ScrollBar.h"

using consoletest::ControlsTest;
using consoletest::Names;

namespace {

class ScrollBarTest : public ControlsTest {
protected:
    // A vertical 100 x 1000 bar named "Bar" in "List": trough 800 long from z 100.
    RCPtr<vcScrollBar> verticalBar()
    {
        RCPtr<vcScrollBar> bar(new vcScrollBar(true));
        bar->setName("Bar");
        bar->setParentName("List");
        bar->setSize(100.0f, 1000.0f);
        return bar;
    }
    static std::vector<float> box(const vcScrollBar::Box& b) { return {b.x, b.z, b.width, b.height}; }
    std::vector<std::string> colors() const { return argsOf("glColor4ub"); }
};

} // namespace

TEST_F(ScrollBarTest, LaysOutBoxesTroughAndThumb)
{
    RCPtr<vcScrollBar> bar = verticalBar();
    EXPECT_EQ(box(bar->getFirstArrowBox()), (std::vector<float>{0, 0, 100, 100}));
    EXPECT_EQ(box(bar->getTrough()), (std::vector<float>{0, 100, 100, 800}));
    EXPECT_EQ(box(bar->getSecondArrowBox()), (std::vector<float>{0, 900, 100, 100}));
    EXPECT_EQ(bar->getTroughLength(), 800.0f);
    bar->setThumb(0.25f, 0.5f);
    // Inset by two pixels (20 units at 800 wide) across the bar.
    EXPECT_EQ(box(bar->getThumb()), (std::vector<float>{20, 300, 60, 200}));

    RCPtr<vcScrollBar> across(new vcScrollBar(false));
    across->setSize(1000.0f, 100.0f);
    across->setThumb(0.25f, 0.5f);
    EXPECT_EQ(box(across->getFirstArrowBox()), (std::vector<float>{0, 0, 100, 100}));
    EXPECT_EQ(box(across->getTrough()), (std::vector<float>{100, 0, 800, 100}));
    EXPECT_EQ(box(across->getSecondArrowBox()), (std::vector<float>{900, 0, 100, 100}));
    EXPECT_EQ(box(across->getThumb()), (std::vector<float>{300, 20, 200, 60}));

    // 160 thick until sized.
    RCPtr<vcScrollBar> fresh(new vcScrollBar(true));
    EXPECT_EQ(fresh->getWidth(), 160.0f);
    RCPtr<vcScrollBar> freshAcross(new vcScrollBar(false));
    EXPECT_EQ(freshAcross->getHeight(), 160.0f);
    EXPECT_FLOAT_EQ(fresh->getThumbStart(), 0.5f);
    EXPECT_FLOAT_EQ(fresh->getThumbEnd(), 0.6f);
}

TEST_F(ScrollBarTest, ItemRangesAndScrollsKeepTheThumbInside)
{
    RCPtr<vcScrollBar> bar = verticalBar();
    bar->setItemRange(10, 15, 50);
    EXPECT_FLOAT_EQ(bar->getThumbStart(), 0.2f);
    EXPECT_FLOAT_EQ(bar->getThumbEnd(), 0.3f);
    EXPECT_FLOAT_EQ(bar->getBigStep(), 0.02f);
    EXPECT_FLOAT_EQ(bar->getSmallStep(), 0.02f);
    // No items: nothing changes (1 / 0 would make infinite steps).
    bar->setItemRange(0, 0, 0);
    bar->setItemRange(1, 2, -3);
    EXPECT_FLOAT_EQ(bar->getThumbStart(), 0.2f);
    EXPECT_FLOAT_EQ(bar->getBigStep(), 0.02f);

    struct Case {
        float start, end, delta, newStart, newEnd;
    };
    const Case cases[] = {
        {0.6f, 0.9f, 0.3f, 0.7f, 1.0f}, {0.2f, 0.4f, -1.0f, 0.0f, 0.2f}, {0.2f, 0.4f, 0.1f, 0.3f, 0.5f}};
    for (const Case& k : cases) {
        bar->setThumb(k.start, k.end);
        sent.take();
        bar->scrollBy(k.delta);
        EXPECT_FLOAT_EQ(bar->getThumbStart(), k.newStart) << k.start << " by " << k.delta;
        EXPECT_FLOAT_EQ(bar->getThumbEnd(), k.newEnd) << k.start << " by " << k.delta;
        EXPECT_EQ(sent.types(), (Names{"MajorChange!", "VCMajorChangeUI", "MinorChange", "VCMinorChangeUI"}));
    }
    EXPECT_EQ(bar->getSmallStep(), 0.0f);

    // Kinds 2 and 3 move by the small step once; the scroll zeroes it.
    bar->setItemRange(10, 15, 50);
    bar->step(2);
    EXPECT_FLOAT_EQ(bar->getThumbStart(), 0.22f);
    bar->step(2);
    EXPECT_FLOAT_EQ(bar->getThumbStart(), 0.22f);
    // Kinds 0 and 1 keep the small step they found.
    bar->setItemRange(10, 15, 50);
    bar->step(0);
    EXPECT_FLOAT_EQ(bar->getThumbStart(), 0.22f);
    EXPECT_FLOAT_EQ(bar->getSmallStep(), 0.02f);
    // snapValue does nothing.
    bar->setThumb(0.2345f, 0.3f);
    bar->setSmallStep(0.1f);
    bar->snapValue();
    EXPECT_FLOAT_EQ(bar->getRawValue(), 0.2345f);
}

TEST_F(ScrollBarTest, PressesStepPageOrStartADrag)
{
    RCPtr<vcScrollBar> bar = verticalBar();
    bar->setThumb(0.5f, 0.6f);
    sent.take();

    // The first arrow: the scroll's two announcements, the step's, the press's, then DownUI.
    EXPECT_TRUE(bar->handleComponentEvent(to("Bar", event::MouseDownLeft, 5, 5)));
    EXPECT_EQ(sent.types(), (Names{"MajorChange!", "VCMajorChangeUI", "MinorChange", "VCMinorChangeUI",
                                   "MajorChange!", "VCMajorChangeUI", "MinorChange", "VCMinorChangeUI", "DownUI"}));
    EXPECT_FLOAT_EQ(bar->getThumbStart(), 0.4f);
    EXPECT_FLOAT_EQ(bar->getThumbEnd(), 0.5f);
    EXPECT_TRUE(bar->isPressed());
    bar->handleComponentEvent(to("Bar", event::MouseUpLeft));
    EXPECT_EQ(sent.types(), (Names{"UpUI"}));

    struct Case {
        int x, y;          // window pixels
        float start, end;  // the thumb afterwards
    };
    const Case cases[] = {
        {5, 95, 0.5f, 0.6f},  // second arrow (edge included)
        {5, 10, 0.4f, 0.5f},  // trough above the thumb: a page up
        {5, 60, 0.5f, 0.6f},  // below the thumb: a page down
        {1, 54, 0.5f, 0.6f},  // beside the thumb (x 10 of its 20 to 80): nothing
    };
    bar->setThumb(0.4f, 0.5f);
    for (const Case& k : cases) {
        sent.take();
        EXPECT_TRUE(bar->handleComponentEvent(to("Bar", event::MouseDownRight, k.x, k.y)));
        EXPECT_FLOAT_EQ(bar->getThumbStart(), k.start) << k.x << ", " << k.y;
        EXPECT_FLOAT_EQ(bar->getThumbEnd(), k.end) << k.x << ", " << k.y;
        EXPECT_TRUE(bar->isPressed());
        EXPECT_FALSE(bar->isDragging());
        EXPECT_EQ(sent.types().back(), "DownUI");
        bar->handleComponentEvent(to("Bar", event::MouseUpRight));
    }

    // On the thumb (z 500 to 580): a drag that follows the mouse along the bar.
    bar->handleComponentEvent(to("Bar", event::MouseDownLeft, 5, 54));
    EXPECT_TRUE(bar->isDragging());
    bar->handleComponentEvent(to("Elsewhere", event::MouseMove, 0, 62));
    EXPECT_FLOAT_EQ(bar->getThumbStart(), 0.6f);
    EXPECT_FLOAT_EQ(bar->getThumbEnd(), 0.7f);
    bar->handleComponentEvent(to("Elsewhere", event::MouseMove, 0, 200));
    EXPECT_FLOAT_EQ(bar->getThumbStart(), 0.9f);
    EXPECT_FLOAT_EQ(bar->getThumbEnd(), 1.0f);
    event::Event release = to("Elsewhere", event::MouseUpLeftNotify);
    release.s = "Elsewhere";
    bar->handleComponentEvent(release);
    EXPECT_FALSE(bar->isDragging());

    // A bar twice as long as it is wide has no trough: dragging its thumb moves nothing.
    RCPtr<vcScrollBar> stub(new vcScrollBar(true));
    stub->setSize(100.0f, 200.0f);
    stub->setThumb(0.0f, 1.0f);
    stub->mousePressed(true, 50.0f, 100.0f);
    ASSERT_TRUE(stub->isDragging());
    stub->mouseDragged(50.0f, 100.0f); // 0 / 0
    stub->mouseDragged(50.0f, 150.0f);
    EXPECT_EQ(stub->getThumbStart(), 0.0f);
    EXPECT_EQ(stub->getThumbEnd(), 1.0f);
}

TEST_F(ScrollBarTest, DrawsInShadesOfItsColour)
{
    RCPtr<vcScrollBar> bar = verticalBar();
    bar->setAlpha(1.0f);
    bar->setThumb(0.25f, 0.5f);
    struct Case {
        bool enabled, active;
        std::vector<std::string> colors; // trough, box, arrow, box, arrow, thumb
    };
    const Case cases[] = {
        {true, false,
         {"0, 127, 0, 255", "0, 127, 0, 255", "0, 191, 0, 255", "0, 127, 0, 255", "0, 191, 0, 255",
          "0, 127, 0, 255"}},
        {true, true,
         {"0, 127, 0, 255", "0, 127, 0, 255", "0, 255, 0, 255", "0, 127, 0, 255", "0, 255, 0, 255",
          "0, 191, 0, 255"}},
        {false, true,
         {"0, 127, 0, 63", "0, 127, 0, 63", "0, 191, 0, 63", "0, 127, 0, 63", "0, 191, 0, 63", "0, 127, 0, 63"}},
    };
    for (const Case& k : cases) {
        bar->setEnabled(k.enabled);
        if (k.active)
            bar->activate();
        else
            bar->deactivate();
        gl.clear();
        bar->drawSelf();
        EXPECT_EQ(colors(), k.colors) << k.enabled << k.active;
    }
    // A colour set later is shaded the same way, its alpha scaled by the fade value.
    bar->setColor(Color(200, 100, 0, 255));
    bar->setEnabled(true);
    bar->setAlpha(0.5f);
    gl.clear();
    bar->drawSelf();
    EXPECT_EQ(colors().front(), "100, 50, 0, 127");
}
