// The slider, the multi-state button, the angle dial and the angular range: track and
// ring geometry, presses, drags and releases, drawing and the logged size problems.

#include <cmath>

#include "ControlsTestSupport.h"
#include "LogCapture.h"
#include "consoleui/AngleDial.h"
#include "consoleui/Slider.h"
#include "consoleui/StateButton.h"

using consoletest::ControlsTest;
using consoletest::Names;

namespace {

// Counts matches of part in text; each search resumes one character after the last hit, so
// overlapping matches count too.
int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class ValueWidgetTest : public ControlsTest {
protected:
    // Wraps the new control in an RCPtr, names it Ctl under parent Panel with full alpha and the
    // given size, then drains sent so tests see only events their own actions cause.
    template <class Control>
    RCPtr<Control> named(Control* c, float width, float height)
    {
        RCPtr<Control> control(c);
        control->setName("Ctl");
        control->setParentName("Panel");
        control->setAlpha(1.0f);
        control->setSize(width, height);
        sent.take();
        return control;
    }
    // Counts recorded glBegin calls whose argument text equals the primitive's value written in
    // decimal.
    int beginsOf(GLenum primitive) const
    {
        int n = 0;
        for (const std::string& args : argsOf("glBegin"))
            n += args == std::to_string(primitive) ? 1 : 0;
        return n;
    }
    // A point on a dial's ring 400 from the centre of a 1000 x 1000 box, at the angle.
    static void ringPoint(float degrees, float& x, float& z)
    {
        // The angle is divided by this factor before sin and cos: 0 degrees gives (500, 100) and
        // 90 gives (100, 500).
        const double a = degrees / 57.29577866666166;
        x = static_cast<float>(500.0 - 400.0 * std::sin(a));
        z = static_cast<float>(500.0 - 400.0 * std::cos(a));
    }
};

} // namespace

TEST_F(ValueWidgetTest, SliderTrackPressesAndDrags)
{
    // With label widths 100 and 300 on a 4000-wide box, left 150 and slide 3500 fit left = 100 +
    // 50 and slide = 4000 − 150 − (300 + 50).
    const vcSlider::Track t = vcSlider::track(100.0f, 300.0f, 4000.0f, 400.0f);
    EXPECT_FLOAT_EQ(t.left, 150.0f);
    EXPECT_FLOAT_EQ(t.slide, 3500.0f);

    // The slider's own labels "0" and "100" in the Medium font.
    RCPtr<vcSlider> s = named(new vcSlider(0.0f, 100.0f, 50.0f, 10.0f, 1.0f), 4000.0f, 400.0f);
    ASSERT_EQ(s->minLabel(), "0");
    // Widths of one and three characters, the lengths of "0" and "100", rebuild the track the
    // slider computes for itself.
    const float minW = Alphabet::textWidthConsole(1, Alphabet::Medium);
    const float maxW = Alphabet::textWidthConsole(3, Alphabet::Medium);
    const vcSlider::Track own = vcSlider::track(minW, maxW, 4000.0f, 400.0f);
    const float p = own.left + own.slide / 2.0f;
    EXPECT_FLOAT_EQ(s->valueToPosition(50.0f), p);
    EXPECT_FLOAT_EQ(s->positionToValue(p), 50.0f);

    // A press 50 units left of the notch still grabs it: dragging starts, the value stays 50 and
    // only DownUI is sent.
    EXPECT_TRUE(s->mousePressed(true, p - 50.0f, 0.0f));
    EXPECT_TRUE(s->isDragging());
    EXPECT_FLOAT_EQ(s->getValue(), 50.0f);
    EXPECT_EQ(sent.types(), Names{"DownUI"});
    s->mouseReleased(true);
    sent.take();

    struct Press {
        bool left;
        float x;
        float value;
    };
    const float leftEnd = own.left;
    const float rightEnd = own.left + own.slide;
    // End presses step without grabbing: left button at the left end takes 50 to 40 by the big
    // step, right button there 40 to 39 by the small step, and the right end steps back up to 40,
    // then 50.
    for (const Press& press : {Press{true, leftEnd, 40.0f}, Press{false, leftEnd, 39.0f},
                               Press{false, rightEnd, 40.0f}, Press{true, rightEnd, 50.0f}}) {
        s->mousePressed(press.left, press.x, 0.0f);
        EXPECT_FALSE(s->isDragging());
        EXPECT_FLOAT_EQ(s->getValue(), press.value) << press.x;
        EXPECT_EQ(sent.types(), (Names{"MajorChange!", "VCMajorChangeUI", "MinorChange", "VCMinorChangeUI", "DownUI"}));
        s->mouseReleased(press.left);
        sent.take();
    }

    // A drag stores the value unsnapped and stays inside the range; the release snaps.
    s->mousePressed(true, p, 0.0f);
    // 0.0037 of the slide over a range of 100 moves the raw value by 0.37 to 50.37; getValue snaps
    // it to the small step 1, giving 50.
    s->dragTo(p + own.slide * 0.0037f);
    EXPECT_NEAR(s->getRawValue(), 50.37f, 1e-3);
    EXPECT_FLOAT_EQ(s->getValue(), 50.0f);
    s->dragTo(9000.0f);
    EXPECT_FLOAT_EQ(s->getRawValue(), 100.0f);
    s->dragTo(p + own.slide * 0.0037f);
    // Releasing near 50.37 stores the snapped 50 as the raw value; the earlier drag past the end
    // clamped it to 100.
    s->mouseReleased(true);
    EXPECT_FLOAT_EQ(s->getRawValue(), 50.0f);
}

TEST_F(ValueWidgetTest, SliderLabels)
{
    struct Case {
        float min, max, small;
        const char* minText;
        const char* maxText;
        const char* valueText;
    };
    // A small step of 0.5 or 0 shows the value with one decimal, a step of 1 shows none, and a
    // maximum of a million prints in exponent form.
    for (const Case& c : {Case{0.0f, 2.5f, 0.5f, "0", "2.5", "1.0"}, Case{-10.0f, 1000000.0f, 1.0f, "-10", "1e+06", "1"},
                          Case{0.0f, 100.0f, 0.0f, "0", "100", "1.0"}}) {
        RCPtr<vcSlider> s = named(new vcSlider(c.min, c.max, 1.0f, 1.0f, c.small), 4000.0f, 400.0f);
        EXPECT_EQ(s->minLabel(), c.minText);
        EXPECT_EQ(s->maxLabel(), c.maxText);
        EXPECT_EQ(s->valueLabel(), c.valueText);
    }
}

TEST_F(ValueWidgetTest, ASliderWithoutRoomIsLoggedOnceAndNeverDividesByZero)
{
    LogCapture log;
    // A 300-wide box leaves no slide once both labels and their margins take their room.
    RCPtr<vcSlider> narrow = named(new vcSlider(0.0f, 100.0f, 50.0f, 10.0f, 1.0f), 300.0f, 400.0f);
    const float left = Alphabet::textWidthConsole(1, Alphabet::Medium) + 50.0f;
    // With no room the value maps to the track's left end and any position to the minimum 0,
    // rather than dividing by a zero slide; draw and press add no second log line.
    EXPECT_FLOAT_EQ(narrow->valueToPosition(50.0f), left);
    EXPECT_FLOAT_EQ(narrow->positionToValue(1000.0f), 0.0f);
    narrow->draw();
    narrow->mousePressed(true, 1000.0f, 0.0f);
    EXPECT_EQ(occurrences(log.text(), "vcSlider(Ctl)"), 1) << log.text();

    // A zero-width range, 5 to 5, must not yield NaN in either direction.
    RCPtr<vcSlider> flat = named(new vcSlider(5.0f, 5.0f, 5.0f, 1.0f, 1.0f), 4000.0f, 400.0f);
    EXPECT_FALSE(std::isnan(flat->valueToPosition(5.0f)));
    EXPECT_FALSE(std::isnan(flat->positionToValue(3000.0f)));
}

TEST_F(ValueWidgetTest, SliderDrawsAZeroMarkOnlyInsideItsRange)
{
    struct Case {
        float min;
        float max;
        int quads;
    };
    // From −10 to 10 zero lies inside, so a zero mark quad joins the track quad; from 0 to 10 only
    // the track is drawn. The notch is one quad strip in both.
    for (const Case& c : {Case{-10.0f, 10.0f, 2}, Case{0.0f, 10.0f, 1}}) {
        RCPtr<vcSlider> s = named(new vcSlider(c.min, c.max, 0.0f, 1.0f, 1.0f), 4000.0f, 400.0f);
        gl.clear();
        s->draw();
        EXPECT_EQ(beginsOf(GL_QUADS), c.quads) << c.min;
        EXPECT_EQ(beginsOf(GL_QUAD_STRIP), 1);
    }
}

TEST_F(ValueWidgetTest, ADisabledSliderIsDrawnAtAQuarterOfItsColours)
{
    struct Case {
        bool enabled;
        bool active;
        Names shapes; // track, zero mark, notch
        Color label;
        Color value;
    };
    // Disabled colours are a quarter of the enabled ones in integer steps: 64 to 16, 128 to 32,
    // 255 to 63.
    const Case cases[] = {
        {true, false, {"0, 64, 0, 255", "0, 255, 0, 255", "0, 128, 0, 255"}, Color(0, 128, 0), Color(0, 128, 0)},
        {false, false, {"0, 16, 0, 255", "0, 63, 0, 255", "0, 32, 0, 255"}, Color(0, 32, 0), Color(0, 32, 0)},
        // Held: the value turns bright after the dimming.
        {false, true, {"0, 16, 0, 255", "0, 63, 0, 255", "0, 255, 0, 255"}, Color(0, 32, 0), Color(0, 255, 0)},
    };
    for (const Case& c : cases) {
        RCPtr<vcSlider> s = named(new vcSlider(-10.0f, 10.0f, 0.0f, 1.0f, 1.0f), 4000.0f, 400.0f);
        s->setEnabled(c.enabled);
        // Once activated, the notch and the value text return to full 255 green even while
        // disabled.
        if (c.active)
            s->activate();
        Alphabet::getInstance().flush();
        gl.clear();
        s->drawSelf();
        EXPECT_EQ(argsOf("glColor4ub"), c.shapes) << c.enabled << c.active;
        // The labels "-10" and "10", then the value "0".
        const std::vector<consoletest::QueuedGlyph> glyphs = consoletest::queuedGlyphs(Alphabet::Medium);
        // Six glyphs: three for "-10", two for "10", then the value's "0", hence label colour for
        // the first five.
        ASSERT_EQ(glyphs.size(), 6u);
        for (std::size_t n = 0; n < 5; ++n)
            EXPECT_EQ(glyphs[n].color, c.label) << n;
        EXPECT_EQ(glyphs.back().color, c.value) << c.enabled << c.active;
    }
}

TEST_F(ValueWidgetTest, StateButtonClicksStepAndWrap)
{
    struct Case {
        bool wrap;
        int max;
        int step;
        std::vector<float> values;
    };
    // Clicks add the step and wrap within min..max inclusive: 0..2 by 1 goes 1, 2, 0, 1; without
    // wrap it sticks at 2; 0..4 by 2 goes 2, 4, then 6 less the five-value period, 1.
    for (const Case& c : {Case{true, 2, 1, {1, 2, 0, 1}}, Case{false, 2, 1, {1, 2, 2}}, Case{true, 4, 2, {2, 4, 1}}}) {
        RCPtr<vcButton> b = named(new vcButton(c.wrap, 0, c.max, 0, c.step), 500.0f, 500.0f);
        std::vector<float> values;
        for (std::size_t n = 0; n < c.values.size(); ++n) {
            b->handleComponentEvent(to("Ctl", event::MouseDownLeft, 10, 10));
            b->handleComponentEvent(to("Ctl", event::MouseUpLeft, 10, 10));
            values.push_back(b->getValue());
        }
        EXPECT_EQ(values, c.values) << c.max << " " << c.step;
    }

    // A press sends nothing; the release announces the change, no UpUI.
    RCPtr<vcButton> b = named(new vcButton(true, 0, 3, 0, 1), 500.0f, 500.0f);
    b->handleComponentEvent(to("Ctl", event::MouseDownLeft, 10, 10));
    EXPECT_EQ(sent.types(), Names{});
    // Released over another component, it still advances.
    b->handleComponentEvent(event::Event(event::MouseUpLeftNotify, "", "", 0, 0, 0, 0, 0.0f, "Other"));
    EXPECT_FLOAT_EQ(b->getValue(), 1.0f);
    EXPECT_EQ(sent.types(), (Names{"MajorChange!", "VCMajorChangeUI"}));
    EXPECT_FALSE(b->isPressed());
}

TEST_F(ValueWidgetTest, StateButtonTexturesAndDrawing)
{
    RCPtr<vcButton> b = named(new vcButton(true, 0, 2, 0, 1), 500.0f, 300.0f);
    gl.clear();
    b->draw();
    EXPECT_EQ(beginsOf(GL_QUADS), 0) << "no texture for state 0";

    LogCapture log;
    b->setStateTexture(0, "txbs_button_off.tga");
    // State 7 lies outside 0..2; the call logs it yet stores a texture. The state 0 texture then
    // gives one quad with these texture coordinates.
    b->setStateTexture(7, "txbs_button_on.tga");
    EXPECT_TRUE(log.contains("vcButton::setStateTexture(Ctl): state 7")) << log.text();
    EXPECT_NE(b->stateTexture(7), nullptr);
    gl.clear();
    b->draw();
    EXPECT_EQ(beginsOf(GL_QUADS), 1);
    EXPECT_EQ(argsOf("glTexCoord2f"), (Names{"0, 1", "0, 0", "1, 0", "1, 1"}));
}

TEST_F(ValueWidgetTest, AngleDialPressesAndDrags)
{
    float x = 0.0f;
    float z = 0.0f;
    RCPtr<vcAngle> full = named(new vcAngle(true, 0.0f, 359.0f, 0.0f, 10.0f, 1.0f), 1000.0f, 1000.0f);
    RCPtr<vcAngle> quarter = named(new vcAngle(true, 0.0f, 90.0f, 45.0f, 10.0f, 1.0f), 1000.0f, 1000.0f);
    EXPECT_TRUE(full->getWrap());
    EXPECT_FALSE(quarter->getWrap());
    // (900, 500) is the ring direction at 270 degrees, which the full dial takes; the quarter
    // dial, limited to 0..90, ends at 0.
    full->dragTo(900.0f, 500.0f);
    quarter->dragTo(900.0f, 500.0f);
    EXPECT_FLOAT_EQ(full->getValue(), 270.0f);
    EXPECT_FLOAT_EQ(quarter->getValue(), 0.0f);
    // Raising the maximum to 359 turns wrapping on, so wrap follows the range, not the constructor
    // flag.
    quarter->setMax(359.0f);
    EXPECT_TRUE(quarter->getWrap());

    struct Press {
        float angle;
        bool grabs;
        float value;
    };
    // From 350, a press at 5.2 degrees lies ahead and steps up by 10, wrapping to 0; at −5 it
    // grabs the notch unchanged; at −30 it lies behind and steps down to 340.
    for (const Press& p : {Press{5.2f, false, 0.0f}, Press{-5.0f, true, 350.0f}, Press{-30.0f, false, 340.0f}}) {
        full->setValue(350.0f);
        sent.take();
        ringPoint(p.angle, x, z);
        EXPECT_TRUE(full->mousePressed(true, x, z));
        EXPECT_EQ(full->isDragging(), p.grabs) << p.angle;
        EXPECT_FLOAT_EQ(full->getValue(), p.value) << p.angle;
        EXPECT_TRUE(full->isPressed());
        for (const std::string& type : sent.types())
            EXPECT_NE(type, "DownUI");
        full->mouseReleased(true);
    }

    // Inside the inner 60 % or outside the ring only the pressed flag is set.
    for (float pointZ : {400.0f, -100.0f}) {
        full->setValue(100.0f);
        full->mousePressed(true, 500.0f, pointZ);
        EXPECT_FLOAT_EQ(full->getValue(), 100.0f);
        EXPECT_FALSE(full->isDragging());
        EXPECT_TRUE(full->isPressed());
        full->mouseReleased(true);
    }
}

TEST_F(ValueWidgetTest, AngularRangeStepsAtReleaseUnlessDragged)
{
    float x = 0.0f;
    float z = 0.0f;
    // 60 degrees lies outside the sector of value 90, which spans 45 either side of 0, so the
    // press only marks a step pending; the release widens by the big step to 100.
    ringPoint(60.0f, x, z);
    RCPtr<vcRange> r = named(new vcRange(0.0f, 360.0f, 90.0f, 10.0f, 1.0f), 1000.0f, 1000.0f);
    EXPECT_TRUE(r->mousePressed(true, x, z));
    EXPECT_TRUE(r->isStepPending());
    EXPECT_FLOAT_EQ(r->getValue(), 90.0f);
    r->mouseReleased(true);
    EXPECT_FLOAT_EQ(r->getValue(), 100.0f);

    r->setValue(90.0f);
    r->mousePressed(true, x, z);
    // A drag start while a step is pending is taken and cancels the step; dragging to the 60
    // degree point sets the half-width to 60, so the value becomes 120.
    EXPECT_TRUE(r->handleComponentEvent(to("Ctl", event::MouseDragLeftStart)));
    EXPECT_TRUE(r->isDragging());
    r->dragTo(x, z);
    r->mouseReleased(true);
    EXPECT_NEAR(r->getValue(), 120.0f, 1e-3);
    EXPECT_FALSE(r->isStepPending());

    // Inside the sector a press narrows.
    ringPoint(-20.0f, x, z);
    r->mousePressed(false, x, z);
    r->mouseReleased(false);
    EXPECT_NEAR(r->getValue(), 119.0f, 1e-3);

    // Without a pending step a drag start is not taken.
    EXPECT_FALSE(r->handleComponentEvent(to("Ctl", event::MouseDragLeftStart)));
}

TEST_F(ValueWidgetTest, RangeSectorsCoverTheirShareOfASquareBox)
{
    struct Case {
        float value;
        std::size_t triangles;
        float share;
    };
    for (const Case& c : {Case{0, 2, 0.0f}, Case{90, 2, 0.25f}, Case{180, 4, 0.5f}, Case{270, 4, 0.75f},
                          Case{360, 6, 1.0f}}) {
        // Each triangle is six floats, three x and z pairs; half the absolute cross product gives
        // its area, and the sum over the 1000 × 1000 box is the share. Half-angle 45 covers a
        // quarter, 180 the whole box.
        const std::vector<float> corners = vcRange::sectorTriangles(c.value / 2.0f, 1000.0f, 1000.0f);
        ASSERT_EQ(corners.size(), c.triangles * 6) << c.value;
        double area = 0.0;
        for (std::size_t i = 0; i < corners.size(); i += 6)
            area += std::fabs((corners[i + 2] - corners[i]) * (corners[i + 5] - corners[i + 1]) -
                              (corners[i + 4] - corners[i]) * (corners[i + 3] - corners[i + 1])) /
                    2.0;
        EXPECT_NEAR(area / 1.0e6, c.share, 1e-4) << c.value;
    }
    EXPECT_TRUE(vcRange::sectorTriangles(181.0f, 1000.0f, 1000.0f).empty());
}

TEST_F(ValueWidgetTest, ARangeAboveAFullTurnIsLoggedOnceAndDrawsNoSector)
{
    // A value of 380 exceeds a full turn: two draws log once, draw no triangles and leave the
    // value as stored.
    RCPtr<vcRange> r = named(new vcRange(0.0f, 400.0f, 380.0f, 10.0f, 1.0f), 1000.0f, 1000.0f);
    LogCapture log;
    gl.clear();
    r->draw();
    r->draw();
    EXPECT_EQ(beginsOf(GL_TRIANGLES), 0);
    EXPECT_EQ(occurrences(log.text(), "vcRange::drawSector(Ctl)"), 1) << log.text();
    EXPECT_FLOAT_EQ(r->getValue(), 380.0f);

    r->setValue(90.0f);
    gl.clear();
    r->draw();
    EXPECT_EQ(beginsOf(GL_TRIANGLES), 1);
    EXPECT_EQ(argsOf("glHint"), Names{std::to_string(GL_POLYGON_SMOOTH_HINT) + ", " + std::to_string(GL_NICEST)});
}
