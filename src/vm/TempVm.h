#pragma once
// Creating and destroying machines by ID, and a pool of idle machines for one-off calls.

#include <list>
#include <memory>

#include "util/Singleton.h"
#include "vm/VmMachine.h"

class VirtualMachine;

// A new machine, registered under the returned ID (0, and no machine, when all are in use).
VmID createVM();
// Hands a machine of any kind to the ID registry; destroyVM deletes it. A machine that got
// no ID is deleted at once and gives 0.
VmID adoptVM(std::unique_ptr<VirtualMachine> vm);
// Deletes the machine of an ID; an unregistered ID does nothing.
void destroyVM(VmID id);

class TempVmManager : public Singleton<TempVmManager> {
public:
    ~TempVmManager() override;

    static TempVmManager* getInstance() { return instance(); }
    // An idle machine's ID (as it was released), or a new machine's.
    VmID acquire();
    void release(VmID id);
    const std::list<VmID>& idle() const { return mIdle; }

private:
    std::list<VmID> mIdle;
};

// Holds a temporary machine for one scope.
class TempVm {
public:
    TempVm() : mID(TempVmManager::getInstance()->acquire()) {}
    ~TempVm() { TempVmManager::getInstance()->release(mID); }
    TempVm(const TempVm&) = delete;
    TempVm& operator=(const TempVm&) = delete;

    VmID getID() const { return mID; }

private:
    VmID mID;
};
