/*
 * Manages one script machine per object by its ID. LoadVm destroys any current machine, builds a
 * new one through the virtual createVM and loads the class file into it. getVM looks the ID up on
 * every call, and the destructor destroys the machine. tick only runs the update handlers.
 */
#include "world/Thinking.h"

#include "util/ErrorLog.h"
#include "vm/TempVm.h"
#include "vm/VirtualMachine.h"

Thinking::Thinking()
{
    // This runs inside a constructor, so the virtual createVM reached through LoadVm is Thinking's
    // own, even for a subclass.
    LoadVm(NULL_CLASS_FILE, "");
}

Thinking::Thinking(const Thinking& other) : AbstractWorldObject(other)
{
    ErrorLog::error("Warning: Thinking copy constructor doing nothing.\n");
}

Thinking::~Thinking()
{
    if (mVmID != 0)
        destroyVM(mVmID);
    mVmID = 0;
}

bool Thinking::LoadVm(const std::string& fileName, const std::string& systemObjectName)
{
    // An empty name leaves the current machine untouched.
    if (fileName.empty()) {
        ErrorLog::error("Thinking::LoadVm(): no class file named.\n");
        return false;
    }
    if (mVmID != 0) {
        destroyVM(mVmID);
        mVmID = 0;
    }
    // This call is virtual, so a subclass can build its own kind of machine here.
    createVM();
    VirtualMachine* vm = getVM();
    if (vm != nullptr && vm->loadVMF(fileName, false, systemObjectName))
        return true;
    ErrorLog::error("Thinking::LoadVm(%s, %s): can't load .vmf!\n", fileName.c_str(), systemObjectName.c_str());
    return false;
}

void Thinking::resetVM()
{
    if (VirtualMachine* vm = getVM())
        vm->reset();
}

void Thinking::tick(float)
{
    if (mVmID == 0)
        ErrorLog::error("Thinking::tick(): object owns no machine.\n");
    mUpdateHandlers.invokeHandlers();
}

bool Thinking::callMethod(const std::string& name)
{
    VirtualMachine* vm = getVM();
    if (vm == nullptr)
        return false;
    return isRunSuccess(vm->callMethod(name, 0, nullptr));
}

// A second machine replaces the first, which is destroyed (it was left registered for ever).
void Thinking::createVM()
{
    if (mVmID != 0)
        destroyVM(mVmID);
    mVmID = ::createVM();
}

VirtualMachine* Thinking::getVM()
{
    if (mVmID == 0) {
        ErrorLog::error("Thinking::getVM(): object owns no machine.\n");
        return nullptr;
    }
    // A machine of another kind fails the cast and is reported as missing.
    auto* vm = dynamic_cast<VirtualMachine*>(VmMachine::lookup(mVmID));
    if (vm == nullptr)
        ErrorLog::error("Thinking::getVM(): machine %d doesn't exist.\n", mVmID);
    return vm;
}
