#include "vm/TempVm.h"

#include <memory>

#include "vm/VirtualMachine.h"

VmID createVM()
{
    return adoptVM(std::make_unique<VirtualMachine>());
}

VmID adoptVM(std::unique_ptr<VirtualMachine> vm)
{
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
    mIdle.push_back(id);
}
