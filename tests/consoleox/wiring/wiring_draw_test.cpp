// The wiring panel's drawing against the recording GL table and, once, on Mesa under SDL's
// offscreen driver; the placement of wire tags.
#include "WiringTestSupport.h"

#include <algorithm>
#include <array>

#include "consoleox/LogCompBrick.h"
#include "consoleox/WireTagPlacer.h"
#include "graphics/OffscreenWindow.h"
#include "platforms/RecordingGL.h"

namespace {

using wiringtest::Ref;
using wiringtest::WiringTest;
using Lines = std::vector<std::string>;

// Panel coordinates lie in the x–z plane, so panel y becomes the point's z, as in glVertex3f(500,
// 0, 100) below.
math::Point at(float x, float y) { return math::Point(x, 0.0f, y); }

// The first tag lands mid-wire at (500, 0). A later tag keeps 180 units clear of it along its own
// wire. For (500,-400)–(500,600), length 1000, the old tag sits at t 0.4 and blocks [0.22, 0.58];
// 0.58 is the end nearer 0.5. For (300,0)–(2000,0) the block is about [0.012, 0.224], so 0.5 stays
// free.
TEST(WireTagPlacerTest, TagsKeepApartFromEarlierTags)
{
    struct Case {
        const char* name;
        math::Point start;
        math::Point end;
        float expected;
    };
    // The first wire's tag lies at (500, 0).
    const Case cases[] = {
        {"crossing at 0.4: the nearer end of [0.22, 0.58]", at(500, -400), at(500, 600), 0.58f},
        {"wholly within 180 of the tag", at(450, 0), at(550, 0), 0.5f},
        {"far from the tag", at(0, 1000), at(1000, 1000), 0.5f},
        {"no length (overlapping tiles)", at(500, 0), at(500, 0), 0.5f},
        {"blocked only before the middle", at(300, 0), at(2000, 0), 0.5f},
    };
    for (const Case& c : cases) {
        // A fresh placer per case keeps earlier cases' tags from blocking.
        WireTagPlacer placer;
        LogicalWire first(1, 2, nullptr);
        LogicalWire second(1, 2, nullptr);
        placer.placeTag(first, at(0, 0), at(1000, 0));
        EXPECT_FLOAT_EQ(first.getTagPosition(), 0.5f);
        placer.placeTag(second, c.start, c.end);
        EXPECT_NEAR(second.getTagPosition(), c.expected, 1e-5f) << c.name;
        // The placer records one point per placed tag.
        ASSERT_EQ(placer.placedPoints().size(), 2u);
    }
}

class WiringDrawTest : public WiringTest {
protected:
    void SetUp() override
    {
        WiringTest::SetUp();
        timer = dropLogical("Timer", 0, 0);
        engine = placePhysical("MediumEngine", 1000, 0);
        // Empty texture names make the tiles draw as flat colours, which the glColor4ub checks
        // rely on.
        timer->setTextureName("");
        engine->setTextureName("");
    }
    Lines draw()
    {
        RecordingGL gl;
        // The hook captures nothing, so it records into the static list that clipPlanes() returns.
        gl.table().glClipPlane = [](GLenum plane, const GLdouble* eq) {
            clipPlanes().push_back(std::to_string(plane - GL_CLIP_PLANE0) + ": " + std::to_string(eq[0]) + " " +
                                   std::to_string(eq[1]) + " " + std::to_string(eq[2]) + " " +
                                   std::to_string(eq[3]));
        };
        // The list is static and shared across draws, so it is cleared before each one.
        clipPlanes().clear();
        panel->drawSelf();
        return gl.lines();
    }
    static Lines& clipPlanes()
    {
        static Lines planes;
        return planes;
    }
    static Lines only(const Lines& lines, const std::string& prefix)
    {
        Lines out;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        return out;
    }

    Ref timer;
    Ref engine;
};

TEST_F(WiringDrawTest, ThePanelClipsToItselfAndDrawsFlatTilesWithoutTextures)
{
    const Lines lines = draw();
    // Each plane keeps points where ax+by+cz+d ≥ 0, giving 0 ≤ x ≤ 4000 and 0 ≤ z ≤ 3000: the 4000
    // × 3000 panel in its own coordinates.
    EXPECT_EQ(clipPlanes(), (Lines{"0: 1.000000 0.000000 0.000000 0.000000", "1: -1.000000 0.000000 0.000000 4000.000000",
                                   "2: 0.000000 0.000000 1.000000 0.000000",
                                   "3: 0.000000 0.000000 -1.000000 3000.000000"}));
    // Four enables here match the four disables below, so no clip plane stays on after the panel
    // draws.
    EXPECT_EQ(only(lines, "glEnable(122"), (Lines{"glEnable(12288)", "glEnable(12289)", "glEnable(12290)",
                                                    "glEnable(12291)"}) );
    // One colour per tile, and both tiles are unselected.
    EXPECT_EQ(only(lines, "glColor4ub"), (Lines{"glColor4ub(63, 111, 150, 255)", "glColor4ub(63, 111, 150, 255)"}));
    EXPECT_EQ(only(lines, "glDisable(122"), (Lines{"glDisable(12288)", "glDisable(12289)", "glDisable(12290)",
                                                     "glDisable(12291)"}));
    // The panel transform: centre, 1 / zoom, pan.
    EXPECT_EQ(only(lines, "glScalef"), (Lines{"glScalef(1, 1, 1)"}));

    RecordingGL gl;
    // The colour matches each channel halved and truncated: 63→31, 111→55, 150→75.
    panel->drawTile(*timer, 0, 0, 0, 0, 0.5f, 1.0f);
    EXPECT_EQ(only(gl.lines(), "glColor4ub"), (Lines{"glColor4ub(31, 55, 75, 255)"}));
}

TEST_F(WiringDrawTest, WiresTakeTheirPaletteColourPlusOneAndSkipAMissingEnd)
{
    LogicalWire& wire = design->newWire(timer.id, engine.id, 's');
    wire.setWireColor(15); // entry 16 is none: black
    Lines colours = only(draw(), "glColor4ub");
    // A wire drawn with colour index 15 uses palette entry 16, which is none, so it draws black.
    EXPECT_EQ(colours.front(), "glColor4ub(0, 0, 0, 255)");
    EXPECT_EQ(colours[1], "glColor4ub(0, 0, 0, 255)");       // the tag's outer stroke
    EXPECT_EQ(colours[2], "glColor4ub(200, 200, 200, 255)"); // its inner stroke, grey
    design->getWire(0)->setWireColor(2);
    // The index 2 set on the wire draws with Color(3).
    EXPECT_EQ(only(draw(), "glColor4ub").front(), "glColor4ub(" + std::to_string(Color(3).getRed()) + ", " +
                                                      std::to_string(Color(3).getGreen()) + ", " +
                                                      std::to_string(Color(3).getBlue()) + ", 255)");
    // A wire whose destination went away is neither drawn nor tagged.
    design->getWire(0)->setDestCompID(987654);
    // Only the two tile colours remain, because the wire with a missing end is skipped.
    EXPECT_EQ(only(draw(), "glColor4ub").size(), 2u); // the two tiles
}

TEST_F(WiringDrawTest, ATileDragOverAnotherTileShowsAPendingWireOnlyWithOneSelected)
{
    const Ref other = dropLogical("Timer", 2000, 0);
    other->setTextureName("");
    timer->setSelected(true);
    other->setSelected(true);
    const Lines still = draw();
    aimed(event::MouseDragLeftStart, tile(timer), 100, 100);
    aimed(event::MouseDragLeftQueryDrop, tile(engine), 1100, 100, 0, event::WiringPanelDrag);
    // Drag mode 3 is the tile drag in progress over another tile.
    ASSERT_EQ(panel->getDragMode(), 3);
    EXPECT_EQ(draw(), still); // two selected: no outlines, no pending wire

    other->setSelected(false);
    const Lines oneSelected = draw();
    // One more glDrawArrays call, the pending wire, appears once only one tile is selected.
    EXPECT_EQ(only(oneSelected, "glDrawArrays").size(), only(still, "glDrawArrays").size() + 1);
    // Over empty panel the selected tiles' outlines move with the drag.
    aimed(event::MouseDragLeftQueryDrop, "WiringPanel", 1100, 1000, 0, event::WiringPanelDrag);
    // The extra draw over the empty panel is the outline of the one selected tile.
    EXPECT_EQ(only(draw(), "glDrawArrays").size(), only(still, "glDrawArrays").size() + 1);
}

TEST_F(WiringDrawTest, ALogicalBrickDraggedOverThePanelShowsItsTileCentredOnTheMouse)
{
    LogicalProxy dragged(*dynamic_cast<LogicalProxy*>(timer.get()));
    LogBrickDrawCursorFunctor cursor(dragged);
    RecordingGL gl;
    // Console (3500, 2100) is panel (500, 100), given the panel centre at console (3000, 2000).
    cursor.drawCursor(3000 + 500, 2000 + 100); // console point of panel point (500, 100)
    const Lines lines = gl.lines();
    EXPECT_EQ(only(lines, "glTranslatef"), (Lines{"glTranslatef(1000, 0, 500)", "glTranslatef(2000, 0, 1500)",
                                                  "glTranslatef(0, 0, 0)", "glTranslatef(-125, 0, -125)"}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "glVertex3f(500, 0, 100)"), lines.end());
    // Corners (500, 100) and (750, 350), shifted by -125, span (375,-25)–(625,225), centred on the
    // mouse.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "glVertex3f(750, 0, 350)"), lines.end());
    // Balanced pushes and pops leave the matrix stack as the cursor found it.
    EXPECT_EQ(only(lines, "glPushMatrix").size(), only(lines, "glPopMatrix").size());
}

TEST(WirePulseTest, ThePhaseIsTheNonNegativeRemainder)
{
    // The cases fit a period of 3000: 0−500 gives 2500. INT32_MAX−INT32_MIN = 4294967295 does not
    // fit in int32, and it gives 2295 (4294967295 − 1431655×3000); the negated difference gives
    // 3000−2295 = 705.
    const std::array<std::array<int32_t, 3>, 5> cases = {{
        {0, 500, 2500}, // a wire read from a file with a ctime ahead of the clock
        {3100, 0, 100},
        {399, 0, 399},
        {INT32_MAX, INT32_MIN, 2295},
        {INT32_MIN, INT32_MAX, 705},
    }};
    for (const auto& [now, ctime, phase] : cases)
        EXPECT_EQ(wirePulsePhase(now, ctime), phase) << now << " " << ctime;
}

TEST_F(WiringDrawTest, OnMesaNothingIsDrawnOutsideThePanel)
{
    OffscreenWindow window;
    ASSERT_TRUE(window.open());
    setConsoleDisplay(&window.manager);
    wiringtest::installDesign(design); // the window's settings made a new match maker
    // A tile across the panel's left edge (panel x -2000) and one across its top (-1500).
    timer->setPanelPosition(-2100, -125);
    engine->setPanelPosition(0, -1600);
    GLFunctionTable& gl = glTable();
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    beginConsole2D();
    panel->draw();
    endConsole2D();
    gl.glFinish();
    const int w = window.manager.getWidth(), h = window.manager.getHeight();
    const auto blue = [&](float cx0, float cz0, float cx1, float cz1) {
        // Console units map to pixels across an 8000 × 6000 console.
        const int x0 = static_cast<int>(cx0 * w / 8000.0f), x1 = static_cast<int>(cx1 * w / 8000.0f);
        const int y0 = static_cast<int>(cz0 * h / 6000.0f), y1 = static_cast<int>(cz1 * h / 6000.0f);
        std::vector<GLubyte> pixels(static_cast<std::size_t>((x1 - x0) * (y1 - y0) * 4));
        // glReadPixels counts rows from the bottom, so the top console edge y1 becomes row h − y1.
        gl.glReadPixels(x0, h - y1, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int lit = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            lit += pixels[i + 2] > 100 ? 1 : 0;
        return lit;
    };
    // Panel console rectangle: [1000, 5000] x [500, 3500]; centre (3000, 2000).

    EXPECT_GT(blue(1000, 1900, 1140, 2100), 0);  // the left tile's visible part
    // Clipping must leave nothing left of the panel's edge at console x 1000.
    EXPECT_EQ(blue(700, 1800, 995, 2200), 0);    // left of the panel
    EXPECT_GT(blue(3000, 500, 3250, 640), 0);    // the top tile's visible part
    // Clipping must leave nothing above the panel's top edge at console y 500.
    EXPECT_EQ(blue(2900, 200, 3350, 495), 0);    // above the panel
    // The shared display is restored so later tests don't draw into this window.
    setConsoleDisplay(&display);
}

} // namespace
