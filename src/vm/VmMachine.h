#pragma once
// What script values need of a machine: its ID, its heap, its name for printing and the
// destroy call of a released object. The virtual machine derives from this; its
// constructor calls registerMachine() once it is ready, and its destructor calls
// unregisterMachine() before it tears down anything that values may still refer to.

#include <cstdint>
#include <memory>
#include <string>

using VmID = int16_t;

class VmData;
class VmHeap;

class VmMachine {
public:
    static constexpr int32_t HEAP_CELLS = 0x4000;
    static constexpr VmID MIN_ID = 1;
    static constexpr VmID MAX_ID = 2000;

    virtual ~VmMachine();
    VmMachine(const VmMachine&) = delete;
    VmMachine& operator=(const VmMachine&) = delete;

    // 0 until registered; kept after unregistering for the machine's own messages.
    VmID getID() const { return mID; }
    bool isRegistered() const { return mRegistered; }
    VmHeap& getHeap() { return *mHeap; }
    const VmHeap& getHeap() const { return *mHeap; }

    virtual const std::string& getName() const = 0;
    // Runs the object's destroy method when its class has one.
    virtual void callDestroy(const VmData& object) = 0;

    // The live machine registered under an ID, or null.
    static VmMachine* lookup(VmID id);
    static int32_t liveCount();

    // Values that outlive their machine keep its ID from being handed out again until the
    // last of them is gone, so they can never reach a newer machine's heap.
    static void noteInertCopy(VmID id);
    static void noteInertRelease(VmID id);
    static int32_t inertCount(VmID id);

protected:
    VmMachine();
    // Takes a new ID from the "VMID" manager and makes the machine reachable by it.
    void registerMachine();
    // Makes the machine unreachable and detaches its heap; idempotent.
    void unregisterMachine();

private:
    VmID mID = 0;
    bool mRegistered = false;
    std::unique_ptr<VmHeap> mHeap;
};
