/*
 * Implements the design's edits over the grid list, the logical components and the wire list.
 * Edits call markDirty, which sets the dirty level to 2. Physical components, held by the grids,
 * come first in the combined proxy index and logical ones follow; ids are looked up in the same
 * order. Deleting or removing a component parks its wires in a pending list, which the next
 * removal replaces. The wires return only when a grid component with the same id is added. The
 * non-const getters wrap the const ones and mark the state dirty.
 */
#include "wiring/WiringState.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "language/LegalName.h"
#include "util/ErrorLog.h"
#include "wiring/WireMatchers.h"

// A current owner pointing here would dangle once this state is gone, so it is reset to null; one
// pointing at another design is kept.
WiringState::~WiringState()
{
    if (WireOwner::getCurrent() == this)
        WireOwner::setCurrent(nullptr);
}

void WiringState::setGridList(const APGridList& grids)
{
    mGrids = grids;
    markDirty();
}

void WiringState::setChassisModelName(const std::string& name)
{
    mChassisModelName = name;
    markDirty();
}

void WiringState::setName(const std::string& name)
{
    mName = name;
    markDirty();
}

void WiringState::setDescription(const std::string& text)
{
    mDescription = text;
    markDirty();
}

// Makes base legal and returns it if it is not taken; otherwise a number is counted up after a
// stem. A trailing digit run below 1000 is dropped from the stem and starts the count: for "wire3"
// with "wire3" and "wire4" taken, the tries are wire4, then wire5, which is returned. A run of
// 1000 or more stays and gets an underscore: "pump2024" taken gives "pump2024_1".
std::string WiringState::makeUniqueName(const std::set<std::string>& takenNames, const std::string& base)
{
    std::string b = base;
    makeLegalName(b);
    std::string stem = b;
    int32_t n = 0;
    if (!b.empty() && std::isdigit(static_cast<unsigned char>(b.back()))) {
        size_t split = b.size();
        // Walks back to the first digit of the trailing run; split ends as its index.
        while (split > 0 && std::isdigit(static_cast<unsigned char>(b[split - 1])))
            --split;
        // Long digit runs would overflow atoi; they count as large numbers.
        const std::string digits = b.substr(split);
        const long m = digits.size() > 9 ? 1000 : std::atol(digits.c_str());
        if (m < 1000) {
            stem = b.substr(0, split);
            n = static_cast<int32_t>(m);
        } else {
            stem = b + "_";
        }
    }
    std::string candidate = b;
    // The legal base itself is tried first; numbered names only follow if it is taken.
    while (takenNames.count(candidate) != 0)
        candidate = stem + std::to_string(++n);
    return candidate;
}

// extraName counts as taken alongside every physical and logical proxy name; null proxies are
// skipped.
std::string WiringState::makeUniqueComponentName(const std::string& extraName, const std::string& base) const
{
    std::set<std::string> taken{extraName};
    for (int32_t i = 0; i < getNumProxies(); ++i)
        if (const ComponentProxy* proxy = getProxy(i))
            taken.insert(proxy->getName());
    return makeUniqueName(taken, base);
}

// Only wires in the list count; parked pending wires are not checked.
std::string WiringState::makeUniqueWireName(const std::string& base) const
{
    std::set<std::string> taken;
    for (const LogicalWire& wire : mWires)
        taken.insert(wire.getName());
    return makeUniqueName(taken, base);
}

void WiringState::clearGrids()
{
    mGrids.clearGrids();
    markDirty();
}

void WiringState::clearGridSelection()
{
    mGrids.clearSelection();
    markDirty();
}

bool WiringState::canPlace(float x, float y, const PhysicalProxy& proxy)
{
    return mGrids.canPlace(x, y, proxy);
}

bool WiringState::addGridComponent(float x, float y, PhysicalProxy& proxy)
{
    const bool result = mGrids.addComponent(x, y, proxy);
    markDirty();
    // Wires come back only for the id they were parked under; -1 afterwards means nothing is
    // parked.
    if (proxy.getId() == mPendingComponentId) {
        for (LogicalWire& wire : mPendingWires)
            mWires.push_back(std::move(wire));
        mPendingWires.clear();
        mPendingComponentId = -1;
    }
    return result;
}

bool WiringState::hasComponentAt(float x, float y)
{
    return mGrids.hasComponentAt(x, y);
}

bool WiringState::selectAt(float x, float y)
{
    return mGrids.selectAt(x, y);
}

bool WiringState::deleteSelectedComponent()
{
    // Wires are parked before the grid deletes the component, while the selection still gives its
    // id; with no selection nothing is parked.
    if (const PhysicalProxy* selected = mGrids.getSelectedComponent())
        removeWiresOf(selected->getId());
    const bool result = mGrids.deleteSelectedComponent();
    markDirty();
    return result;
}

bool WiringState::deleteComponentAt(float x, float y)
{
    // With no component at the point it returns false without marking dirty; otherwise it deletes
    // the component through the selection path, which parks its wires.
    if (!mGrids.hasComponentAt(x, y))
        return false;
    markDirty();
    mGrids.selectAt(x, y);
    return deleteSelectedComponent();
}

void WiringState::maskAt(float x, float y, const PhysicalProxy& proxy)
{
    mGrids.maskAt(x, y, proxy);
}

void WiringState::clearMasks()
{
    mGrids.clearMarks();
}

bool WiringState::removeGridComponent(float x, float y, PhysicalProxy& out)
{
    const bool result = mGrids.removeGridComponent(x, y, out);
    markDirty();
    // out holds the removed component, so its id is read after the removal; adding the same id
    // back, as in a move, restores the wires.
    removeWiresOf(out.getId());
    return result;
}

PhysicalProxy* WiringState::getSelectedComponent()
{
    return mGrids.getSelectedComponent();
}

int32_t WiringState::getNumPhysicalProxies() const
{
    return mGrids.getNumComponents();
}

PhysicalProxy* WiringState::getPhysicalProxy(int32_t i)
{
    return mGrids.getPhysicalProxy(i);
}

LogicalWire& WiringState::newWire(int32_t sourceId, int32_t destId, char type)
{
    // The wire gets this state as owner and the name "wire". The returned reference points into
    // the vector, so a later insert or erase can invalidate it.
    mWires.emplace_back(sourceId, destId, this);
    LogicalWire& wire = mWires.back();
    wire.setWireType(type);
    wire.setName("wire");
    markDirty();
    return wire;
}

bool WiringState::deleteWire(const LogicalWire& wire)
{
    // Matches by address, so only a reference into this list is found; any other wire returns
    // false.
    auto it = std::find_if(mWires.begin(), mWires.end(), [&](const LogicalWire& w) { return &w == &wire; });
    if (it == mWires.end())
        return false;
    mWires.erase(it);
    markDirty();
    return true;
}

const LogicalWire* WiringState::getWire(int32_t i) const
{
    if (i < 0 || i >= getNumWires()) {
        ErrorLog::suspend(__FILE__, __LINE__, "(index >= 0) && (index < static_cast<int>(mWireList.size()))");
        return nullptr;
    }
    return &mWires[static_cast<size_t>(i)];
}

LogicalWire* WiringState::getWire(int32_t i)
{
    // Marks dirty before the lookup, even when the index is out of range and null comes back.
    markDirty();
    return const_cast<LogicalWire*>(static_cast<const WiringState*>(this)->getWire(i));
}

LogicalProxy& WiringState::addLogicalProxy(const LogicalProxy& proxy)
{
    mLogicalProxies.push_back(proxy);
    LogicalProxy& stored = mLogicalProxies.back();
    const std::string name = stored.getName();
    // Its own entry must not count as taken.
    stored.setName("$IMPOSSIBLENAME$");
    // The class name is passed as a taken name, so a component never ends up named exactly after
    // its class.
    stored.setName(makeUniqueComponentName(stored.getClassName(), name));
    markDirty();
    return stored;
}

bool WiringState::deleteLogicalProxy(const LogicalProxy& proxy)
{
    // Dirty is marked even when nothing matches. Matching uses LogicalProxy::equals, not the
    // address; the first match has its wires parked and is erased.
    markDirty();
    auto it = std::find_if(mLogicalProxies.begin(), mLogicalProxies.end(),
                           [&](const LogicalProxy& p) { return p.equals(proxy); });
    if (it == mLogicalProxies.end())
        return false;
    removeWiresOf(it->getId());
    mLogicalProxies.erase(it);
    return true;
}

int32_t WiringState::getNumProxies() const
{
    return getNumPhysicalProxies() + getNumLogicalProxies();
}

const ComponentProxy* WiringState::getProxy(int32_t i) const
{
    if (i < 0) {
        ErrorLog::suspend(__FILE__, __LINE__, "index >= 0");
        return nullptr;
    }
    // Physical proxies come first: with 3 physical and 2 logical, index 4 is logical entry 1, and
    // index 5 logs an error and gives null.
    const int32_t physical = getNumPhysicalProxies();
    if (i < physical)
        return const_cast<APGridList&>(mGrids).getPhysicalProxy(i);
    if (i - physical >= getNumLogicalProxies()) {
        ErrorLog::error("WiringState::getProxy(%d): We don't have this many proxies.\n", i - physical);
        return nullptr;
    }
    return &mLogicalProxies[static_cast<size_t>(i - physical)];
}

ComponentProxy* WiringState::getProxy(int32_t i)
{
    markDirty();
    return const_cast<ComponentProxy*>(static_cast<const WiringState*>(this)->getProxy(i));
}

const ComponentProxy* WiringState::getProxyByID(int32_t id) const
{
    if (const PhysicalProxy* proxy = const_cast<APGridList&>(mGrids).findProxyById(id))
        return proxy;
    // Scans logical proxies newest first, so with duplicate ids the latest added wins.
    for (auto it = mLogicalProxies.rbegin(); it != mLogicalProxies.rend(); ++it)
        if (it->getId() == id)
            return &*it;
    return nullptr;
}

ComponentProxy* WiringState::getProxyByID(int32_t id)
{
    markDirty();
    return const_cast<ComponentProxy*>(static_cast<const WiringState*>(this)->getProxyByID(id));
}

const LogicalProxy* WiringState::getLogicalProxy(int32_t i) const
{
    // Shifts the index past the physical proxies so that getProxy's range check and logging apply.
    return static_cast<const LogicalProxy*>(getProxy(i + getNumPhysicalProxies()));
}

LogicalProxy* WiringState::getLogicalProxy(int32_t i)
{
    return static_cast<LogicalProxy*>(getProxy(i + getNumPhysicalProxies()));
}

bool WiringState::anyWire(const WirePredicate& predicate) const
{
    // Stops at the first wire the predicate accepts; an empty list gives false.
    return std::any_of(mWires.begin(), mWires.end(), [&](const LogicalWire& wire) { return predicate(wire); });
}

bool WiringState::newVehicle(const std::string& extends, const std::string& name, const std::string& description)
{
    mExtends = extends;
    mName = name;
    mDescription = description;
    // Only the components are cleared from the grids; the chassis model name is kept. Returns true
    // every time.
    mGrids.clearComponents();
    mLogicalProxies.clear();
    mWires.clear();
    mDebugging = false;
    mDirty = 2;
    return true;
}

void WiringState::removeWiresOf(int32_t id)
{
    // Each wire with this id as source or destination moves to the pending list in order,
    // replacing what was parked. The id is recorded even if no wire matches, so adding it back
    // then restores nothing.
    mPendingWires.clear();
    mPendingComponentId = id;
    bool moved = false;
    for (auto it = mWires.begin(); it != mWires.end();) {
        if (it->getSourceCompID() == id || it->getDestCompID() == id) {
            mPendingWires.push_back(std::move(*it));
            it = mWires.erase(it);
            moved = true;
        } else {
            ++it;
        }
    }
    if (moved)
        markDirty();
}
