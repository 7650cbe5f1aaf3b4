// What the preview and its grid draw, against the recording GL table: the grid's cell
// frames and marks, the chassis' transform, the right-drag rotation that hides the grid and
// snaps back, the dragged component's cursor, and the cell layout of odd attach-point sets.

#include "PreviewTestSupport.h"

#include <algorithm>
#include <map>

#include "LogCapture.h"
#include "attachgrid/APGridList.h"
#include "attachgrid/AttachPointSet.h"
#include "platforms/RecordingGL.h"

using namespace previewtest;

namespace {

std::string colorName(const Color& c)
{
    return std::to_string(c.getRed()) + "," + std::to_string(c.getGreen()) + "," + std::to_string(c.getBlue());
}

class PreviewDrawTest : public PreviewTest {
protected:
    // Draws the preview once; answers its grid's outlines counted by "colour width".
    std::map<std::string, int> drawnSquares()
    {
        gl.clear();
        preview->draw();
        std::map<std::string, int> counts;
        for (const VisibleGrid::Square& s : preview->getGrid().getLastSquares())
            ++counts[colorName(s.color) + " " + std::to_string(static_cast<int>(s.width))];
        return counts;
    }
    // Draws the preview once; answers how many grid frames (blue or cyan) it drew.
    int gridFrames()
    {
        gl.clear();
        preview->draw();
        int n = 0;
        for (const std::string& line : calls("glColor4ub"))
            n += line.rfind("glColor4ub(0, 0, 255", 0) == 0 || line.rfind("glColor4ub(0, 255, 255", 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> calls(const std::string& name)
    {
        std::vector<std::string> kept;
        for (const std::string& line : gl.lines())
            if (line.rfind(name + "(", 0) == 0)
                kept.push_back(line);
        return kept;
    }

    RecordingGL gl;
};

} // namespace

TEST_F(PreviewDrawTest, CellFramesShowGridsSelectionOccupationAndMasks)
{
    // Two grids of 24 and 6 cells, all free; the hover grid is drawn last in cyan.
    EXPECT_EQ(drawnSquares(), (std::map<std::string, int>{{"0,0,255 8", 30}}));
    mouseAt(MV, 0.25f, 0.0f);
    EXPECT_EQ(drawnSquares(), (std::map<std::string, int>{{"0,0,255 8", 24}, {"0,255,255 8", 6}}));
    EXPECT_EQ(preview->getGrid().getLastSquares().back().color.getGreen(), 255);

    // A placed engine selected: its two cells white; unselected: thick frames.
    dragBrickTo(0.0f, 0.0f);
    // While the drag hovers, the footprint's cells carry a yellow inner mark.
    EXPECT_EQ(drawnSquares()["255,255,0 8"], 2);
    mouseAt(UL, 0.0f, 0.0f);
    EXPECT_EQ(drawnSquares(), (std::map<std::string, int>{{"0,0,255 8", 28}, {"255,255,255 8", 2}}));
    state->clearGridSelection();
    EXPECT_EQ(drawnSquares(), (std::map<std::string, int>{{"0,0,255 8", 28}, {"0,0,255 12", 2}}));
    // A footprint over occupied cells: red inner marks there.
    dragBrickTo(0.0f, 0.0f);
    EXPECT_EQ(drawnSquares()["255,0,0 8"], 2);

    // The inner mark is inset by 0.12 of a cell on every side.
    const auto& squares = preview->getGrid().getLastSquares();
    const auto inner = std::find_if(squares.begin(), squares.end(), [](const auto& s) { return s.color.getRed() == 255; });
    ASSERT_NE(inner, squares.end());
    EXPECT_FLOAT_EQ(inner->halfWidth, 100.0f - 24.0f);
}

TEST_F(PreviewDrawTest, TheFadeScalesEveryFrameAndHiddenGridsStillHandleEvents)
{
    preview->setAlpha(0.5f);
    drawnSquares();
    EXPECT_EQ(preview->getGrid().getLastSquares().front().color.getAlpha(), 127);

    preview->setShowGrid(false);
    EXPECT_EQ(gridFrames(), 0);
    mouseAt(MV, 0.25f, 0.0f);
    EXPECT_EQ(preview->getGrid().getHoverGrid(), 1);
}

TEST_F(PreviewDrawTest, TheChassisIsDrawnFromAboveWithItsDepthSqueezed)
{
    gl.clear();
    preview->setScale(0.5f);
    preview->setOffset(0.25f, -0.5f);
    preview->draw();
    // Depth: 1200 / (4 x the chassis' half length 0.4); then the grid scale times the
    // preview's, model x up the console, and the offset.
    const std::vector<std::string> scales = calls("glScalef");
    ASSERT_GE(scales.size(), 2u);
    EXPECT_EQ(scales[0], "glScalef(1, 750, 1)");
    EXPECT_EQ(scales[1], "glScalef(2000, 1, 2000)");
    const std::vector<std::string> rotations = calls("glRotatef");
    ASSERT_GE(rotations.size(), 2u);
    EXPECT_EQ(rotations[0], "glRotatef(-90, 1, 0, 0)");
    EXPECT_EQ(rotations[1], "glRotatef(90, 0, 0, 1)");
    EXPECT_EQ(calls("glTranslatef").front(), "glTranslatef(-0.25, 0.5, 0)");

    // Without a design nothing is drawn.
    links.state = nullptr;
    gl.clear();
    preview->draw();
    EXPECT_EQ(calls("glScalef"), std::vector<std::string>{});
    EXPECT_EQ(calls("glDrawArrays"), std::vector<std::string>{});
}

TEST_F(PreviewDrawTest, PlacedComponentsAreDrawnAtTheirPlaceHeightAndFacing)
{
    PhysicalProxy engine = engineProxy();
    engine.setFacing('e');
    ASSERT_TRUE(state->addGridComponent(0.0f, 0.0f, engine));
    gl.clear();
    preview->draw();
    const std::vector<std::string> translations = calls("glTranslatef");
    bool found = false;
    char text[96];
    std::snprintf(text, sizeof text, "glTranslatef(%g, %g, %g)", static_cast<double>(engine.getX()),
                  static_cast<double>(engine.getY()), static_cast<double>(engine.getHeight()));
    for (const std::string& t : translations)
        found = found || t == text;
    EXPECT_TRUE(found) << text;
    EXPECT_EQ(calls("glRotatef").back(), "glRotatef(270, 0, 0, 1)");
}

TEST_F(PreviewDrawTest, ARightDragTiltsTheViewHidesTheGridAndSnapsBack)
{
    // Over the chassis' body, off the grids: the preview's own name.
    const auto [x, y] = pixelOf(-0.3f, 0.2f);
    EXPECT_EQ(tree->componentNamesAt(x * 10.0f, y * 10.0f), "VehiclePreview");
    std::vector<std::string> seen = mouse(DR, x, y);
    seen = mouse(MV, x + 10, y);
    EXPECT_TRUE(preview->isRotating());
    EXPECT_EQ(only(seen, "VehiclePreviewRotationStartUI").size(), 1u);
    seen = mouse(MV, x + 30, y - 20);
    // Rotation gathers the movement in console units, from the move and from the drag's
    // query alike; the pointer goes back to the start.
    EXPECT_FLOAT_EQ(preview->getRotationX(), 600.0f);
    EXPECT_FLOAT_EQ(preview->getRotationY(), -400.0f);
    EXPECT_EQ(Mouse::getInstance()->getRawX(), x);
    EXPECT_EQ(Mouse::getInstance()->getRawY(), y);
    // While it turns the grid is hidden and the chassis tilted about its middle height.
    EXPECT_EQ(gridFrames(), 0);
    const std::size_t tilted = calls("glMultMatrixf").size();

    seen = mouse(UR, x, y);
    EXPECT_FALSE(preview->isRotating());
    EXPECT_EQ(only(seen, "VehiclePreviewRotationEndUI").size(), 1u);
    EXPECT_EQ(drawnSquares(), (std::map<std::string, int>{{"0,0,255 8", 30}}));
    EXPECT_EQ(calls("glMultMatrixf").size() + 1, tilted); // no tilt
}

TEST_F(PreviewDrawTest, HelpToggleEndsARotation)
{
    const auto [x, y] = pixelOf(-0.3f, 0.2f);
    mouse(DR, x, y);
    mouse(MV, x + 10, y);
    ASSERT_TRUE(preview->isRotating());
    event::EventQueue::post(event::Event(event::HelpToggle));
    EXPECT_EQ(only(drain(), "VehiclePreviewRotationEndUI").size(), 1u);
    EXPECT_FALSE(preview->isRotating());
}

TEST_F(PreviewDrawTest, HitsAndNamesGoToTheGridThroughThePreview)
{
    const struct {
        float gx, gy;
        const char* name;
    } cases[] = {
        {-0.3f, 0.2f, "VehiclePreview"}, // the body
        {0.0f, 0.0f, "VehiclePreview"},  // the body wins over a cell under it
        {0.5f, 0.0f, ""},                // beyond the chassis
    };
    for (const auto& c : cases) {
        const auto [x, y] = pixelOf(c.gx, c.gy);
        EXPECT_EQ(tree->componentNamesAt(x * 10.0f, y * 10.0f), c.name) << c.gx << "," << c.gy;
    }
    // Without the body a cell is the grid's.
    state->setChassisModelName("");
    const auto [x, y] = pixelOf(0.0f, 0.0f);
    EXPECT_EQ(tree->componentNamesAt(x * 10.0f, y * 10.0f), "VisibleGrid");
    state->setChassisModelName(CHASSIS_MODEL);
    EXPECT_EQ(preview->getGrid().componentNameAt(x * 10.0f, y * 10.0f), "VisibleGrid");
    EXPECT_EQ(preview->getGrid().componentNameAt(x * 10.0f + 2000.0f, y * 10.0f), "");
    EXPECT_EQ(tree->componentWithName("visibleGRID"), preview.get());
    // A counted pointer to the grid (a drag cursor's) leaves it alive when dropped.
    { RCPtr<ConsoleComponent> held(&preview->getGrid()); }
    EXPECT_EQ(preview->getGrid().getName(), "VisibleGrid");
    EXPECT_EQ(tree->componentWithName("VehiclePreview"), preview.get());
}

TEST_F(PreviewDrawTest, AFrameDrawsNoMoreCellsThanTheBound)
{
    // A state file's set of 1000 x 1000 cells.
    Zumbrelo::List record;
    record.addFloat("xWidth", 50.0f);
    record.addFloat("yWidth", 50.0f);
    record.addInt("xUnits", 1000);
    record.addInt("yUnits", 1000);
    APGridList grids;
    grids.addAttachPointSet(AttachPointSet(record));
    state->setGridList(grids);
    LogCapture log;
    for (int frame = 0; frame < 2; ++frame) {
        gl.clear();
        preview->draw();
        EXPECT_EQ(preview->getGrid().getLastSquares().size(), static_cast<size_t>(VisibleGrid::MAX_DRAWN_CELLS));
    }
    const std::string line = "VisibleGrid: the grids hold more than 65536 cells; the rest are not drawn.\n";
    EXPECT_NE(log.text().find(line), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find(line), log.text().rfind(line)) << "logged once";
}

TEST_F(PreviewDrawTest, OddSetsAreDrawnOverTheirOwnCells)
{
    VisibleGrid& grid = preview->getGrid();
    const AttachPointSet set(0.15f, 0.05f, math::Point()); // 3 x 1
    ASSERT_EQ(set.getXUnits(), 3);
    const math::Point centre(0.0f, 0.0f, 0.0f);
    const struct {
        int32_t row, column;
        char facing;
        float x, z;
    } cases[] = {
        {0, 0, 'n', -100.0f, -100.0f}, {1, 0, 'n', -100.0f, 100.0f}, {2, 0, 'n', -100.0f, 300.0f},
        {2, 0, 's', -100.0f, 300.0f},  {0, 0, 'e', -300.0f, 100.0f}, {2, 0, 'w', 100.0f, 100.0f},
    };
    for (const auto& c : cases) {
        const math::Point corner = grid.getUpperLeft(c.row, c.column, centre, set, c.facing);
        EXPECT_FLOAT_EQ(corner.x, c.x) << c.row << c.facing;
        EXPECT_FLOAT_EQ(corner.z, c.z) << c.row << c.facing;
    }
    // The three drawn cells are centred on the set: -200, 0 and 200 about its centre.
    for (int32_t row = 0; row < 3; ++row) {
        const math::Point corner = grid.getUpperLeft(row, 0, centre, set, 'n');
        EXPECT_FLOAT_EQ(corner.z - 100.0f, -200.0f + 200.0f * static_cast<float>(row));
    }
    LogCapture log;
    grid.getUpperLeft(0, 0, centre, set, 'x');
    EXPECT_TRUE(log.contains("VisibleGrid::getUpperLeft: Facing enum not found."));

    // Grid points and console offsets: forward is up the console, left is left.
    const VisibleGrid::GridPoint p = grid.consoleToGrid(-400.0f, -800.0f);
    EXPECT_FLOAT_EQ(p.x, 0.2f);
    EXPECT_FLOAT_EQ(p.y, 0.1f);
    const math::Point back = grid.gridToConsole(p.x, p.y);
    EXPECT_FLOAT_EQ(back.x, -400.0f);
    EXPECT_FLOAT_EQ(back.z, -800.0f);
}

TEST_F(PreviewDrawTest, TheDragCursorDrawsTheComponentOverEverythingWithItsFacingLine)
{
    PhysicalProxy engine = engineProxy();
    const struct {
        char facing;
        float rotation;
    } cases[] = {{'n', 0.0f}, {'w', 90.0f}, {'s', 180.0f}, {'e', 270.0f}};
    for (const auto& c : cases) {
        engine.setFacing(c.facing);
        gl.clear();
        preview->getGrid().drawComponentAt(math::Point(1000.0f, 0.0f, 2000.0f), engine);
        EXPECT_EQ(calls("glTranslatef").front(), "glTranslatef(1000, 2, 2000)");
        EXPECT_EQ(calls("glScalef").front(), "glScalef(4000, 1, 4000)");
        EXPECT_EQ(calls("glClear"), (std::vector<std::string>{"glClear(256)"}));
        EXPECT_EQ(calls("glRotatef").size(), c.rotation == 0.0f ? 2u : 3u) << c.facing;
        EXPECT_EQ(calls("glDrawArrays").size(), 1u); // the facing line
    }
    // Without its model only the line is drawn.
    engine.setModelName("previewtest/missing.cob");
    gl.clear();
    preview->getGrid().drawComponentAt(math::Point(1000.0f, 0.0f, 2000.0f), engine);
    EXPECT_EQ(calls("glClear"), std::vector<std::string>{});
    EXPECT_EQ(calls("glDrawArrays").size(), 1u);
}
