/*
 * Builds and edits one attach-point grid. rebuild sizes a row-major cell array (row 0 at smallest
 * y) around the bounding box of the attach-point sets. Every footprint operation goes through
 * spanAt, which snaps a point to the raster, and walk, which hands each covered cell to a
 * GridIterator. Placement validates first, then rasterizes under a fresh key above mMaster and
 * stores a copy of the proxy under that key; selection and deletion work on keys read back from
 * the cells. toList and the record constructor write and read the same fields, and the record
 * constructor checks a record's counts before using them.
 */
#include "attachgrid/APGrid.h"

#include <algorithm>
#include <cmath>

#include "attachgrid/GridIterator.h"
#include "attachgrid/ObsoleteCollector.h"
#include "attachgrid/RecordHelpers.h"
#include "util/ErrorLog.h"

namespace {

// Floor of a grid coordinate as a cell number; nothing for a value beyond any array.
bool cellNumber(float offset, float cellSize, int64_t& out)
{
    // Example: an offset of 0.12 with 0.05 cells gives 2.4, floor 2; an offset of -0.01 gives
    // floor -1, a column left of the array that callers reject by range.
    const double cell = std::floor(static_cast<double>(offset / cellSize));
    // The negated form also rejects NaN and infinities, so the cast below never sees a value
    // outside int32.
    if (!(cell > -2147483648.0 && cell < 2147483647.0))
        return false;
    out = static_cast<int64_t>(cell);
    return true;
}

float snapZero(float v)
{
    // Positions that differ from 0 only by float noise, or are -0, are stored as exactly 0.
    return std::fabs(v) < 0.0001f ? 0.0f : v;
}

bool isEastWest(char facing)
{
    // East and west turn the footprint a quarter, so spanAt swaps its column and row counts; any
    // other letter keeps them.
    return facing == 'e' || facing == 'w';
}

} // namespace

APGrid::APGrid(const std::vector<AttachPointSet>& sets) : mSets(sets)
{
    rebuild();
}

bool APGrid::addAttachPointSet(const AttachPointSet& set)
{
    mSets.push_back(set);
    // Every set added resizes the whole array, so rebuild discards the grid's components and
    // selection.
    rebuild();
    return true;
}

void APGrid::rebuild()
{
    // Rebuilding starts from nothing: components, keys (the next key is 1) and selection are
    // dropped along with the cells.
    mComponents.clear();
    mMaster = 0;
    mSelected = INVALID_COMP;
    mCells.clear();
    if (mSets.empty()) {
        mGridWidth = mGridHeight = 0.0f;
        mArrayWidth = mArrayHeight = 0;
        return;
    }
    // The bounding box of all sets, each set spanning its centre plus and minus half its widths.
    float minX = 10000.0f, minY = 10000.0f, maxX = -10000.0f, maxY = -10000.0f;
    for (const AttachPointSet& set : mSets) {
        const math::Point& c = set.getCenter();
        for (const float x : {c.x - set.getXWidth() / 2, c.x + set.getXWidth() / 2}) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
        for (const float y : {c.y - set.getYWidth() / 2, c.y + set.getYWidth() / 2}) {
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // The array is centred on the box; its z comes from the first set only.
    mCenter = math::Point((maxX + minX) / 2, (maxY + minY) / 2, mSets.front().getCenter().z);
    // Widths round to the nearest whole cell: a box from -0.5 to 0.5 gives 1.0 / 0.05 + 0.5 =
    // 20.5, so 20 columns, and mGridWidth becomes 20 * 0.05 = 1.0.
    mArrayWidth = std::max(0, static_cast<int32_t>((maxX - minX) / mCellSize + 0.5));
    mArrayHeight = std::max(0, static_cast<int32_t>((maxY - minY) / mCellSize + 0.5));
    mGridWidth = mCellSize * static_cast<float>(mArrayWidth);
    mGridHeight = mCellSize * static_cast<float>(mArrayHeight);
    // Every cell starts as a default Cell (value -1, no attach point); only cells an initializer
    // visits can change.
    mCells.assign(static_cast<std::size_t>(mArrayWidth) * static_cast<std::size_t>(mArrayHeight), Cell());
    for (const AttachPointSet& set : mSets) {
        GridInitializer initializer;
        // Offset 0 and facing 'n' place each set at its own centre, unturned, so the walk covers
        // exactly that set's rectangle.
        walk(0.0f, 0.0f, 'n', set, initializer);
    }
}

bool APGrid::spanAt(float x, float y, char facing, const AttachPointSet& footprint, Span& span) const
{
    span.columns = footprint.getXUnits();
    span.rows = footprint.getYUnits();
    if (isEastWest(facing))
        std::swap(span.columns, span.rows);
    // The centre: an odd span on the middle of the cell under the point, an even one on
    // that cell's border nearer the point.
    int64_t column = 0;
    int64_t row = 0;
    if (!cellNumber(x - originX(), mCellSize, column) || !cellNumber(y - originY(), mCellSize, row))
        return false;
    const float half = mCellSize / 2;
    span.x = originX() + static_cast<float>(column) * mCellSize + half;
    span.y = originY() + static_cast<float>(row) * mCellSize + half;
    // span.column is the leftmost column and span.row the top row (largest y); for example, 3
    // columns around column 2 give columns 1 to 3.
    span.column = column - (span.columns - 1) / 2;
    span.row = row + (span.rows - 1) / 2;
    // Example with origin 0: x = 0.12 lies in column 2, whose middle is 0.125; for 2 columns 0.125
    // >= 0.12, so the centre moves to 0.10 and the span covers columns 1 and 2. At x = 0.13 it
    // would move to 0.15 and cover 2 and 3.
    if (span.columns % 2 == 0) {
        const bool below = span.x >= x;
        span.x += below ? -half : half;
        span.column += below ? -1 : 0;
    }
    if (span.rows % 2 == 0) {
        const bool below = span.y >= y;
        span.y += below ? -half : half;
        // For rows the top row is the one that moves: a point in the upper half adds the row
        // above, so the top becomes row + 1.
        span.row += below ? 0 : 1;
    }
    // The cells follow from that one cell by whole steps, so a point on a cell border never
    // puts two of them into one cell.
    return true;
}

void APGrid::walk(float x, float y, char facing, const AttachPointSet& footprint, GridIterator& walker)
{
    Span span;
    const math::Point& centre = footprint.getCenter();
    // The counts are set before spanAt can fail, so a point beyond any array still reports every
    // footprint cell as outside.
    const bool inside =
        spanAt(x + centre.x, y + centre.y, facing, footprint, span) && mArrayWidth > 0 && mArrayHeight > 0;
    // Rows run from the top row downward and columns left to right; the walker's done() is asked
    // before each cell, so a walker can stop at the first cell it rejects.
    for (int32_t i = 0; i < span.rows; ++i) {
        if (walker.done())
            return;
        for (int32_t j = 0; j < span.columns; ++j) {
            if (walker.done())
                return;
            const int64_t column = span.column + j;
            const int64_t row = span.row - i;
            if (!inside || column < 0 || column >= mArrayWidth || row < 0 || row >= mArrayHeight) {
                walker.outside();
            } else {
                Cell& cell = mCells[static_cast<std::size_t>(column + row * mArrayWidth)];
                walker.visit(cell.value, cell.mark);
            }
        }
    }
}

int64_t APGrid::indexAt(float x, float y) const
{
    // An empty grid has no cells, so every point yields -1.
    if (mArrayWidth <= 0 || mArrayHeight <= 0)
        return -1;
    int64_t column = 0;
    int64_t row = 0;
    if (!cellNumber(x - originX(), mCellSize, column) || !cellNumber(y - originY(), mCellSize, row))
        return -1;
    if (column < 0 || column >= mArrayWidth || row < 0 || row >= mArrayHeight)
        return -1;
    return column + row * mArrayWidth;
}

bool APGrid::canPlace(float x, float y, const PhysicalProxy& proxy)
{
    const AttachPointSet& footprint = proxy.getAttachPointSet();
    // A footprint of no cells would fit anywhere without occupying anything.
    if (footprint.getXUnits() <= 0 || footprint.getYUnits() <= 0)
        return false;
    // The footprint is walked at the point plus the footprint's own centre, with the proxy's
    // facing.
    GridValidator validator;
    walk(x, y, proxy.getFacing(), footprint, validator);
    return validator.ok();
}

bool APGrid::addComponent(float x, float y, PhysicalProxy& proxy)
{
    if (!canPlace(x, y, proxy))
        return false;
    if (mMaster == INT32_MAX) { // only a damaged record gets here
        ErrorLog::error("APGrid::addComponent: no grid key left after %d\n", mMaster);
        return false;
    }
    // Keys grow by one per placement and are not reused until rebuild or clear resets mMaster:
    // after keys 1 and 2, deleting 1 still hands out 3 next.
    const int32_t key = ++mMaster;
    GridRasterizer rasterizer(key);
    walk(x, y, proxy.getFacing(), proxy.getAttachPointSet(), rasterizer);
    proxy.setHeight(mCenter.z);

    Span span;
    // spanAt runs again here only for the snapped centre (span.x, span.y) of the raw point; its
    // column and row are not used.
    spanAt(x, y, proxy.getFacing(), proxy.getAttachPointSet(), span);
    if (!PhysicalProxy::isFacing(proxy.getFacing()))
        ErrorLog::suspend(__FILE__, __LINE__, "false");
    proxy.setPosition(snapZero(span.x), snapZero(span.y));
    mComponents[key] = proxy;
    // If a component lies in the cell under the point, it becomes the selection and the preview
    // marks are cleared.
    selectAt(x, y);
    return true;
}

APGrid::Cell* APGrid::cellAt(float x, float y)
{
    const int64_t index = indexAt(x, y);
    return index < 0 ? nullptr : &mCells[static_cast<std::size_t>(index)];
}

const APGrid::Cell* APGrid::cellAt(float x, float y) const
{
    const int64_t index = indexAt(x, y);
    return index < 0 ? nullptr : &mCells[static_cast<std::size_t>(index)];
}

int32_t APGrid::valueAt(float x, float y) const
{
    const Cell* cell = cellAt(x, y);
    // -1 covers both a point off the array and a cell that is no attach point.
    return cell == nullptr ? -1 : cell->value;
}

bool APGrid::hasComponentAt(float x, float y) const
{
    const int32_t value = valueAt(x, y);
    // Any value other than no attach point and free counts as a component.
    return value != -1 && value != 0;
}

bool APGrid::isSelectedAt(float x, float y) const
{
    const int32_t value = valueAt(x, y);
    // With no selection mSelected is -1 as well; the second test keeps cells without attach points
    // from matching it.
    return value == mSelected && value != -1;
}

bool APGrid::isMaskedAt(float x, float y) const
{
    const Cell* cell = cellAt(x, y);
    return cell != nullptr && cell->mark != 0;
}

bool APGrid::selectAt(float x, float y)
{
    // On a miss both the marks and the selection stay as they were.
    if (!hasComponentAt(x, y))
        return false;
    clearMarks();
    mSelected = valueAt(x, y);
    return true;
}

void APGrid::clearSelection()
{
    mSelected = INVALID_COMP;
    clearMarks();
}

void APGrid::clearMarks()
{
    for (Cell& cell : mCells)
        cell.mark = 0;
}

PhysicalProxy* APGrid::getSelectedComponent()
{
    if (mSelected == INVALID_COMP)
        ErrorLog::suspend(__FILE__, __LINE__, "selectedComponent != INVALID_COMP");
    // Null when the selected key has no component in the map.
    const auto it = mComponents.find(mSelected);
    return it == mComponents.end() ? nullptr : &it->second;
}

bool APGrid::deleteSelected()
{
    if (mSelected == INVALID_COMP)
        return false;
    const auto it = mComponents.find(mSelected);
    if (it == mComponents.end())
        return false;
    // The proxy is erased first, then the whole array is scanned and every cell carrying the key
    // is freed.
    mComponents.erase(it);
    bool freed = false;
    for (Cell& cell : mCells) {
        if (cell.value == mSelected) {
            cell.value = 0;
            cell.mark = 0;
            freed = true;
        }
    }
    clearSelection();
    // False means the key had a component but no cell; the component is removed all the same.
    return freed;
}

bool APGrid::removeGridComponent(float x, float y, PhysicalProxy& out)
{
    if (!selectAt(x, y))
        return false;
    // The proxy is copied out before deletion erases it from the map.
    if (const PhysicalProxy* selected = getSelectedComponent())
        out = *selected;
    if (!deleteSelected()) {
        ErrorLog::error("APGrid::removeGridComponent(%f, %f): Couldn't remove component.\n", x, y);
        return false;
    }
    return true;
}

void APGrid::mask(float x, float y, const PhysicalProxy& proxy)
{
    GridMask marker;
    walk(x, y, proxy.getFacing(), proxy.getAttachPointSet(), marker);
}

void APGrid::clear()
{
    // Unlike rebuild, this keeps the sets and the array size.
    mComponents.clear();
    for (Cell& cell : mCells)
        cell = Cell{0, 0};
    mMaster = 0;
    mSelected = INVALID_COMP;
}

PhysicalProxy* APGrid::getComponentAt(int32_t i)
{
    // Index i counts components in ascending key order; reaching it walks i map entries.
    if (i < 0 || i >= getNumComponents())
        return nullptr;
    auto it = mComponents.begin();
    std::advance(it, i);
    return &it->second;
}

PhysicalProxy* APGrid::findComponentById(int32_t id)
{
    // Matches the proxy's own id, not the grid key under which it is stored.
    for (auto& [key, proxy] : mComponents)
        if (proxy.getId() == id)
            return &proxy;
    return nullptr;
}

Zumbrelo::List APGrid::toList() const
{
    Zumbrelo::ZumbPointList record;
    record.addFloat("gridwidth", mGridWidth);
    record.addFloat("gridheight", mGridHeight);
    record.addInt("arraywidth", mArrayWidth);
    record.addInt("arrayheight", mArrayHeight);
    record.addPoint("center", mCenter);
    record.addInt("master", mMaster);
    Zumbrelo::List grid;
    // Cells go out row-major as one "id" int each, so reading back expects arraywidth *
    // arrayheight of them.
    for (const Cell& cell : mCells)
        grid.addInt("id", cell.value);
    record.addList("grid", grid);
    Zumbrelo::List components;
    for (const auto& [key, proxy] : mComponents) {
        Zumbrelo::List component = proxy.toList();
        // The grid key travels beside the component's own fields as CompID, which the record
        // constructor reads back.
        component.addInt("CompID", key);
        components.addList("comp", component);
    }
    record.addList("complist", components);
    Zumbrelo::List sets;
    for (const AttachPointSet& set : mSets)
        sets.addList("ap", set.toList());
    record.addList("aplist", sets);
    return record;
}

APGrid::APGrid(const Zumbrelo::List& record, ObsoleteCollector& obsolete)
{
    record.getFloat("gridwidth", mGridWidth);
    record.getFloat("gridheight", mGridHeight);
    record.getInt("arraywidth", mArrayWidth);
    record.getInt("arrayheight", mArrayHeight);
    getRecordPoint(record, "center", mCenter);
    record.getInt("master", mMaster);

    // The record comes from a user-editable file: counts that cannot be right drop it.
    const auto offByMoreThanACell = [this](float width, int32_t count) {
        // Example: gridwidth 1.0 over 0.05 cells is 20.0, so arraywidth 19 to 21 passes and 22
        // drops the record; a NaN width fails the test too.
        const double cells = static_cast<double>(width) / static_cast<double>(mCellSize);
        return !(std::fabs(cells - count) <= 1.0);
    };
    // Computed in 64 bits so two large counts cannot overflow before the MAX_CELLS check.
    const int64_t cells = static_cast<int64_t>(mArrayWidth) * mArrayHeight;
    if (mArrayWidth < 0 || mArrayHeight < 0 || cells > MAX_CELLS || offByMoreThanACell(mGridWidth, mArrayWidth) ||
        offByMoreThanACell(mGridHeight, mArrayHeight)) {
        ErrorLog::error("APGrid: grid record of %d x %d cells over %g x %g units dropped\n", mArrayWidth, mArrayHeight,
                        mGridWidth, mGridHeight);
        THROW_TRELMOOR(InvalidGrid, "damaged grid record");
    }

    // Keys are handed out above the master: it is never below 0.
    mMaster = std::max(mMaster, 0);
    // Cells without an item stay no attach point.
    mCells.assign(static_cast<std::size_t>(cells), Cell());
    Zumbrelo::List grid;
    record.getList("grid", grid);
    std::size_t index = 0;
    // Ints fill the cells in row-major order; ints beyond the array's size are ignored.
    for (auto it = grid.beginInts(); it != grid.end() && index < mCells.size(); it.nextInt())
        mCells[index++].value = it.getInt();

    Zumbrelo::List components;
    record.getList("complist", components);
    for (auto it = components.beginLists(); it != components.end(); it.nextList()) {
        const Zumbrelo::List component = it.getList();
        int32_t key = 0;
        component.getInt("CompID", key);
        // Keys below 1 would collide with the free and no-attach-point cell values.
        if (key < 1) {
            ErrorLog::error("APGrid: component with CompID %d skipped\n", key);
            continue;
        }
        try {
            // A repeated CompID replaces the earlier component.
            mComponents.insert_or_assign(key, PhysicalProxy(component, obsolete));
            // A key handed out later must not overwrite a component read here.
            mMaster = std::max(mMaster, key);
        } catch (const InvalidComponent&) {
            // The collector knows the class; the component stays out of the design.
        }
    }
    // Cells of components left out (or never listed) become free attach points.
    for (Cell& cell : mCells)
        if (cell.value > 0 && mComponents.find(cell.value) == mComponents.end())
            cell.value = 0;

    Zumbrelo::List sets;
    record.getList("aplist", sets);
    // The sets are kept for toList and later rebuilds; the cells already come from the record, so
    // no rebuild runs here.
    for (auto it = sets.beginLists(); it != sets.end(); it.nextList())
        mSets.emplace_back(it.getList());
}
