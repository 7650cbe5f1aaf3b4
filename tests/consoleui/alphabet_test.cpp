// Bitmap fonts: metrics, glyph quads, batching, the offset stack and the font fit.

#include <algorithm>
#include <stdexcept>

#include "ConsoleTestSupport.h"
#include "LogCapture.h"
#include "consoleui/ConsoleColors.h"
#include "consoleui/ConsoleComponent.h"
#include "graphics/TextureManager.h"

using consoletest::ConsoleTest;

namespace {

// A component that queues one text at a point of its parent's coordinates.
class TextProbe : public ConsoleComponent {
public:
    RCOBJECT_DELETE_SELF()
    void drawSelf() override
    {
        if (!text.empty())
            Alphabet::getInstance().drawText(text, x, y, Color(8), 1.0f, Alphabet::Small);
        // The inner probe draws inside this probe's draw, after its own text, so the parent's
        // offset still applies when the child queues its glyph. The test's own RCPtr keeps the
        // child alive, because this raw pointer is not an owner.
        if (inner != nullptr)
            inner->draw();
    }
    bool handleComponentEvent(const event::Event&) override { return false; }

    std::string text;
    float x = 0.0f, y = 0.0f;
    ConsoleComponent* inner = nullptr;
};

// Copies count floats starting at from. The caller must keep from + count within v's size.
std::vector<float> slice(const std::vector<float>& v, std::size_t from, std::size_t count)
{
    return std::vector<float>(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + count));
}

} // namespace

TEST_F(ConsoleTest, TextWidthsFollowGlyphWidthAndAdvance)
{
    // A text is one glyph wide plus one advance for each further glyph. Small gives 8 for one
    // glyph and 8 + 6 = 14 for two, and zero glyphs give zero.
    EXPECT_EQ(Alphabet::textWidth(1, Alphabet::Small), 8);
    EXPECT_EQ(Alphabet::textWidth(2, Alphabet::Small), 14);
    EXPECT_EQ(Alphabet::textWidth(10, Alphabet::Large), 93);
    EXPECT_EQ(Alphabet::textWidth(0, Alphabet::Medium), 0);
    // Only three font indices are valid, so 3 and -1 both throw.
    EXPECT_THROW(Alphabet::fontInfo(3), std::range_error);
    EXPECT_THROW(Alphabet::fontInfo(-1), std::range_error);
}

TEST_F(ConsoleTest, FontsAreLoadedClampedAndNearestAndTheDefaultsComeBack)
{
    // The wrap parameter is saved before the reset, so the check below shows that loading the
    // fonts leaves the ideal value as it was.
    const GLint wrap = TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S);
    // The fonts load and upload again, under this test's recording.
    TextureManager::clear();
    Alphabet::reset();
    Alphabet& alphabet = Alphabet::getInstance();
    EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S), wrap);
    alphabet.drawTextAtPixel("A", 0, 0, Color(8), 1.0f, Alphabet::Small);
    // Clearing the recording here keeps only the calls that flush makes.
    gl.clear();
    alphabet.flush();
    // Three fonts bound; their uploads use clamp and nearest.
    EXPECT_GE(gl.count("glBindTexture"), 3);
    bool clamped = false;
    for (const std::string& line : gl.lines())
        clamped = clamped || line == "glTexParameteri(3553, 10242, 10496)";
    EXPECT_TRUE(clamped);
}

TEST_F(ConsoleTest, AGlyphQuadHasPixelCentredCornersAndItsCell)
{
    Alphabet& alphabet = Alphabet::getInstance();
    alphabet.drawTextAtPixel("A", 10, 20, Color(255, 0, 0, 255), 0.5f, Alphabet::Small);
    const Alphabet::Queue& q = alphabet.queue(Alphabet::Small);
    ASSERT_EQ(q.count, 1);
    // The quad is 8 pixels wide and 9 high from (10, 20), and each corner is shifted by 0.375
    // pixel.
    EXPECT_EQ(slice(q.vertices, 0, 8),
              (std::vector<float>{10.375f, 20.375f, 10.375f, 29.375f, 18.375f, 29.375f, 18.375f, 20.375f}));
    // The cell's texture corners: u runs from 0.0078125 to 0.0703125, a width of 0.0625, and v
    // runs down 0.0703125 from 0.9921875.
    EXPECT_EQ(slice(q.texCoords, 0, 8), (std::vector<float>{0.0078125f, 0.9921875f, 0.0078125f, 0.921875f,
                                                            0.0703125f, 0.921875f, 0.0703125f, 0.9921875f}));
    EXPECT_FLOAT_EQ(q.colors[0], 1.0f);
    // A colour alpha of 255 at a draw alpha of 0.5 gives 127.5, which is stored as 127.
    EXPECT_NEAR(q.colors[3], 127.0f / 255.0f, 1e-6);
}

TEST_F(ConsoleTest, TabsLineFeedsAndShadows)
{
    Alphabet& alphabet = Alphabet::getInstance();
    const Alphabet::Queue& q = alphabet.queue(Alphabet::Small);

    // A byte without a glyph takes the space's cell and one advance.
    alphabet.drawTextAtPixel("\tA", 0, 0, Color(8), 1.0f, Alphabet::Small);
    alphabet.drawTextAtPixel(" ", 0, 0, Color(8), 1.0f, Alphabet::Small);
    // Quad 0 is the tab and quad 2 is the space, at eight floats per quad, so floats 0 to 7 and 16
    // to 23 hold their two cells.
    EXPECT_EQ(slice(q.texCoords, 0, 8), slice(q.texCoords, 16, 8));
    // The A, the second quad, starts one Small advance of 6 after the tab.
    EXPECT_FLOAT_EQ(q.vertices[8], 6.375f);
    alphabet.flush();

    alphabet.drawTextAtPixel("AB\nC", 100, 50, Color(8), 1.0f, Alphabet::Small);
    ASSERT_EQ(q.count, 3);
    EXPECT_FLOAT_EQ(q.vertices[0], 100.375f);
    EXPECT_FLOAT_EQ(q.vertices[8], 106.375f);
    // After the line feed, C goes back to the starting x and moves down 9 pixels, one Small row:
    // 50 + 9 + 0.375.
    EXPECT_FLOAT_EQ(q.vertices[16], 100.375f);
    EXPECT_FLOAT_EQ(q.vertices[17], 59.375f);
    alphabet.flush();

    GameVariables::setBool("drawFontBG", true);
    alphabet.drawTextAtPixel("A", 10, 20, Color(8), 1.0f, Alphabet::Small);
    // With drawFontBG on, each glyph queues a backdrop quad before its own.
    ASSERT_EQ(q.count, 2);
    // The backdrop sits one pixel to the right of the glyph's x of 10.
    EXPECT_FLOAT_EQ(q.vertices[0], 11.375f);
    EXPECT_NEAR(q.colors[0], 52.0f / 255.0f, 1e-6);
    EXPECT_NEAR(q.colors[1], 51.0f / 255.0f, 1e-6);
    EXPECT_NEAR(q.colors[2], 97.0f / 255.0f, 1e-6);
    // Float 16 is the first colour float of the second quad, which is the glyph itself, at four
    // floats per corner and four corners per quad.
    EXPECT_FLOAT_EQ(q.colors[16], 1.0f);
    alphabet.flush();
    GameVariables::setBool("drawFontBG", false); // the game's default; later tests draw without it
}

TEST_F(ConsoleTest, AThousandGlyphsGrowTheQueueAndFlushInOneDraw)
{
    Alphabet& alphabet = Alphabet::getInstance();
    alphabet.drawTextAtPixel(std::string(1000, 'x'), 0, 0, Color(8), 1.0f, Alphabet::Medium);
    // The 1000 quads grow the Medium queue to a capacity of 1024.
    EXPECT_EQ(alphabet.queue(Alphabet::Medium).capacity, 1024);
    gl.clear();
    alphabet.flush();
    EXPECT_EQ(gl.count("glDrawArrays"), 1);
    // Mode 7 is GL_QUADS, and 4000 vertices are the 1000 quads at four corners each.
    EXPECT_TRUE(std::find(gl.lines().begin(), gl.lines().end(), "glDrawArrays(7, 0, 4000)") != gl.lines().end());
    // The glyphs are drawn under a 1024 x 768 pixel projection with y pointing down.
    EXPECT_TRUE(std::find(gl.lines().begin(), gl.lines().end(), "glOrtho(0, 1024, 768, 0, -1, 1)") !=
                gl.lines().end());
    EXPECT_EQ(alphabet.queue(Alphabet::Medium).count, 0);
    // Flushing empties the queue but keeps the capacity it grew to.
    EXPECT_EQ(alphabet.queue(Alphabet::Medium).capacity, 1024);
}

TEST_F(ConsoleTest, NestedComponentsOffsetTheirTexts)
{
    RCPtr<TextProbe> outer(new TextProbe);
    RCPtr<TextProbe> inner(new TextProbe);
    outer->setPosition(CoordFrame(100.0f, 0.0f, 50.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    inner->setPosition(CoordFrame(10.0f, 0.0f, 20.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    outer->setAlpha(1.0f);
    inner->setAlpha(1.0f);
    inner->text = "A";
    inner->x = 15.0f;
    inner->y = 25.0f;
    outer->inner = inner.get();
    outer->draw();

    // Console (115, 75) in 1024 x 768 is pixel (14.72, 9.6), truncated.
    const Alphabet::Queue& q = Alphabet::getInstance().queue(Alphabet::Small);
    ASSERT_EQ(q.count, 1);
    EXPECT_FLOAT_EQ(q.vertices[0], 14.375f);
    EXPECT_FLOAT_EQ(q.vertices[1], 9.375f);
    // The offset stack is back at zero once both components have drawn, and every pushed matrix
    // was popped.
    EXPECT_FLOAT_EQ(Alphabet::getInstance().getOffsetX(), 0.0f);
    EXPECT_EQ(gl.count("glPushMatrix"), gl.count("glPopMatrix"));
}

TEST_F(ConsoleTest, ColouredTextUsesThePaletteAndGreenOutsideIt)
{
    Alphabet& alphabet = Alphabet::getInstance();
    const std::vector<Color>& palette = ConsoleColors::getInstance().getPalette();
    alphabet.drawColoredTextAtPixel("abcd", std::string("\x0e\x1d\x28", 3), palette, 1.0f, 0, 0, Alphabet::Small);
    const Alphabet::Queue& q = alphabet.queue(Alphabet::Small);
    ASSERT_EQ(q.count, 4);
    auto colourOf = [&q](int glyph) {
        // A glyph's colour is read from its first corner, the first four of the quad's 16 colour
        // floats.
        return std::vector<float>(q.colors.begin() + glyph * 16, q.colors.begin() + glyph * 16 + 4);
    };
    EXPECT_EQ(colourOf(0), (std::vector<float>{1, 0, 0, 1}));  // 14: red
    EXPECT_EQ(colourOf(1), (std::vector<float>{1, 1, 1, 1}));  // 13 | 16: selected, white
    EXPECT_EQ(colourOf(2), (std::vector<float>{0, 1, 0, 1}));  // 40: past the palette, green
    EXPECT_EQ(colourOf(3), (std::vector<float>{0, 1, 0, 1}));  // no code: green
}

TEST_F(ConsoleTest, TheLargestFittingFontIsChosenAndAMissLogsSuggestions)
{
    // 8000 x 6000 is the whole window: everything fits Large.
    EXPECT_EQ(Alphabet::getFontToFitConsole(8000, 6000, 10, 2), Alphabet::Large);
    // Rows of 12 pixels hold Medium (11) but not Large (15).
    float h = 0.0f, w = 0.0f;
    w = 0.0f, h = 24.0f;
    pixelToConsole(w, h);
    // 24 pixels convert to 187.5 units, which the cast cuts to 187, just under 24 pixels. One more
    // unit brings the box back to two full 12-pixel rows.
    EXPECT_EQ(Alphabet::getFontToFitConsole(8000, static_cast<int>(h) + 1, 10, 2), Alphabet::Medium);

    LogCapture log;
    // A box too small for any font still answers Small, and the log gives the request and a
    // suggestion for each font.
    EXPECT_EQ(Alphabet::getFontToFitConsole(10, 10, 40, 3), Alphabet::Small);
    EXPECT_TRUE(log.contains("Alphabet::getFontToFitConsole: can't put 40x3 chars into 10x10 space"));
    EXPECT_TRUE(log.contains("For Small font, try 0x0 chars, or "));
    EXPECT_TRUE(log.contains("For Large font, try 0x0 chars, or "));

    // A wide, flat box: the suggestions count the columns that fit (8000 units = 1024 pixels).
    LogCapture wide;
    // 170 Small glyphs take 8 + 6 × 169 = 1022 pixels and fit in 1024, while a 171st would make
    // 1028.
    EXPECT_EQ(Alphabet::getFontToFitConsole(8000, 10, 10, 1), Alphabet::Small);
    EXPECT_TRUE(wide.contains("For Small font, try 170x0 chars"));
    EXPECT_TRUE(wide.contains("For Large font, try 113x0 chars"));
}

TEST_F(ConsoleTest, HugeCountsAndBoxesFromScriptsSaturate)
{
    // A width past INT_MAX is held at INT_MAX. For example, 400000000 Small glyphs would need
    // about 2.4 billion pixels.
    EXPECT_EQ(Alphabet::textWidth(std::numeric_limits<int>::max(), Alphabet::Large), std::numeric_limits<int>::max());
    EXPECT_EQ(Alphabet::textWidth(400000000, Alphabet::Small), std::numeric_limits<int>::max());
    LogCapture log;
    const int most = std::numeric_limits<int>::max();
    // The requested box also saturates, and the suggestion gives the whole int range for both
    // sides.
    EXPECT_EQ(Alphabet::getFontToFitConsole(most, 1, most, most), Alphabet::Small);
    EXPECT_TRUE(log.contains("chars, or " + std::to_string(most) + "x" + std::to_string(most) + " box\n")) << log.text();
}

TEST_F(ConsoleTest, TheCursorSitsBeforeItsColumn)
{
    Alphabet& alphabet = Alphabet::getInstance();
    alphabet.drawCursor(0, 0, 0.0f, 0.0f, Color(8), 1.0f, Alphabet::Small);
    const Alphabet::Queue& q = alphabet.queue(Alphabet::Small);
    ASSERT_EQ(q.count, 1);
    // Column 0: a quarter glyph to the left, truncated towards zero: pixel -2.
    EXPECT_FLOAT_EQ(q.vertices[0], -1.625f);
    const std::array<int, 2> bar = alphabet.glyphCell('|');
    // The cursor uses the cell of '|': its glyphCell column times the cell step 0.0703125, plus
    // the same 0.0078125 inset that A has at column 0.
    EXPECT_FLOAT_EQ(q.texCoords[0], static_cast<float>(bar[0]) * 0.0703125f + 0.0078125f);
}
