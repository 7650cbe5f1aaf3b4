// The push button: press, release and click, the disabled button, arrows from the text,
// colours, the pressed shift, the underline and the arrow triangle.

#include "ControlsTestSupport.h"
#include "consoleui/Button.h"
#include "util/GameVariables.h"

using consoletest::ControlsTest;
using consoletest::Names;
using consoletest::queuedGlyphs;

namespace {

// The three colours differ, so each drawn glyph or fill shows which state chose it.
const Color kNormal(10, 20, 30);
const Color kHover(255, 240, 40);
const Color kPressed(192, 128, 0);

class ButtonTest : public ControlsTest {
protected:
    // Events are addressed to "Go", and a click's MajorChange goes to "Menu". The box is 1000 x
    // 400 console units at (500, 600).
    RCPtr<Button> make(const std::string& text, int alignment = 0)
    {
        RCPtr<Button> b(new Button(text, alignment, kNormal, kHover, kPressed));
        b->setName("Go");
        b->setParentName("Menu");
        b->setPosition(at(500.0f, 600.0f));
        b->setSize(1000.0f, 400.0f);
        b->setAlpha(1.0f);
        return b;
    }
    // Draws and answers the first glyph.
    consoletest::QueuedGlyph drawFirstGlyph(Button& b)
    {
        // Flushing first leaves only this draw's glyphs in the queue.
        Alphabet::getInstance().flush();
        b.drawSelf();
        auto glyphs = queuedGlyphs(b.getFontSize());
        EXPECT_FALSE(glyphs.empty());
        // An empty queue gives back a default glyph, so the test fails on the expectation above
        // instead of reading past the end.
        return glyphs.empty() ? consoletest::QueuedGlyph{} : glyphs.front();
    }
    std::vector<std::string> vertices() const { return argsOf("glVertex3f"); }
};

} // namespace

TEST_F(ButtonTest, AClickNeedsTheReleaseOverTheButton)
{
    RCPtr<Button> b = make("Go");
    // This drops what construction sent, so the check below sees only this sequence's events.
    sent.take();
    // Over, press, off, released over another component: no click.
    EXPECT_TRUE(b->handleComponentEvent(to("Go", event::MouseMoveFlyover)));
    EXPECT_TRUE(b->handleComponentEvent(to("Go", event::MouseDownLeft)));
    EXPECT_TRUE(b->handleComponentEvent(to("Go", event::MouseMoveFlyoff)));
    event::Event elsewhere = to("Other", event::MouseUpLeftNotify);
    elsewhere.s = "Other";
    // A release notice naming another component ends the press without a click and is not reported
    // as handled.
    EXPECT_FALSE(b->handleComponentEvent(elsewhere));
    EXPECT_EQ(sent.types(), (Names{"ActivateUI", "DownUI", "DeactivateUI", "UpUI"}));
    EXPECT_FALSE(b->isToggled());
    EXPECT_FALSE(b->isPressed());

    // Over, press, release over it: a click, MajorChange at once to the parent.
    b->handleComponentEvent(to("Go", event::MouseMoveFlyover));
    b->handleComponentEvent(to("Go", event::MouseDownLeft));
    EXPECT_TRUE(b->handleComponentEvent(to("Go", event::MouseUpLeft)));
    const auto events = sent.take();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3].event.type, event::MajorChange);
    EXPECT_TRUE(events[3].atOnce);
    EXPECT_EQ(events[3].event.sender, "Go");
    EXPECT_EQ(events[3].event.target, "Menu");
    // A click flips the toggle, from off before to on after.
    EXPECT_TRUE(b->isToggled());

    // The right button and a release notice naming the button itself do nothing.
    EXPECT_FALSE(b->handleComponentEvent(to("Go", event::MouseDownRight)));
    b->handleComponentEvent(to("Go", event::MouseDownLeft));
    event::Event own = to("", event::MouseUpLeftNotify);
    own.s = "Go";
    // A release notice whose s is the button's own name is ignored, so the press stays on.
    EXPECT_FALSE(b->handleComponentEvent(own));
    EXPECT_TRUE(b->isPressed());
    // While pressed, setToggled and setArrowKind are ignored.
    b->setToggled(false);
    b->setArrowKind(Button::ArrowUp);
    EXPECT_TRUE(b->isToggled());
    EXPECT_EQ(b->getArrowKind(), Button::NoArrow);

    // A forced click needs neither press nor release.
    sent.take();
    // The forced click flips the toggle back off and sends only the MajorChange.
    EXPECT_TRUE(b->handleComponentEvent(to("Go", event::DoForceClick)));
    EXPECT_EQ(sent.types(), (Names{"MajorChange!"}));
    EXPECT_FALSE(b->isToggled());
}

TEST_F(ButtonTest, ADisabledButtonOnlyTakesTheHighlightOff)
{
    RCPtr<Button> b = make("Go");
    event::Event on = to("Go", event::DoSetHighlight);
    on.i = 1;
    // DoSetHighlight with i set to 1 turns the highlight on.
    EXPECT_TRUE(b->handleComponentEvent(on));
    EXPECT_TRUE(b->isHighlighted());
    b->setEnabled(false);
    sent.take();
    EXPECT_FALSE(b->handleComponentEvent(to("Go", event::DoForceClick)));
    EXPECT_FALSE(b->handleComponentEvent(to("Go", event::MouseDownLeft)));
    // While disabled, a forced click, a press and a highlight-on request are all refused and send
    // nothing.
    EXPECT_FALSE(b->handleComponentEvent(on));
    EXPECT_TRUE(sent.take().empty());
    EXPECT_FALSE(b->isToggled());
    // Whatever the target.
    EXPECT_TRUE(b->handleComponentEvent(to("Elsewhere", event::DoSetHighlight)));
    EXPECT_FALSE(b->isHighlighted());
}

TEST_F(ButtonTest, DrawsTextInTheColourOfItsState)
{
    RCPtr<Button> b = make("Go", Button::CenterX | Button::CenterZ);
    const int font = b->getFontSize();
    EXPECT_TRUE(b->hasChosenFont());
    // Centred in the box (console 500..1500 x 600..1000), in pixels.
    const float textW = Alphabet::textWidthConsole(2, font);
    const float fontH = Alphabet::charHeightConsole(font);
    const auto idle = drawFirstGlyph(*b);
    // The text is centred in console units, then divided by 10 units per pixel and truncated. With
    // the box at x 500 and 1000 wide, the text starts at 500 + (1000 - textW) / 2.
    EXPECT_EQ(idle.x, static_cast<int>((500.0f + (1000.0f - textW) / 2.0f) / 10.0f));
    EXPECT_EQ(idle.y, static_cast<int>((600.0f + (400.0f - fontH) / 2.0f) / 10.0f));
    EXPECT_EQ(idle.color, kNormal);

    b->handleComponentEvent(to("Go", event::MouseMoveFlyover));
    EXPECT_EQ(drawFirstGlyph(*b).color, kHover);
    b->handleComponentEvent(to("Go", event::MouseDownLeft));
    const auto pressed = drawFirstGlyph(*b);
    EXPECT_EQ(pressed.color, kPressed);
    // Shifted by -30 units (3 pixels) each way.
    EXPECT_EQ(pressed.x, idle.x - 3);
    EXPECT_EQ(pressed.y, idle.y - 3);
    b->handleComponentEvent(to("Go", event::MouseUpLeft));
    b->handleComponentEvent(to("Go", event::MouseMoveFlyoff));

    // Highlight, disabled and half alpha each override the colour. At alpha 0.5 the normal colour
    // keeps its RGB, and its alpha drops to 127.
    b->setHighlight(true);
    EXPECT_EQ(drawFirstGlyph(*b).color, Color(8));
    b->setHighlight(false);
    b->setEnabled(false);
    EXPECT_EQ(drawFirstGlyph(*b).color, Color(2, 5, 7));
    b->setEnabled(true);
    b->setAlpha(0.5f);
    EXPECT_EQ(drawFirstGlyph(*b).color, Color(10, 20, 30, 127));
}

TEST_F(ButtonTest, UnderlinesTheWordsBeforeTheLastSpace)
{
    struct Case {
        const char* text;
        int underlined;
    };
    // The count of underlined glyphs covers the text before the last space. It covers the whole
    // text when there is no space or the only space is at the start, as in " lead".
    const Case cases[] = {{"Go faster", 2}, {"Faster", 6}, {" lead", 5}, {"a b c", 3}};
    for (const Case& k : cases) {
        RCPtr<Button> b = make(k.text);
        b->setHighlight(true);
        gl.clear();
        b->drawSelf();
        const int font = b->getFontSize();
        const float fontH = Alphabet::charHeightConsole(font);
        const float right = Alphabet::textWidthConsole(k.underlined, font);
        // Filled from the text's left edge, two pixels (20 units) below its glyphs.
        const auto quad = vertices();
        ASSERT_EQ(quad.size(), 4u) << k.text;
        // Formats a float with the default stream output, so the expected strings are built in the
        // same form as the recorded arguments.
        auto str = [](float v) {
            std::ostringstream out;
            out << v;
            return out.str();
        };
        EXPECT_EQ(quad[0], "0, 0, " + str(fontH)) << k.text;
        EXPECT_EQ(quad[2], str(right) + ", 0, " + str(fontH + 20.0f)) << k.text;
    }
}

TEST_F(ButtonTest, ArrowsComeFromExactlyOneLetterAndFitNoFont)
{
    struct Case {
        const char* text;
        int kind;
    };
    const Case cases[] = {{"N", Button::ArrowUp}, {"S", Button::ArrowDown}, {"E", Button::ArrowRight},
                          {"W", Button::ArrowLeft}, {"w", Button::NoArrow}, {"WW", Button::NoArrow}};
    for (const Case& k : cases)
        EXPECT_EQ(make(k.text)->getArrowKind(), k.kind) << k.text;

    // A 400 x 300 box is 40 x 30 pixels: two pixels are 0.05 and 1/15 of it.
    RCPtr<Button> left(new Button("W", 0, kNormal, kHover, kPressed));
    left->setSize(400.0f, 300.0f);
    left->setAlpha(0.5f);
    // An arrow button chooses no font, and the draw below queues no glyphs.
    EXPECT_FALSE(left->hasChosenFont());
    gl.clear();
    left->drawSelf();
    EXPECT_EQ(gl.count("glBegin"), 1);
    // The left triangle is inset 20 units, two pixels, on every side. Its tip is at x 20, halfway
    // down the 300 height, and its base is at x 380 from z 20 to 280.
    EXPECT_EQ(vertices(), (std::vector<std::string>{"20, 0, 150", "380, 0, 20", "380, 0, 280"}));
    EXPECT_EQ(Alphabet::getInstance().queue(Alphabet::Small).count, 0);
    // Half alpha makes the arrow colour's alpha 127.
    EXPECT_EQ(argsOf("glColor4ub"), (std::vector<std::string>{"10, 20, 30, 127"}));

    RCPtr<Button> up(new Button(Button::ArrowUp, kNormal, kHover, kPressed));
    up->setSize(400.0f, 300.0f);
    gl.clear();
    up->drawSelf();
    // The up triangle has its apex in the middle of the top and its base along the bottom, with
    // the same 20-unit inset.
    EXPECT_EQ(vertices(), (std::vector<std::string>{"200, 0, 20", "20, 0, 280", "380, 0, 280"}));

    // Borders on request, in the normal colour.
    GameVariables::setBool("drawButtonBorders", true);
    gl.clear();
    up->drawSelf();
    // The flag is reset before the checks, so a failure does not leave borders on for later tests.
    GameVariables::setBool("drawButtonBorders", false);
    // The border adds a single glDrawArrays call.
    EXPECT_EQ(gl.count("glDrawArrays"), 1);
}

TEST_F(ButtonTest, SizesPastTheIntRangeAreHeldToIt)
{
    // Held to the int range, a huge box fits the largest font; not a number fits none.
    const std::pair<float, Alphabet::FONTSIZE> cases[] = {{1e30f, Alphabet::Large},
                                                          {std::numeric_limits<float>::infinity(), Alphabet::Large},
                                                          {-1e30f, Alphabet::Small},
                                                          {std::numeric_limits<float>::quiet_NaN(), Alphabet::Small}};
    // 1e30 and infinity are held to INT_MAX and fit Large, while -1e30 and NaN give Small.
    for (const auto& [size, font] : cases) {
        RCPtr<Button> b = make("Go");
        b->setSize(size, size);
        EXPECT_EQ(b->getFontSize(), font) << size;
    }
}
