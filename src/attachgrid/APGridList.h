#pragma once
// The attach-point grids of one chassis, one per height, in the order the heights first
// appear. Point operations go to the first grid with an attach point under the point.

#include <vector>

#include "attachgrid/APGrid.h"

class APGridList {
public:
    APGridList() = default;
    virtual ~APGridList() = default;
    APGridList(const APGridList&) = default;
    APGridList& operator=(const APGridList&) = default;

    // Adds the set to the grid of its height (true), or appends a new grid (false).
    bool addAttachPointSet(const AttachPointSet& set);
    bool hasGrids() const { return !mGrids.empty(); }
    int32_t getNumGrids() const { return static_cast<int32_t>(mGrids.size()); }
    APGrid* getGrid(int32_t i);
    const APGrid* getGrid(int32_t i) const;
    // The first set of the first grid (a component model's footprint); an empty set, with
    // an error line, when there is none.
    AttachPointSet getFirstAttachPointSet() const;
    APGrid* gridAt(float x, float y);
    APGrid* findGridByHeight(float z);

    bool canPlace(float x, float y, const PhysicalProxy& proxy);
    bool addComponent(float x, float y, PhysicalProxy& proxy);
    bool hasComponentAt(float x, float y);
    bool removeGridComponent(float x, float y, PhysicalProxy& out);
    bool selectAt(float x, float y);
    bool deleteSelectedComponent();
    PhysicalProxy* getSelectedComponent();
    void maskAt(float x, float y, const PhysicalProxy& proxy);
    void clearMarks();
    void clearSelection();
    void clearComponents();
    void clearGrids() { mGrids.clear(); }

    int32_t getNumComponents() const;
    // The components numbered across the grids in list order, then key order; null past the end.
    PhysicalProxy* getPhysicalProxy(int32_t i);
    PhysicalProxy* findProxyById(int32_t id);

    // Appends one grid per sub-list; a damaged grid record is dropped with its line.
    void fromList(const Zumbrelo::List& list, ObsoleteCollector& obsolete);
    virtual Zumbrelo::List toList() const;

private:
    std::vector<APGrid> mGrids;
};
