/*
 * Draws the attach-point grids of the current design's chassis and handles selecting, deleting and
 * dragging physical components on them, always through the CSSWiringState that PlacementLinks
 * reports. Each frame, drawSelf rebuilds a list of outline squares, with the hovered grid last and
 * in its own colour, and then strokes the whole list. A drag runs in order: pickUp removes the
 * component and starts the drag, queryDrop masks its footprint on each move and offers the grid as
 * a target, and then complete or cancel ends it. mDraggingComponent marks the grid that started
 * the drag. Component events are dispatched at once, help selections are queued.
 */
#include "consoleox/VisibleGrid.h"

#include <vector>

#include "attachgrid/APGridList.h"
#include "attachgrid/AttachPointSet.h"
#include "attachgrid/PhysicalProxy.h"
#include "consoleox/PlacementLinks.h"
#include "consoleox/PreviewDrawing.h"
#include "consoleui/DragHelper.h"
#include "consoleui/GuiDrawer.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "graphics/GLStateCache.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "wiring/WiringState.h"
#include "world/StructureBank.h"

namespace {

const Color HOVER_GRID_COLOR(0, 255, 255);
const Color GRID_COLOR(0, 0, 255);

} // namespace

// mInset is declared before mCellSize, so it is initialised first and can only be set here, once
// the cell size exists. With size 1 the scale is 4, and the inset is 12% of a cell.
VisibleGrid::VisibleGrid(float size)
    : mScale(8000.0f / 2000.0f * size), mInset(0.0f), mCellSize(getAttachGridCellSize() * mScale)
{
    mInset = 0.12f * mCellSize;
    setName("VisibleGrid");
}

// With scale 4, console offset (8, -12) gives the grid point (12 / 4, -8 / 4) = (3, -2).
VisibleGrid::GridPoint VisibleGrid::consoleToGrid(float x, float z) const { return {-z / mScale, -x / mScale}; }

// This is the inverse of consoleToGrid: grid point (3, -2) at scale 4 gives x = 8 and z = -12.
math::Point VisibleGrid::gridToConsole(float gx, float gy) const { return math::Point(-gy * mScale, 0.0f, -gx * mScale); }

VisibleGrid::GridPoint VisibleGrid::pixelToGrid(int32_t x, int32_t y)
{
    // The pixel's y stands in for the console z, and both are converted in place to local offsets
    // before the grid mapping.
    float cx = static_cast<float>(x);
    float cz = static_cast<float>(y);
    pixelToLocal(cx, cz);
    return consoleToGrid(cx, cz);
}

std::string VisibleGrid::componentNameAt(float x, float y)
{
    CSSWiringState* state = PlacementLinks::get().currentState();
    if (state == nullptr)
        return std::string();
    // The call converts parent coordinates to local ones in place. When any grid has a cell under
    // the point, the result is this grid's own name, not a component's.
    consoleToLocal(x, y);
    const GridPoint p = consoleToGrid(x, y);
    const APGridList& grids = state->getGridList();
    for (int32_t i = 0; i < grids.getNumGrids(); ++i)
        if (grids.getGrid(i)->cellAt(p.x, p.y) != nullptr)
            return getName();
    return std::string();
}

math::Point VisibleGrid::getUpperLeft(int32_t row, int32_t column, const math::Point& centre,
                                      const AttachPointSet& set, char facing) const
{
    // These are offsets in cells from the set's centre. For a 3 by 2 set, row 0 gives d = -1.5 and
    // column 1 gives c = 0.
    const float d = static_cast<float>(row) - static_cast<float>(set.getXUnits()) / 2.0f;
    const float c = static_cast<float>(column) - static_cast<float>(set.getYUnits()) / 2.0f;
    switch (facing) {
    case 'n':
    // For 'n' and 's', the column runs along x and the row along z, shifted one cell to the cell's
    // upper edge. With d = -1.5, a cell of 4 and centre (0, 0), z = -0.5 * 4 = -2. Both facings of
    // a pair give the same corner.
    case 's': return math::Point(centre.x + c * mCellSize, 0.0f, centre.z + (d + 1.0f) * mCellSize);
    case 'e':
    case 'w': return math::Point(centre.x + d * mCellSize, 0.0f, centre.z - c * mCellSize);
    default:
        ErrorLog::error("VisibleGrid::getUpperLeft: Facing enum not found.\n");
        return centre;
    }
}

// Drawing ---------------------------------------------------------------------------------

void VisibleGrid::drawSelf()
{
    // Clearing the square list and cell count first keeps each frame on its own. A missing state
    // leaves the frame empty.
    mSquares.clear();
    mDrawnCells = 0;
    CSSWiringState* state = PlacementLinks::get().currentState();
    if (state == nullptr)
        return;
    const APGridList& grids = state->getGridList();
    const int32_t count = grids.getNumGrids();
    for (int32_t i = 0; i < count; ++i)
        if (i != mHoverGrid)
            drawGrid(*grids.getGrid(i), GRID_COLOR);
    // mHoverGrid can be -1 or beyond the current grid count, so it is bounds-checked before it
    // indexes the list. Drawn after the others, the hovered grid's outlines end up on top.
    if (mHoverGrid >= 0 && mHoverGrid < count)
        drawGrid(*grids.getGrid(mHoverGrid), HOVER_GRID_COLOR);
    // Every square is collected before any is stroked, so getLastSquares holds exactly this
    // frame's outlines.
    for (const Square& square : mSquares)
        drawSquare(square.centre, square.halfWidth, square.halfWidth, square.color, square.width);
}

void VisibleGrid::drawGrid(const APGrid& grid, Color color)
{
    for (const AttachPointSet& set : grid.getSets()) {
        // Set centres are grid points. Mapped to console offsets, they become the centre the cells
        // are laid out around.
        const math::Point centre = gridToConsole(set.getCenter().x, set.getCenter().y);
        drawCells(centre, set, color, grid);
    }
}

void VisibleGrid::drawCells(const math::Point& centre, const AttachPointSet& set, Color color, const APGrid& grid)
{
    const float half = mCellSize / 2.0f;
    for (int32_t i = 0; i < set.getXUnits(); ++i) {
        for (int32_t j = 0; j < set.getYUnits(); ++j) {
            // The counter runs across every grid and set of the frame. Past MAX_DRAWN_CELLS the
            // current set stops, and each later set stops at its first cell. The bound is logged
            // once per grid object.
            if (mDrawnCells++ >= MAX_DRAWN_CELLS) {
                if (!mDrawBoundLogged)
                    ErrorLog::error("VisibleGrid: the grids hold more than %d cells; the rest are not drawn.\n",
                                    MAX_DRAWN_CELLS);
                mDrawBoundLogged = true;
                return;
            }
            // Cells are always laid out from the 'n' corner. The cell's centre is half a cell on
            // in x and back in z, and it is mapped back to a grid point to ask about selection,
            // occupancy and mask.
            const math::Point corner = getUpperLeft(i, j, centre, set, 'n');
            const math::Point cell(corner.x + half, 0.0f, corner.z - half);
            const GridPoint p = consoleToGrid(cell.x, cell.z);
            drawCell(cell, color, grid.isSelectedAt(p.x, p.y), grid.hasComponentAt(p.x, p.y),
                     grid.isMaskedAt(p.x, p.y));
        }
    }
}

void VisibleGrid::drawCell(const math::Point& centre, Color color, bool selected, bool occupied, bool masked)
{
    const float half = mCellSize / 2.0f;
    // A selected cell takes a fixed colour whatever the grid's colour. Otherwise an occupied cell
    // is stroked wider, 12 instead of 8.
    if (selected)
        addSquare(centre, half, Color(8), 8.0f);
    else
        addSquare(centre, half, color, occupied ? 12.0f : 8.0f);
    // A masked cell gets a second outline, smaller by mInset, whose colour depends on whether the
    // cell is occupied.
    if (masked)
        addSquare(centre, half - mInset, Color(occupied ? 14 : 15), 8.0f);
}

void VisibleGrid::addSquare(const math::Point& centre, float halfWidth, Color color, float width)
{
    // Colours are faded by the component's alpha when the square is collected, and a width under 1
    // is raised to 8.
    mSquares.push_back({centre, halfWidth, color.scaleAlpha(getAlpha()), width < 1.0f ? 8.0f : width});
}

void VisibleGrid::drawSquare(const math::Point& centre, float halfWidth, float halfHeight, Color color, float width)
{
    // The four corners run in order round the square, reusing the vector's storage from earlier
    // calls.
    mOutline.resize(4);
    mOutline[0] = math::Point(centre.x - halfWidth, 0.0f, centre.z + halfHeight);
    mOutline[1] = math::Point(centre.x + halfWidth, 0.0f, centre.z + halfHeight);
    mOutline[2] = math::Point(centre.x + halfWidth, 0.0f, centre.z - halfHeight);
    mOutline[3] = math::Point(centre.x - halfWidth, 0.0f, centre.z - halfHeight);
    mDrawer.drawLines(mOutline, color, true, width, false, nullptr);
}

void VisibleGrid::drawComponentAt(const math::Point& p, const PhysicalProxy& component)
{
    // A component whose model the bank lacks gets only the facing line. The model is drawn at
    // height 2 and scaled by mScale in x and z only.
    if (graphics::Structure* model = StructureBank::getInstance()->getStructure(component.getModelName())) {
        GLFunctionTable& gl = glTable();
        gl.glPushMatrix();
        gl.glTranslatef(p.x, 2.0f, p.z);
        gl.glScalef(mScale, 1.0f, mScale);
        rotateModelIntoConsole();
        rotateToFacing(component);
        // Depth testing is switched on just for the model and switched off again after it.
        GLStateCache::enable(GL_DEPTH_TEST);
        // Over whatever the console drew: the dragged component is never hidden.
        gl.glClear(GL_DEPTH_BUFFER_BIT);
        drawStructureHere(*model, getAlpha());
        GLStateCache::disable(GL_DEPTH_TEST);
        gl.glPopMatrix();
    }
    // The facing: half the footprint's length in the direction the component faces.
    const float length = static_cast<float>(component.getAttachPointSet().getXUnits()) * mCellSize / 2.0f;
    math::Point end = p;
    switch (component.getFacing()) {
    case 's': end.z += length; break;
    case 'e': end.x += length; break;
    case 'w': end.x -= length; break;
    default: end.z -= length; break;
    }
    GuiDrawer().drawLines({math::Point(p.x, 0.0f, p.z), math::Point(end.x, 0.0f, end.z)},
                          Color(8).scaleAlpha(getAlpha()), false, 10.0f, false, nullptr);
}

// Events ----------------------------------------------------------------------------------

bool VisibleGrid::handleComponentEvent(const event::Event& e)
{
    // Only events aimed at this grid are consumed. The right-click and delete cases below run for
    // any target and leave consumed unchanged.
    bool consumed = false;
    if (isNamed(e.target)) {
        switch (e.type) {
        case event::MouseDownLeft: {
            // A left press first finds the grid under the point, so the highlight follows the
            // click, and then selects.
            const GridPoint p = pixelToGrid(e.x, e.y);
            updateHoverGrid(p);
            selectAt(p);
            consumed = true;
            break;
        }
        case event::MouseDragLeftStart:
            pickUp(e);
            consumed = true;
            break;
        case event::MouseDragLeftQueryDrop:
            queryDrop(e);
            consumed = true;
            break;
        case event::MouseDragLeftComplete:
            complete(e);
            consumed = true;
            break;
        case event::MouseDragLeftCancel:
            cancel();
            consumed = true;
            break;
        default: break;
        }
    }
    // Whoever the event is for.
    if (e.type == event::MouseDownRightNotify && mDraggingComponent)
        PlacementLinks::get().rotateDraggedFacing();
    else if (e.type == event::ComponentDeleteComponent)
        deleteSelected();
    return consumed;
}

void VisibleGrid::onMouseMove(const event::Event& e) { updateHoverGrid(pixelToGrid(e.x, e.y)); }

void VisibleGrid::updateHoverGrid(const GridPoint& p)
{
    // The hover is reset to none first, so a point off every grid, or a missing state, leaves no
    // hover. Where grids overlap, the highest index with a valid value wins.
    mHoverGrid = -1;
    CSSWiringState* state = PlacementLinks::get().currentState();
    if (state == nullptr)
        return;
    const APGridList& grids = state->getGridList();
    for (int32_t i = 0; i < grids.getNumGrids(); ++i)
        if (grids.getGrid(i)->valueAt(p.x, p.y) != APGrid::INVALID_COMP)
            mHoverGrid = i;
}

void VisibleGrid::selectAt(const GridPoint& p)
{
    CSSWiringState* state = PlacementLinks::get().currentState();
    // A selection the state refuses changes nothing and sends no event.
    if (state == nullptr || !state->selectAt(p.x, p.y))
        return;
    const PhysicalProxy* selected = state->getSelectedComponent();
    if (selected == nullptr) {
        ErrorLog::error("VisibleGrid::selectAt(): no selected component after a selection.\n");
        return;
    }
    const std::string className = selected->getClassName();
    // The numeric fields carry the point cost and weight, and the text carries the class name and
    // description joined by a newline. The event is dispatched at once, while the help selection
    // is queued.
    sendEvent(event::Event(event::ComponentSelected, getName(), {}, 0, 0, 0, selected->getPointCost(),
                           static_cast<float>(selected->getWeight()), className + "\n" + selected->getDescription()),
              true);
    post(event::HelpSelection, "Component", className);
}

void VisibleGrid::deleteSelected()
{
    CSSWiringState* state = PlacementLinks::get().currentState();
    if (state == nullptr)
        return;
    const PhysicalProxy* selected = state->getSelectedComponent();
    if (selected == nullptr)
        return;
    // The removed event is built from a copy taken before the state deletes the component the
    // pointer refers to.
    sendComponentEvent(PhysicalProxy(*selected), false);
    state->deleteSelectedComponent();
}

void VisibleGrid::pickUp(const event::Event& e)
{
    // Selecting first makes the dragged component the selected one as well. If nothing lies under
    // the press, removeGridComponent fails and no drag starts.
    const GridPoint p = pixelToGrid(e.x, e.y);
    selectAt(p);
    CSSWiringState* state = PlacementLinks::get().currentState();
    PhysicalProxy removed;
    if (state == nullptr || !state->removeGridComponent(p.x, p.y, removed))
        return;
    PlacementLinks::get().startPhysicalDrag(removed, *this, *this);
    sendComponentEvent(removed, false);
    // Masks left by earlier queries are cleared once the component is off the grid. The flag marks
    // this grid as the drag's initiator for complete and cancel.
    state->clearMasks();
    mDraggingComponent = true;
}

void VisibleGrid::queryDrop(const event::Event& e)
{
    PlacementLinks& links = PlacementLinks::get();
    CSSWiringState* state = links.currentState();
    // Drags that carry no component are ignored, so the grid is never offered as their target.
    if (state == nullptr || !links.isComponentDrag(e))
        return;
    const GridPoint p = pixelToGrid(e.x, e.y);
    updateHoverGrid(p);
    const PhysicalProxy carried = links.carriedProxy();
    // The mask is redrawn on every query, so the footprint follows the mouse. The grid names
    // itself the drop target only where canPlace agrees; elsewhere this call leaves the target
    // alone.
    state->maskAt(p.x, p.y, carried);
    if (state->canPlace(p.x, p.y, carried))
        DragHelper::getInstance().setCurrentDropTarget(getName());
}

void VisibleGrid::complete(const event::Event& e)
{
    PlacementLinks& links = PlacementLinks::get();
    // Only the clean-up runs on this pass. The placing happens on a later delivery, when the flag
    // is already false.
    if (mDraggingComponent) {
        // The first delivery, to this grid as the drag's initiator.
        links.clearPhysicalCursor();
        mDraggingComponent = false;
        mHoverGrid = -1;
        return;
    }
    const GridPoint p = pixelToGrid(e.x, e.y);
    mHoverGrid = -1;
    CSSWiringState* state = links.currentState();
    // The carrier is cleared only after a successful add. On failure, cancel clears it along with
    // the masks.
    PhysicalProxy placed = links.carriedProxy();
    // The wiring panel lays a newly placed component out anew.
    placed.clearPlaced();
    if (state == nullptr || !state->addGridComponent(p.x, p.y, placed)) {
        // Accepted where it fitted, but the design would not take it: the drop ends as a
        // drop off the chassis does.
        ErrorLog::error("VisibleGrid::handleComponentEvent(): couldn't place %s at (%g, %g).\n",
                        placed.getName().c_str(), p.x, p.y);
        cancel();
        return;
    }
    links.clearCarrier();
    // The new component is selected and the masks are cleared before the added event goes out, so
    // listeners see the final state.
    selectAt(p);
    state->clearMasks();
    sendComponentEvent(placed, true);
    sendEvent(event::Event(event::GoManagerChangeNotify, getName()), false);
}

void VisibleGrid::cancel()
{
    PlacementLinks& links = PlacementLinks::get();
    // cancel ends both a cancelled drag and a failed placement. The cursor is cleared only when
    // this grid started the drag.
    links.clearCarrier();
    if (CSSWiringState* state = links.currentState())
        state->clearMasks();
    sendEvent(event::Event(event::GoManagerChangeNotify, getName()), false);
    mHoverGrid = -1;
    post(event::HelpSelection, "Error", "GridPlacement");
    if (mDraggingComponent) {
        links.clearPhysicalCursor();
        mDraggingComponent = false;
    }
}

void VisibleGrid::sendComponentEvent(const PhysicalProxy& proxy, bool added)
{
    event::Event e;
    if (added)
        PlacementLinks::get().fillComponentAddedEvent(proxy, e);
    else
        PlacementLinks::get().fillComponentRemovedEvent(proxy, e);
    // The fill call builds the event, then the sender is overwritten with this grid's name.
    e.sender = getName();
    sendEvent(e, true);
}

void VisibleGrid::post(int32_t type, const std::string& sender, const std::string& text)
{
    // The event is queued rather than dispatched, with every numeric field zero.
    event::EventQueue::post(event::Event(type, sender, {}, 0, 0, 0, 0, 0.0f, text));
}
