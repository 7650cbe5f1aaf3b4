// The value control: storing (wrap, clamp, the non-finite and reversed-range mends),
// reading snapped values, stepping, and the events it sends and answers.

#include <cmath>
#include <limits>

#include "ControlsTestSupport.h"
#include "LogCapture.h"
#include "consoleui/ValueControl.h"

using consoletest::ControlsTest;
using consoletest::Names;

namespace {

// Records its subclass calls; a press starts pressed and dragging.
class TestControl : public ValueControl {
public:
    RCOBJECT_DELETE_SELF()
    TestControl(bool wrap, float min, float max, float start, float bigStep, float smallStep)
        : ValueControl(nullptr, nullptr, wrap, min, max, start, bigStep, smallStep)
    {
        setName("vc");
        setParentName("Panel");
    }
    void drawSelf() override {}
    bool mousePressed(bool left, float x, float z) override
    {
        pressedAt = {left ? 1.0f : 0.0f, x, z};
        setPressed(true);
        setDragging(true);
        return true;
    }
    bool mouseDragged(float x, float z) override
    {
        draggedTo = {x, z};
        return true;
    }
    std::vector<float> pressedAt;
    std::vector<float> draggedTo;
};

using ValueControlTest = ControlsTest;

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST_F(ValueControlTest, StoringWrapsOrClampsAndReadingSnaps)
{
    struct Case {
        bool wrap;
        float min, max, smallStep, stored, read;
    };
    const Case cases[] = {
        {true, 0, 3, 0, 4, 0},   {true, 0, 3, 0, -1, 3},      {true, 0, 3, 0, 9, 1},
        {true, 0, 3, 0, -0.5f, -0.5f}, // the loops' result: (max - period, max]
        {false, 0, 3, 0, 4, 3},  {false, 0, 3, 0, -1, 0},     {false, 0, 3, 0, 2.7f, 2.7f},
        {false, -10, 10, 0.25f, 0.375f, 0.25f}, // a half goes down
        {false, -10, 10, 0.25f, 0.376f, 0.5f},  {false, -10, 10, 0.25f, -0.1f, 0.0f},
        {false, -10, 10, -0.25f, 0.9f, 1.0f},   // the absolute small step
        {false, 0.1f, 0.9f, 0.5f, 0.8f, 1.0f},  // no clamp after snapping
        {true, 1, 5, 0, 1e30f, 0},              // mend: no endless loop; see below
    };
    for (const Case& k : cases) {
        RCPtr<TestControl> vc(new TestControl(k.wrap, k.min, k.max, 0.0f, 1.0f, k.smallStep));
        vc->setValue(k.stored);
        if (k.stored == 1e30f) {
            EXPECT_TRUE(std::isfinite(vc->getValue()));
            EXPECT_GT(vc->getValue(), 0.0f);
            EXPECT_LE(vc->getValue(), 5.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(vc->getValue(), k.read) << k.min << ".." << k.max << " stores " << k.stored;
    }

    RCPtr<TestControl> plain(new TestControl(false, 0, 10, 3.3f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(plain->getValue(), 3.3f);
    EXPECT_EQ(plain->snapOffset(), 0.0f);
    plain->setSmallStep(0.25f);
    plain->setValue(0.375f);
    EXPECT_FLOAT_EQ(plain->snapOffset(), 0.125f);
    plain->setValue(0.45f);
    EXPECT_NEAR(plain->snapOffset(), -0.05f, 1e-6f);

    RCPtr<TestControl> reversed(new TestControl(false, 5, 1, 3, 1.0f, 0.0f));
    EXPECT_EQ(reversed->getMin(), 1.0f);
    EXPECT_EQ(reversed->getMax(), 5.0f);
}

TEST_F(ValueControlTest, NonFiniteValuesAndReversedEndsKeepAFiniteValue)
{
    RCPtr<TestControl> vc(new TestControl(true, 0, 3, 2, 1.0f, 0.0f));
    for (float bad : {kInf, -kInf, kNaN}) {
        LogCapture log;
        vc->setValue(bad);
        EXPECT_EQ(vc->getValue(), 2.0f);
        EXPECT_TRUE(log.contains("ValueControl::setValue: control [vc]")) << log.text();
    }
    // setMin past the maximum leaves no period: the value is stored unwrapped and at once.
    vc->setMin(5.0f);
    vc->setValue(9.0f);
    EXPECT_EQ(vc->getValue(), 9.0f);
    vc->setValue(-7.0f);
    EXPECT_EQ(vc->getValue(), -7.0f);

    // A start value that is no number leaves the control at its minimum.
    LogCapture log;
    RCPtr<TestControl> fresh(new TestControl(false, 1, 4, kNaN, 1.0f, 0.0f));
    EXPECT_EQ(fresh->getValue(), 1.0f);
}

TEST_F(ValueControlTest, StepsMoveByTheBigOrSmallStepAndAnnounceAtOnce)
{
    struct Case {
        float start, bigStep, smallStep;
        int kind;
        float after;
    };
    const Case cases[] = {
        {19.995f, 10, 0, 0, 30}, // within a thousandth of a step below 20 counts as 20
        {20, 10, 0, 1, 10},      {15, 10, 0, 0, 20},  {15, 10, 0, 1, 10},
        {15, 10, 0.5f, 2, 15.5f}, {15, 10, 0.5f, 3, 14.5f}, {15, 10, 0.5f, 9, 15},
    };
    for (const Case& k : cases) {
        RCPtr<TestControl> vc(new TestControl(false, -100, 100, k.start, k.bigStep, k.smallStep));
        sent.take();
        EXPECT_TRUE(vc->step(k.kind));
        EXPECT_FLOAT_EQ(vc->getValue(), k.after) << k.start << " kind " << k.kind;
        const auto events = sent.take();
        if (k.after == k.start) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].event.type, event::MajorChange);
        EXPECT_TRUE(events[0].atOnce);
        EXPECT_EQ(events[0].event.sender, "vc");
        EXPECT_EQ(events[0].event.target, "Panel");
        EXPECT_FLOAT_EQ(events[0].event.f, k.after);
        EXPECT_EQ(events[1].event.type, event::VCMajorChangeUI);
        EXPECT_TRUE(events[1].event.sender.empty() && events[1].event.target.empty());
        EXPECT_EQ(events[1].event.f, 0.0f);
    }

    // A big step of 0 divides into no number: nothing changes and nothing is sent.
    RCPtr<TestControl> flat(new TestControl(false, -100, 100, 15, 0.0f, 0.0f));
    sent.take();
    LogCapture log;
    flat->step(0);
    flat->step(1);
    EXPECT_EQ(flat->getValue(), 15.0f);
    EXPECT_TRUE(sent.take().empty());
}

TEST_F(ValueControlTest, AnswersTheEventsAddressedToIt)
{
    RCPtr<TestControl> vc(new TestControl(false, 0, 10, 5, 1.0f, 0.0f));
    vc->setPosition(at(1000.0f, 2000.0f));
    sent.take();

    // The same value sends nothing; a new one MajorChange at once, then the UI event.
    event::Event set = to("vc", event::DoSetValue);
    set.f = 5.0f;
    EXPECT_TRUE(vc->handleEvent(set));
    EXPECT_TRUE(sent.take().empty());
    set.f = 7.0f;
    EXPECT_TRUE(vc->handleEvent(set));
    EXPECT_EQ(sent.types(), (Names{"MajorChange!", "VCMajorChangeUI"}));

    // Addressed handling needs the exact name.
    set.target = "VC";
    set.f = 1.0f;
    EXPECT_FALSE(vc->handleComponentEvent(set));
    EXPECT_EQ(vc->getValue(), 7.0f);

    EXPECT_TRUE(vc->handleEvent(to("vc", event::MouseMoveFlyover)));
    EXPECT_TRUE(vc->isActive());
    EXPECT_TRUE(vc->handleEvent(to("vc", event::DoSetVisible)));
    EXPECT_TRUE(vc->handleEvent(to("vc", event::MouseDownRight, 150, 230)));
    EXPECT_EQ(vc->pressedAt, (std::vector<float>{0.0f, 500.0f, 300.0f})); // local console units
    EXPECT_TRUE(vc->isPressed());

    // Moves reach the drag whatever their target.
    EXPECT_FALSE(vc->handleEvent(to("Other", event::MouseMove, 110, 210)));
    EXPECT_EQ(vc->draggedTo, (std::vector<float>{100.0f, 100.0f}));

    // A release notice naming the control itself leaves it pressed; another name releases.
    event::Event notice = to("", event::MouseUpLeftNotify);
    notice.s = "vc";
    EXPECT_FALSE(vc->handleComponentEvent(notice));
    EXPECT_TRUE(vc->isPressed());
    notice.s = "Other";
    EXPECT_FALSE(vc->handleComponentEvent(notice));
    EXPECT_FALSE(vc->isPressed());
    EXPECT_FALSE(vc->isDragging());

    EXPECT_TRUE(vc->handleEvent(to("vc", event::MouseMoveFlyoff)));
    EXPECT_EQ(sent.types(), (Names{"ActivateUI", "GotFocus", "LostFocus", "UpUI", "DeactivateUI"}));

    // A forced click steps by its kind.
    event::Event click = to("vc", event::DoForceClick);
    click.i = 0;
    EXPECT_TRUE(vc->handleEvent(click));
    EXPECT_EQ(vc->getValue(), 8.0f);
    // An up while not pressed is not used.
    EXPECT_FALSE(vc->handleEvent(to("vc", event::MouseUpLeft)));
}
