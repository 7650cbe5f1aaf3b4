#include "vm/TempVm.h"

#include <memory>

#include "vm/VirtualMachine.h"

VmID createVM()
{
    return adoptVM(std::make_unique<VirtualMachine>());
}

VmID adoptVM(std::unique_ptr<VirtualMachine> vm)
{
    // A machine that got no ID (all in use) goes at once: 0, which no machine has.
    if (!vm->isRegistered())
        return 0;
    // The ID registry owns the machine from here on; destroyVM deletes it.
    return vm.release()->getID();
}

void destroyVM(VmID id)
{
    std::unique_ptr<VirtualMachine> owned(dynamic_cast<VirtualMachine*>(VmMachine::lookup(id)));
}

TempVmManager::~TempVmManager()
{
    for (const VmID id : mIdle)
        destroyVM(id);
}

VmID TempVmManager::acquire()
{
    if (mIdle.empty())
        return createVM();
    const VmID id = mIdle.front();
    mIdle.pop_front();
    return id;
}

void TempVmManager::release(VmID id)
{
    if (id == 0)
        return; // no machine was made
    mIdle.push_back(id);
}
