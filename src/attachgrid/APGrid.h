#pragma once
// An attach-point grid: the attach patches of one chassis height as one rectangular array
// of 0.05-unit cells. Each cell is no attach point (-1), free (0) or occupied by the
// component of a grid key (> 0). The grid places physical components whose footprint
// covers only free cells, snapping them to the raster, and keeps a selection and a
// preview mask for the placement grid on screen.

#include <cstdint>
#include <map>
#include <vector>

#include "attachgrid/AttachPointSet.h"
#include "attachgrid/PhysicalProxy.h"
#include "macro/List.h"
#include "util/TrelmoorException.h"

class GridIterator;
class ObsoleteCollector;

// A grid record too damaged to use (it is dropped with an error line).
DECLARE_TRELMOOR_EXCEPTION(InvalidGrid, TrelmoorException);

class APGrid {
public:
    static constexpr int32_t INVALID_COMP = -1;
    // The largest cell count a grid record may ask for.
    static constexpr int64_t MAX_CELLS = 1000000;

    struct Cell {
        int32_t value = -1;
        int32_t mark = 0;
    };

    APGrid() = default;
    explicit APGrid(const std::vector<AttachPointSet>& sets);
    // Reads a grid record; components whose class is gone are left out (reported to the
    // collector) and their cells freed. Throws InvalidGrid, after an error line, when the
    // counts are negative, too large or do not match the widths.
    APGrid(const Zumbrelo::List& record, ObsoleteCollector& obsolete);
    virtual ~APGrid() = default;
    APGrid(const APGrid&) = default;
    APGrid& operator=(const APGrid&) = default;

    // Appends the set and rebuilds the grid (no components, no selection). True.
    bool addAttachPointSet(const AttachPointSet& set);
    float getHeight() const { return mCenter.z; }

    bool canPlace(float x, float y, const PhysicalProxy& proxy);
    // Places the component and writes the snapped position and the grid's height into it.
    bool addComponent(float x, float y, PhysicalProxy& proxy);

    Cell* cellAt(float x, float y);
    const Cell* cellAt(float x, float y) const;
    int32_t valueAt(float x, float y) const;
    bool hasComponentAt(float x, float y) const;
    bool isSelectedAt(float x, float y) const;
    bool isMaskedAt(float x, float y) const;

    bool selectAt(float x, float y);
    bool hasSelection() const { return mSelected != INVALID_COMP; }
    void clearSelection();
    void clearMarks();
    PhysicalProxy* getSelectedComponent();
    bool deleteSelected();
    bool removeGridComponent(float x, float y, PhysicalProxy& out);
    void mask(float x, float y, const PhysicalProxy& proxy);
    void clear();

    int32_t getNumComponents() const { return static_cast<int32_t>(mComponents.size()); }
    PhysicalProxy* getComponentAt(int32_t i);
    PhysicalProxy* findComponentById(int32_t id);

    Zumbrelo::List toList() const;

    float getGridWidth() const { return mGridWidth; }
    float getGridHeight() const { return mGridHeight; }
    int32_t getArrayWidth() const { return mArrayWidth; }
    int32_t getArrayHeight() const { return mArrayHeight; }
    const math::Point& getCenter() const { return mCenter; }
    int32_t getMaster() const { return mMaster; }
    int32_t getSelected() const { return mSelected; }
    const std::vector<AttachPointSet>& getSets() const { return mSets; }
    const std::vector<Cell>& getCells() const { return mCells; }
    // The array's corner of smallest x and y.
    float originX() const { return mCenter.x - mGridWidth / 2; }
    float originY() const { return mCenter.y - mGridHeight / 2; }

private:
    void rebuild();
    // Where a footprint centred at (x, y) with the facing goes: its centre snapped to the
    // raster, its span in cells along x and y, and the column and row of its cell of
    // smallest x and largest y. False when the point lies beyond any array.
    struct Span {
        float x = 0.0f;
        float y = 0.0f;
        int32_t columns = 0;
        int32_t rows = 0;
        int64_t column = 0;
        int64_t row = 0;
    };
    bool spanAt(float x, float y, char facing, const AttachPointSet& footprint, Span& span) const;
    // Visits the cells under the footprint at (x, y) with the facing.
    void walk(float x, float y, char facing, const AttachPointSet& footprint, GridIterator& walker);
    // The index of the cell under the point, or -1.
    int64_t indexAt(float x, float y) const;

    std::map<int32_t, PhysicalProxy> mComponents;
    float mGridWidth = 0.0f;
    float mGridHeight = 0.0f;
    int32_t mArrayWidth = 0;
    int32_t mArrayHeight = 0;
    float mCellSize = 0.05f;
    math::Point mCenter;
    std::vector<Cell> mCells;
    int32_t mMaster = 0;
    int32_t mSelected = INVALID_COMP;
    std::vector<AttachPointSet> mSets;
};
