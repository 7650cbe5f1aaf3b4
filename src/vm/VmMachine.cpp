/*
 * Gives each machine a small ID from one process-wide "VMID" manager, so values can find their
 * machine by ID. For each ID it also keeps a count of inert values that outlived their machine.
 * registerMachine takes an ID and tells the heap about it. unregisterMachine removes the ID,
 * detaches the heap and adds the number of values still outside to that ID's count. The manager's
 * hold-back test reads those counts, so an ID is not handed out again while its count is above
 * zero; noteInertRelease lowers it.
 */
#include "vm/VmMachine.h"

#include <array>

#include "util/ErrorLog.h"
#include "vm/IDManager.h"
#include "vm/VmHeap.h"

namespace {

using InertCounts = std::array<int32_t, VmMachine::MAX_ID + 1>;

// A function-local static, so the table exists on first use from any caller. It is indexed by the
// ID itself; validID keeps slot 0 from being touched.
InertCounts& inertCounts()
{
    static InertCounts counts{};
    return counts;
}

bool validID(VmID id)
{
    return id >= VmMachine::MIN_ID && id <= VmMachine::MAX_ID;
}

bool heldBack(VmID id)
{
    return validID(id) && inertCounts()[static_cast<std::size_t>(id)] > 0;
}

IDManager<VmID, VmMachine>& machineIDs()
{
    // The hold-back test is installed once, when the manager is first built, so it is in place
    // before any ID is created.
    static IDManager<VmID, VmMachine> ids = [] {
        IDManager<VmID, VmMachine> made("VMID", VmMachine::MIN_ID, VmMachine::MAX_ID);
        made.setHoldBack(heldBack);
        return made;
    }();
    return ids;
}

} // namespace

VmMachine::VmMachine() : mHeap(std::make_unique<VmHeap>(*this, HEAP_CELLS)) {}

VmMachine::~VmMachine()
{
    unregisterMachine();
}

VmMachine* VmMachine::lookup(VmID id)
{
    return machineIDs().lookup(id);
}

int32_t VmMachine::liveCount()
{
    return machineIDs().count();
}

void VmMachine::registerMachine()
{
    if (mRegistered)
        return;
    // Scripts make machines at will (a vehicle each, a brick each): a full ID space leaves
    // this one unregistered, and adoptVM refuses it, instead of ending the program.
    const VmID id = machineIDs().tryCreate(this);
    // Any result below MIN_ID is taken as failure; mID stays 0 and mRegistered stays false.
    if (id < MIN_ID) {
        ErrorLog::error("VmMachine: every machine ID (%d to %d) is in use; the new machine is not registered.\n",
                        MIN_ID, MAX_ID);
        return;
    }
    mID = id;
    mRegistered = true;
    mHeap->ownerRegistered(mID);
}

void VmMachine::unregisterMachine()
{
    if (!mRegistered)
        return;
    // Cleared first, so a second call (the destructor after an explicit unregister) returns at
    // once.
    mRegistered = false;
    machineIDs().remove(mID);
    // detach reports how many values are still outside. For example, 3 adds 3 to this ID's count,
    // and the ID stays held back until three releases.
    const int32_t outside = mHeap->detach(mID);
    if (outside > 0)
        inertCounts()[static_cast<std::size_t>(mID)] += outside;
}

void VmMachine::noteInertCopy(VmID id)
{
    if (validID(id))
        ++inertCounts()[static_cast<std::size_t>(id)];
}

void VmMachine::noteInertRelease(VmID id)
{
    // Stops at zero, so a release with no matching copy cannot make the count negative.
    if (validID(id) && inertCounts()[static_cast<std::size_t>(id)] > 0)
        --inertCounts()[static_cast<std::size_t>(id)];
}

int32_t VmMachine::inertCount(VmID id)
{
    return validID(id) ? inertCounts()[static_cast<std::size_t>(id)] : 0;
}
