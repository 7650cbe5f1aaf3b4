// Labels, fixed texts, test rectangles, ornamentations and tiles: fitting and aligning the
// label's text, its colour codes and dimming, the rectangle's fly-over colours, the
// ornament's texture repeats and hit test, the tile's quad.

#include <sstream>

#include "ControlsTestSupport.h"
#include "consoleui/ConsoleColors.h"
#include "consoleui/ConsoleTile.h"
#include "consoleui/Decorations.h"
#include "consoleui/Label.h"
#include "graphics/TextureManager.h"
#include "LogCapture.h"

using consoletest::ControlsTest;
using consoletest::queuedGlyphs;
using Strings = std::vector<std::string>;

namespace {

// Fixture for labels, texts, rectangles, ornaments and tiles, which are drawn straight through
// drawSelf and read back from the glyph queue or the recorded GL calls.
class LabelTest : public ControlsTest {
protected:
    // Takes ownership of the raw label, places it at (x, z) and gives it a 3000 x 600 box, which
    // also fits its font. Alpha 1 keeps the glyph colours opaque.
    static RCPtr<Label> sized(Label* label, float x = 1000.0f, float z = 500.0f)
    {
        RCPtr<Label> l(label);
        l->setPosition(at(x, z));
        l->setSize(3000.0f, 600.0f);
        l->setAlpha(1.0f);
        return l;
    }
    std::vector<consoletest::QueuedGlyph> drawGlyphs(Label& l)
    {
        // Flushing first leaves only this draw's glyphs in the queue.
        Alphabet::getInstance().flush();
        l.drawSelf();
        return queuedGlyphs(l.getFontSize());
    }
    static std::string num(float v)
    {
        std::ostringstream out;
        out << v;
        return out.str();
    }
};

} // namespace

TEST_F(LabelTest, ADefaultLabelShowsAQuestionMarkCentred)
{
    RCPtr<Label> l = sized(new Label());
    EXPECT_EQ(l->getText(), "?");
    const int font = l->getFontSize();
    const auto glyphs = drawGlyphs(*l);
    ASSERT_EQ(glyphs.size(), 1u);
    const float w = Alphabet::textWidthConsole(1, font);
    const float h = Alphabet::charHeightConsole(font);
    // Centring places the text at 1000 + (3000 - w) / 2 console units and divides by ten for
    // pixels; with w = 200 that gives 2400, so pixel 240.
    EXPECT_EQ(glyphs[0].x, static_cast<int>((1000.0f + (3000.0f - w) / 2.0f) / 10.0f));
    EXPECT_EQ(glyphs[0].y, static_cast<int>((500.0f + (600.0f - h) / 2.0f) / 10.0f));
    EXPECT_EQ(glyphs[0].color, Color(0, 0, 0));
}

TEST_F(LabelTest, AlignsByItsBits)
{
    struct Case {
        int alignment;
        bool right, bottom;
    };
    // Alignment bit 2 aligns right and bit 8 aligns bottom, so 10 does both. The right edge is
    // 1000 + 3000 = 4000 and the bottom edge is 500 + 600 = 1100.
    for (const Case& k : {Case{0, false, false}, Case{2, true, false}, Case{8, false, true}, Case{10, true, true}}) {
        RCPtr<Label> l = sized(new Label("ab", k.alignment, Color(1, 2, 3)));
        const int font = l->getFontSize();
        const auto glyphs = drawGlyphs(*l);
        ASSERT_EQ(glyphs.size(), 2u);
        const float x = k.right ? 4000.0f - Alphabet::textWidthConsole(2, font) : 1000.0f;
        const float z = k.bottom ? 1100.0f - Alphabet::charHeightConsole(font) : 500.0f;
        EXPECT_EQ(glyphs[0].x, static_cast<int>(x / 10.0f)) << k.alignment;
        EXPECT_EQ(glyphs[0].y, static_cast<int>(z / 10.0f)) << k.alignment;
    }
}

TEST_F(LabelTest, TheFontIsFittedOnlyAtSetSize)
{
    RCPtr<Label> l(new Label("ab", 0, Color(1, 2, 3)));
    l->setSize(3000.0f, 600.0f);
    const Alphabet::FONTSIZE fitted = l->getFontSize();
    EXPECT_EQ(fitted, Alphabet::getFontToFitConsole(3000, 600, 2, 1));
    const std::string longer(40, 'x');
    // This guard makes sure the two fits differ, so the next checks can tell whether setText
    // refitted the font.
    ASSERT_NE(Alphabet::getFontToFitConsole(3000, 600, 40, 1), fitted);
    l->setText(longer);
    EXPECT_EQ(l->getText(), longer);
    // setText keeps the font fitted for the old text; only the next setSize fits it to the longer
    // text.
    EXPECT_EQ(l->getFontSize(), fitted);
    l->setSize(3000.0f, 600.0f);
    EXPECT_EQ(l->getFontSize(), Alphabet::getFontToFitConsole(3000, 600, 40, 1));
}

TEST_F(LabelTest, ColourCodesArePaddedWithTheLastCode)
{
    RCPtr<Label> l = sized(new Label("abc", 0, Color(200, 100, 40)));
    // Two codes for three characters: the last code, 15, is repeated for the third character.
    l->setColoredText("abc", std::string{13, 15});
    EXPECT_TRUE(l->isColored());
    EXPECT_EQ(l->getColorCodes(), (std::string{13, 15, 15}));
    const auto& palette = ConsoleColors::getInstance().getPalette();
    auto glyphs = drawGlyphs(*l);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[1].color, palette[15]);
    EXPECT_EQ(glyphs[2].color, palette[15]);
    // Undimmed while disabled.
    l->setEnabled(false);
    // A coloured label keeps its palette colours while disabled.
    EXPECT_EQ(drawGlyphs(*l)[0].color, palette[13]);

    // A longer text in coloured mode is padded too; without any code the pad is green.
    l->setText("abcde");
    EXPECT_EQ(l->getColorCodes(), (std::string{13, 15, 15, 15, 15}));
    RCPtr<Label> bare(new Label("xy", 0, Color(1, 1, 1)));
    bare->padColorCodes();
    // With no codes at all, each character is padded with code 13.
    EXPECT_EQ(bare->getColorCodes(), (std::string{13, 13}));
    // setColor leaves coloured mode.
    bare->setColor(Color(9, 9, 9));
    EXPECT_FALSE(bare->isColored());
}

TEST_F(LabelTest, ADisabledLabelIsDimmedAndBordersFollowTheSwitch)
{
    RCPtr<Label> l = sized(new Label("abc", 0, Color(200, 100, 40)));
    l->setEnabled(false);
    // Disabling divides each channel by four: 200, 100, 40 become 50, 25, 10.
    EXPECT_EQ(drawGlyphs(*l)[0].color, Color(50, 25, 10));
    l->setEnabled(true);
    l->setAlpha(0.5f);
    // Alpha 0.5 gives 127, which is 0.5 x 255 = 127.5 truncated.
    EXPECT_EQ(drawGlyphs(*l)[0].color, Color(200, 100, 40, 127));

    gl.clear();
    l->drawSelf();
    EXPECT_EQ(gl.count("glBegin"), 0);
    GameVariables::setBool("drawButtonBorders", true);
    l->drawSelf();
    // The flag is reset at once so that later tests do not draw borders.
    GameVariables::setBool("drawButtonBorders", false);
    EXPECT_GT(gl.count("glDrawArrays") + gl.count("glBegin"), 0);
    // Labels never consume a click.
    EXPECT_FALSE(l->handleComponentEvent(to("", event::MouseDownLeft)));
}

TEST_F(LabelTest, DumbTextIsGreenLargeAndFramedInRed)
{
    RCPtr<DumbText> t(new DumbText("hi"));
    EXPECT_EQ(t->getAlpha(), 1.0f);
    t->setPosition(at(100.0f, 200.0f));
    t->setSize(1000.0f, 500.0f);
    Alphabet::getInstance().flush();
    gl.clear();
    t->drawSelf();
    const auto glyphs = queuedGlyphs(Alphabet::Large);
    ASSERT_EQ(glyphs.size(), 2u);
    // Position 100, 200 in console units is pixel 10, 20.
    EXPECT_EQ(glyphs[0].x, 10);
    EXPECT_EQ(glyphs[0].y, 20);
    EXPECT_EQ(glyphs[0].color, Color(0, 255, 0));
    EXPECT_FALSE(t->handleComponentEvent(to("", event::MouseDownLeft)));
}

TEST_F(LabelTest, ATestRectangleLightsUpUnderTheMouse)
{
    RCPtr<TestRectangle> r(new TestRectangle());
    r->setName("Rect");
    r->setSize(200.0f, 100.0f);
    gl.clear();
    r->drawSelf();
    EXPECT_EQ(argsOf("glColor4f"), (Strings{"0, 1, 0, 1"}));
    // The outline goes round the 200 x 100 box and back again, giving eight vertices.
    EXPECT_EQ(argsOf("glVertex3f"), (Strings{"0, 0, 0", "200, 0, 0", "200, 0, 100", "0, 0, 100", "0, 0, 100",
                                             "200, 0, 100", "200, 0, 0", "0, 0, 0"}));

    EXPECT_FALSE(r->handleComponentEvent(to("Other", event::MouseMoveFlyover)));
    EXPECT_EQ(r->getBlue(), 0.0f);
    // The target name is matched without regard to case, so "rect" hits "Rect" while "Other" is
    // refused.
    EXPECT_TRUE(r->handleComponentEvent(to("rect", event::MouseMoveFlyover)));
    EXPECT_EQ(r->getBlue(), 1.0f);
    EXPECT_EQ(r->getGreen(), 1.0f);
    // A click is not consumed; only flyover and flyoff change the colour.
    EXPECT_FALSE(r->handleComponentEvent(to("Rect", event::MouseDownLeft)));
    EXPECT_TRUE(r->handleComponentEvent(to("Rect", event::MouseMoveFlyoff)));
    EXPECT_EQ(r->getBlue(), 0.0f);
}

TEST_F(LabelTest, OrnamentRectanglesRepeatTheirTexturePerThousandUnits)
{
    const int index = TextureManager::loadTexture("textures/txbs_outline.tga");
    graphics::Texture* texture = TextureManager::getTexture(index);
    ASSERT_NE(texture, nullptr);
    struct Case {
        float scaleX, scaleZ;
        const char* corner; // texture coordinates of (x1, z1)
    };
    // Texture coordinates at the far corner are the size in thousands times the scale. For 2000 x
    // 500, scales 1 and 0.5 give 2 and 0.25. A scale of 0 or 0.00005 maps the texture once across
    // that side, and a negative scale keeps its sign (-0.5).
    const Case cases[] = {{0.5f, 2.0f, "1, 1"}, {0.0f, 0.0f, "1, 1"}, {1.0f, 0.5f, "2, 0.25"},
                          {0.00005f, -1.0f, "1, -0.5"}};
    for (const Case& k : cases) {
        RCPtr<Ornamentation> o(new Ornamentation());
        o->setAlpha(1.0f);
        o->addRect(0.0f, 0.0f, 2000.0f, 500.0f, Color(1, 2, 3, 200), texture, k.scaleX, k.scaleZ);
        gl.clear();
        o->drawSelf();
        const Strings tex = argsOf("glTexCoord2f");
        ASSERT_EQ(tex.size(), 4u);
        EXPECT_EQ(tex[0], "0, 0");
        EXPECT_EQ(tex[2], k.corner) << k.scaleX;
        EXPECT_EQ(argsOf("glVertex3f"), (Strings{"0, 0, 0", "0, 0, 500", "2000, 0, 500", "2000, 0, 0"}));
        // At alpha 1 the rectangle's colour bytes reach GL unchanged.
        EXPECT_EQ(argsOf("glColor4ub"), (Strings{"1, 2, 3, 200"}));
    }
}

TEST_F(LabelTest, AnOrnamentDrawsRectanglesThenLinesAndIsNeverHit)
{
    RCPtr<Ornamentation> o(new Ornamentation());
    o->setName("Orn");
    o->setSize(5000.0f, 5000.0f);
    o->setAlpha(0.5f);
    o->addLine(0.0f, 0.0f, 1000.0f, 0.0f, 15.0f, Color(255, 0, 0));
    o->addRect(10.0f, 20.0f, 30.0f, 40.0f, Color(0, 0, 255, 200), nullptr, 1.0f, 1.0f);
    gl.clear();
    o->drawSelf();
    const Strings vertices = argsOf("glVertex3f");
    ASSERT_GE(vertices.size(), 4u);
    // The rectangle's vertices come first even though the line was added before it.
    EXPECT_EQ(vertices[0], "10, 0, 20");
    EXPECT_EQ(vertices[2], "30, 0, 40");
    // The line's strip is its half width (15 units) either side of it.
    ASSERT_EQ(o->getLines().size(), 1u);
    bool sawLine = false;
    // Alpha 0.5 turns the line's 255 alpha into 127; either the byte or the float colour call is
    // accepted.
    for (const std::string& c : argsOf("glColor4ub"))
        sawLine = sawLine || c == "255, 0, 0, 127";
    for (const std::string& c : argsOf("glColor4f"))
        sawLine = sawLine || c.rfind("1, 0, 0,", 0) == 0;
    EXPECT_TRUE(sawLine);
    // An ornament names no component at any point, so clicks pass through it.
    EXPECT_EQ(o->componentNamesAt(100.0f, 100.0f), "");
    EXPECT_FALSE(o->handleComponentEvent(to("Orn", event::MouseDownLeft)));
}

TEST_F(LabelTest, ATileScrollsAlongZAndNeedsATexture)
{
    const int index = TextureManager::loadTexture("textures/txbs_outline.tga");
    ConsoleTile tile(TextureManager::getTexture(index));
    gl.clear();
    tile.draw(Color(4, 5, 6, 7), 300.0f, 200.0f, 0.25f);
    // A scroll of 0.25 shifts the v coordinate, giving 1.25 at the near edge (z 0) and 0.25 at the
    // far edge (z 200).
    EXPECT_EQ(argsOf("glTexCoord2f"), (Strings{"0, 1.25", "0, 0.25", "1, 0.25", "1, 1.25"}));
    EXPECT_EQ(argsOf("glVertex3f"), (Strings{"0, 0, 0", "0, 0, 200", "300, 0, 200", "300, 0, 0"}));

    LogCapture log;
    ConsoleTile empty(nullptr);
    gl.clear();
    // Without a texture nothing is drawn, and the failed check is written to the log.
    empty.draw(Color(1, 1, 1), 10.0f, 10.0f, 0.0f);
    EXPECT_EQ(gl.count("glBegin"), 0);
    EXPECT_NE(log.text().find("texture != NULL"), std::string::npos);
}
