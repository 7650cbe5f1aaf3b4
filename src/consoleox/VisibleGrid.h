#pragma once
// The placement grid of the component screen: draws the attach-point grids of the current
// vehicle's chassis over the vehicle preview and places, picks up, selects and deletes
// physical components on them. It lives inside the VehiclePreview (which hands it its
// events) and works on the current slot's design through PlacementLinks.
//
// Grid-plane coordinates: the chassis lies in its model's x-y plane, x forward; a point at
// console offsets (x, z) from the grid's position is the grid point (-z / scale, -x / scale),
// so the vehicle's forward axis points up the console and its left side to the left.

#include <cstdint>
#include <string>
#include <vector>

#include "consoleui/ConsoleComponent.h"
#include "consoleui/GuiDrawer.h"
#include "util/Color.h"
#include "util/math/Vector.h"

class APGrid;
class AttachPointSet;
class CSSWiringState;
class PhysicalProxy;

class VisibleGrid : public ConsoleComponent {
public:
    struct GridPoint {
        float x = 0.0f;
        float y = 0.0f;
    };
    // One outline of a frame: a cell or a cell's inner mark, in the grid's own coordinates.
    struct Square {
        math::Point centre;
        float halfWidth = 0.0f;
        Color color;
        float width = 0.0f; // the line's half width in console units
    };

    // The most cells a frame draws: the sets' cell counts come from state and model files,
    // and a chassis of the game has a few dozen.
    static constexpr int32_t MAX_DRAWN_CELLS = 65536;

    // scale = 4 x the size argument console units per model unit.
    explicit VisibleGrid(float size);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;
    // The grid's name over a cell of any attach grid of the chassis (parent coordinates).
    std::string componentNameAt(float x, float y) override;

    GridPoint consoleToGrid(float x, float z) const;
    // Console offsets from the grid's position, as (x, z) in the point's x and z.
    math::Point gridToConsole(float gx, float gy) const;
    // Window pixels to a grid point.
    GridPoint pixelToGrid(int32_t x, int32_t y);

    // The upper-left corner (x, z) of cell (row, column) of a set drawn around centre, for a
    // facing; the halves of the set's units are taken in floating point, so an odd set's
    // cells cover the grid's own cells.
    math::Point getUpperLeft(int32_t row, int32_t column, const math::Point& centre, const AttachPointSet& set,
                             char facing) const;
    // The dragged component drawn at console point p (the drag cursor).
    void drawComponentAt(const math::Point& p, const PhysicalProxy& component);

    void onMouseMove(const event::Event& event);
    void updateHoverGrid(const GridPoint& p);
    void selectAt(const GridPoint& p);
    void deleteSelected();

    // The outlines of the last frame drawn, in drawing order.
    const std::vector<Square>& getLastSquares() const { return mSquares; }
    float getScale() const { return mScale; }
    float getCellSize() const { return mCellSize; }
    int32_t getHoverGrid() const { return mHoverGrid; }
    bool isDraggingComponent() const { return mDraggingComponent; }

private:
    void drawGrid(const APGrid& grid, Color color);
    void drawCells(const math::Point& centre, const AttachPointSet& set, Color color, const APGrid& grid);
    void drawCell(const math::Point& centre, Color color, bool selected, bool occupied, bool masked);
    void addSquare(const math::Point& centre, float halfWidth, Color color, float width);
    void drawSquare(const math::Point& centre, float halfWidth, float halfHeight, Color color, float width);

    void pickUp(const event::Event& event);
    void queryDrop(const event::Event& event);
    void complete(const event::Event& event);
    void cancel();
    // The component-added or removed event of a component, dispatched at once.
    void sendComponentEvent(const PhysicalProxy& proxy, bool added);
    void post(int32_t type, const std::string& sender = {}, const std::string& text = {});

    float mScale;
    float mInset;
    float mCellSize;
    bool mDraggingComponent = false;
    int32_t mHoverGrid = -1;
    int32_t mDrawnCells = 0;         // this frame's
    bool mDrawBoundLogged = false;   // MAX_DRAWN_CELLS was reached once
    // Kept between frames, so a frame allocates nothing.
    std::vector<Square> mSquares;
    std::vector<math::Point> mOutline;
    GuiDrawer mDrawer;
};
