// The line drawer's strips and the console palette.

#include <cmath>

#include "ConsoleTestSupport.h"
#include "LogCapture.h"
#include "TextBox/TextBoxPeer.h"
#include "consoleui/ConsoleColors.h"
#include "consoleui/GuiDrawer.h"

using consoletest::ConsoleTest;

namespace {

// Builds points in the x, z plane with y held at 0, the plane the drawer's offsets work in.
std::vector<math::Point> points(std::initializer_list<std::pair<float, float>> xz)
{
    std::vector<math::Point> out;
    for (const auto& p : xz)
        out.emplace_back(p.first, 0.0f, p.second);
    return out;
}

// Vertex i as (x, z).
std::pair<float, float> vertex(const GuiDrawer& d, std::size_t i)
{
    // The vertices are flat x, y, z triples, so vertex i starts at i * 3 and its z is two places
    // on.
    return {d.lastVertices()[i * 3], d.lastVertices()[i * 3 + 2]};
}

} // namespace

TEST_F(ConsoleTest, ARightAngleBendIsMitred)
{
    GuiDrawer drawer;
    // A half-width of 10 gives each point one pair of vertices. The ends are offset straight
    // across (0, ±10 and 100 ± 10), and the right-angle bend is mitred to 90, 10 inside and 110,
    // -10 outside.
    drawer.drawLines(points({{0, 0}, {100, 0}, {100, 100}}), Color(8), false, 10.0f, false, nullptr);
    ASSERT_EQ(drawer.lastVertices().size(), 6u * 3u);
    EXPECT_EQ(vertex(drawer, 0), std::make_pair(0.0f, 10.0f));
    EXPECT_EQ(vertex(drawer, 1), std::make_pair(0.0f, -10.0f));
    EXPECT_EQ(vertex(drawer, 2), std::make_pair(90.0f, 10.0f));
    EXPECT_EQ(vertex(drawer, 3), std::make_pair(110.0f, -10.0f));
    EXPECT_EQ(vertex(drawer, 4), std::make_pair(90.0f, 100.0f));
    EXPECT_EQ(vertex(drawer, 5), std::make_pair(110.0f, 100.0f));

    const auto lines = gl.lines();
    auto has = [&lines](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    // Colour 8 comes out as full white, and one array call draws all 6 vertices.
    EXPECT_TRUE(has("glColor4ub(255, 255, 255, 255)"));
    EXPECT_TRUE(has("glDrawArrays(8, 0, 6)"));
    // Untextured: texturing off for the call and on again after.
    EXPECT_EQ(lines.back(), "glEnable(3553)");
}

TEST_F(ConsoleTest, ClosedLoopsCollinearJointsAndTextureRanges)
{
    GuiDrawer drawer;
    // A closed square of 4 points gives 5 vertex pairs. The fifth pair repeats the first, closing
    // the loop, and its texture coordinates are 0, 0, 0, 1.
    drawer.drawLines(points({{0, 0}, {0, 100}, {100, 100}, {100, 0}}), Color(8), true, 5.0f, false, nullptr);
    ASSERT_EQ(drawer.lastVertices().size(), 10u * 3u);
    EXPECT_EQ(vertex(drawer, 8), vertex(drawer, 0));
    EXPECT_EQ(vertex(drawer, 9), vertex(drawer, 1));
    const std::vector<float>& t = drawer.lastTexCoords();
    EXPECT_EQ(std::vector<float>(t.end() - 4, t.end()), (std::vector<float>{0, 0, 0, 1}));

    // Collinear: the middle pair is the second segment's edge starts.
    drawer.drawLines(points({{0, 0}, {50, 0}, {100, 0}}), Color(8), false, 10.0f, false, nullptr);
    EXPECT_EQ(vertex(drawer, 2), std::make_pair(50.0f, 10.0f));
    EXPECT_EQ(vertex(drawer, 3), std::make_pair(50.0f, -10.0f));

    // The texture range 0.25 to 0.75 is spread over 5 equally spaced points in steps of 0.125.
    // Each point has four values, starting with u and 0 and ending with 1.
    drawer.setTexStart(0.25f);
    drawer.setTexEnd(0.75f);
    drawer.drawLines(points({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}), Color(8), false, 1.0f, true, nullptr);
    const std::vector<float>& u = drawer.lastTexCoords();
    ASSERT_EQ(u.size(), 20u);
    const float expected[] = {0.25f, 0.375f, 0.5f, 0.625f, 0.75f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(u[static_cast<std::size_t>(i) * 4], expected[i]);
        EXPECT_FLOAT_EQ(u[static_cast<std::size_t>(i) * 4 + 1], 0.0f);
        EXPECT_FLOAT_EQ(u[static_cast<std::size_t>(i) * 4 + 3], 1.0f);
    }
}

TEST_F(ConsoleTest, DegenerateLinesLogOrStayFinite)
{
    GuiDrawer drawer;
    {
        LogCapture log;
        // With one point the drawer logs and draws nothing.
        drawer.drawLines(points({{5, 5}}), Color(8), false, 1.0f, false, nullptr);
        EXPECT_TRUE(log.contains("Drawing Lines with GuiDrawer with only 1 points"));
        EXPECT_EQ(gl.count("glDrawArrays"), 0);
    }
    {
        LogCapture log;
        // A loop of two points is logged but still drawn.
        drawer.drawLines(points({{0, 0}, {10, 0}}), Color(8), true, 1.0f, false, nullptr);
        EXPECT_TRUE(log.contains("Drawing Looped Lines with GuiDrawer with only 2 points"));
        EXPECT_EQ(gl.count("glDrawArrays"), 1);
    }
    // A segment of length 0 gets a zero offset, not 0/0.
    drawer.drawLines(points({{3, 4}, {3, 4}, {10, 4}}), Color(8), false, 2.0f, false, nullptr);
    for (float v : drawer.lastVertices())
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(vertex(drawer, 0), std::make_pair(3.0f, 4.0f));
}

TEST_F(ConsoleTest, RectanglesAreQuadsOrCentredOutlines)
{
    GuiDrawer drawer;
    // A filled rectangle is drawn as four single vertices, not through the line-strip arrays.
    drawer.drawRect(0, 0, 100, 50, Color(14), true, 3);
    EXPECT_EQ(gl.count("glVertex3f"), 4);
    EXPECT_EQ(gl.count("glDrawArrays"), 0);

    // Line width 2 in 1024 pixels: one pixel, 7.8125 console units, each side of the edge.
    drawer.drawRect(0, 0, 100, 50, Color(14), false, 2);
    ASSERT_EQ(drawer.lastVertices().size(), 10u * 3u);
    EXPECT_EQ(vertex(drawer, 0), std::make_pair(-7.8125f, -7.8125f));
    EXPECT_EQ(vertex(drawer, 1), std::make_pair(7.8125f, 7.8125f));

    // The cut corners give 8 points, and closing the loop adds a ninth pair: 18 vertices.
    drawer.drawCutCornerRect(0, 0, 100, 50, Color(14), false, 2);
    EXPECT_EQ(drawer.lastVertices().size(), 18u * 3u);
}

TEST(ConsoleColors, PaletteHasThirtyTwoEntriesAndTheSelectionBitIsWired)
{
    // Entries 16 to 31 are all the same white, so setting bit 16 on any text colour draws it as
    // selected.
    const std::vector<Color>& palette = ConsoleColors::getInstance().getPalette();
    ASSERT_EQ(palette.size(), 32u);
    EXPECT_EQ(palette[13], Color(0, 255, 0, 255));
    EXPECT_EQ(palette[0], Color(0, 0, 0, 255));
    EXPECT_EQ(palette[6], Color(192, 64, 0, 255));
    // Green (13) with the selection bit is index 29, which is white.
    EXPECT_EQ(palette[13 | 16], Color(255, 255, 255, 255));
    for (std::size_t i = 16; i < 32; ++i)
        EXPECT_EQ(palette[i], Color(8));
    EXPECT_EQ(TextBoxPeer::getSelectionColorBit(), 16);
    EXPECT_EQ(ConsoleColors::whiteIndex(), 8);
    EXPECT_EQ(ConsoleColors::yellowIndex(), 15);
    EXPECT_EQ(ConsoleColors::greenIndex(), 13);
}
