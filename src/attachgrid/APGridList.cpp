/*
 * Keeps the grids of one chassis, one per exact set height, and routes each point operation
 * through gridAt to the first grid with an attach point under the point. selectAt clears every
 * grid before selecting in one, and counting and indexing of components run across the grids in
 * list order.
 */
#include "attachgrid/APGridList.h"

#include "util/ErrorLog.h"

bool APGridList::addAttachPointSet(const AttachPointSet& set)
{
    // Heights match only when exactly equal as floats; the grid's own add rebuilds it, dropping
    // its components.
    if (APGrid* grid = findGridByHeight(set.getCenter().z))
        return grid->addAttachPointSet(set);
    // A new height starts a new grid from this one set; false tells the caller a grid was created.
    mGrids.emplace_back(std::vector<AttachPointSet>{set});
    return false;
}

APGrid* APGridList::getGrid(int32_t i)
{
    return i >= 0 && i < getNumGrids() ? &mGrids[static_cast<std::size_t>(i)] : nullptr;
}

const APGrid* APGridList::getGrid(int32_t i) const
{
    return i >= 0 && i < getNumGrids() ? &mGrids[static_cast<std::size_t>(i)] : nullptr;
}

AttachPointSet APGridList::getFirstAttachPointSet() const
{
    // A component model without attach points reaches this: logged, not asserted.
    if (mGrids.empty() || mGrids.front().getSets().empty()) {
        ErrorLog::error("APGridList::getFirstAttachPointSet: the list has no attach-point set\n");
        return AttachPointSet();
    }
    return mGrids.front().getSets().front();
}

APGrid* APGridList::gridAt(float x, float y)
{
    // Grids may overlap in x and y; the earlier grid in the list wins.
    for (APGrid& grid : mGrids)
        if (grid.valueAt(x, y) != -1)
            return &grid;
    return nullptr;
}

APGrid* APGridList::findGridByHeight(float z)
{
    for (APGrid& grid : mGrids)
        if (grid.getHeight() == z)
            return &grid;
    return nullptr;
}

bool APGridList::canPlace(float x, float y, const PhysicalProxy& proxy)
{
    APGrid* grid = gridAt(x, y);
    return grid != nullptr && grid->canPlace(x, y, proxy);
}

bool APGridList::addComponent(float x, float y, PhysicalProxy& proxy)
{
    APGrid* grid = gridAt(x, y);
    return grid != nullptr && grid->addComponent(x, y, proxy);
}

bool APGridList::hasComponentAt(float x, float y)
{
    APGrid* grid = gridAt(x, y);
    return grid != nullptr && grid->hasComponentAt(x, y);
}

bool APGridList::removeGridComponent(float x, float y, PhysicalProxy& out)
{
    APGrid* grid = gridAt(x, y);
    return grid != nullptr && grid->removeGridComponent(x, y, out);
}

bool APGridList::selectAt(float x, float y)
{
    APGrid* grid = gridAt(x, y);
    // Tested before clearing, so a miss keeps the current selection in every grid.
    if (grid == nullptr || !grid->hasComponentAt(x, y))
        return false;
    clearSelection();
    const bool selected = grid->selectAt(x, y);
    if (!selected)
        ErrorLog::suspend(__FILE__, __LINE__, "selected");
    return selected;
}

bool APGridList::deleteSelectedComponent()
{
    for (APGrid& grid : mGrids)
        if (grid.deleteSelected())
            return true;
    return false;
}

PhysicalProxy* APGridList::getSelectedComponent()
{
    for (APGrid& grid : mGrids)
        if (grid.hasSelection())
            return grid.getSelectedComponent();
    return nullptr;
}

void APGridList::maskAt(float x, float y, const PhysicalProxy& proxy)
{
    // All grids are cleared first, so only one preview shows even when the point moves onto
    // another grid.
    clearMarks();
    if (APGrid* grid = gridAt(x, y))
        grid->mask(x, y, proxy);
}

void APGridList::clearMarks()
{
    for (APGrid& grid : mGrids)
        grid.clearMarks();
}

void APGridList::clearSelection()
{
    for (APGrid& grid : mGrids)
        grid.clearSelection();
}

void APGridList::clearComponents()
{
    for (APGrid& grid : mGrids)
        grid.clear();
}

int32_t APGridList::getNumComponents() const
{
    int32_t count = 0;
    for (const APGrid& grid : mGrids)
        count += grid.getNumComponents();
    return count;
}

PhysicalProxy* APGridList::getPhysicalProxy(int32_t i)
{
    if (i < 0) {
        ErrorLog::suspend(__FILE__, __LINE__, "index >= 0");
        return nullptr;
    }
    for (APGrid& grid : mGrids) {
        // Example: grids of 3 and 2 components with i = 4: the first grid is skipped, i becomes 1,
        // and the second grid's component at index 1 is returned.
        if (i < grid.getNumComponents())
            return grid.getComponentAt(i);
        i -= grid.getNumComponents();
    }
    return nullptr;
}

PhysicalProxy* APGridList::findProxyById(int32_t id)
{
    for (APGrid& grid : mGrids)
        if (PhysicalProxy* proxy = grid.findComponentById(id))
            return proxy;
    return nullptr;
}

void APGridList::fromList(const Zumbrelo::List& list, ObsoleteCollector& obsolete)
{
    for (auto it = list.beginLists(); it != list.end(); it.nextList()) {
        try {
            // Each grid is built in place; a throwing constructor leaves no entry, so the list
            // holds only the grids that loaded.
            mGrids.emplace_back(it.getList(), obsolete);
        } catch (const InvalidGrid&) {
            // Logged by the grid; the others load.
        }
    }
}

Zumbrelo::List APGridList::toList() const
{
    Zumbrelo::List record;
    for (const APGrid& grid : mGrids)
        record.addList("apgrid", grid.toList());
    return record;
}
