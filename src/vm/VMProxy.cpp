/*
 * Gives one counted handle its own machine, made on the first getVM or ensureLoaded call. load
 * asks the virtual instantiate for a machine: the base class makes a plain one, VMProxyFor makes
 * its template type, and the vehicle-or-chassis variant picks a type from the class file. load
 * then loads either a class file or a class by name. On failure the machine is destroyed and the
 * handle stays unloaded, so the next request tries again. The destructor destroys a loaded machine
 * by its ID.
 */
#include "vm/VMProxy.h"

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "vm/ChassisVM.h"
#include "vm/InterpreterCode.h"
#include "vm/VehicleVM.h"
#include "vm/VmClassRegistry.h"

VMProxy::VMProxy(std::string className) : mClassName(std::move(className)) {}

VMProxy::VMProxy(std::string className, std::string systemObjectName)
    : mClassName(std::move(className)), mSystemObjectName(std::move(systemObjectName))
{
}

VMProxy::~VMProxy()
{
    if (!mLoaded)
        return;
    const VirtualMachine* vm = mVM;
    // mVM is set whenever mLoaded is true. It is read here only for this check, since destroyVM
    // works by ID.
    OMBRIX_ASSERT(vm);
    destroyVM(mVmID);
    mVM = nullptr;
    mVmID = 0;
    mLoaded = false;
}

VirtualMachine* VMProxy::getVM()
{
    ensureLoaded();
    return mVM;
}

bool VMProxy::ensureLoaded()
{
    if (!mLoaded)
        load();
    return mLoaded;
}

VirtualMachine* VMProxy::keep(std::unique_ptr<VirtualMachine> vm)
{
    // When adoptVM gives 0, no machine has that ID, and the lookup finds no machine.
    mVmID = adoptVM(std::move(vm));
    mVM = dynamic_cast<VirtualMachine*>(VmMachine::lookup(mVmID));
    return mVM;
}

VirtualMachine* VMProxy::instantiate()
{
    mVmID = createVM();
    mVM = dynamic_cast<VirtualMachine*>(VmMachine::lookup(mVmID));
    return mVM;
}

bool VMProxy::load()
{
    if (instantiate() == nullptr) {
        mLoaded = false;
        return false;
    }
    // Any of ':', '\', '/' or '.' marks a file path. For example, "designs/buggy.vmf" is loaded as
    // a file, while "Buggy" is loaded as a class name.
    const bool isFile = mClassName.find_first_of(":\\/.") != std::string::npos;
    const bool ok = isFile ? mVM->loadVMF(mClassName, false, mSystemObjectName)
                           : mVM->loadClass(mClassName, mSystemObjectName);
    if (!ok) {
        destroyVM(mVmID);
        mVM = nullptr;
        mVmID = 0;
        mLoaded = false;
        return false;
    }
    mLoaded = true;
    // From here on getClassName reports the class the machine actually loaded, not the name the
    // handle was given.
    mClassName = mVM->getLoadedClassName();
    return true;
}

VirtualMachine* VMVehicleOrChassisProxy::instantiate()
{
    VmClassID id = -1;
    const VmClass* cls = nullptr;
    // A return of 0 means the file loaded and id was set.
    if (vmcode::loadVMF(mClassName, id, false) == 0)
        cls = VmClassRegistry::checkClass(id);
    if (cls == nullptr) {
        ErrorLog::error("VMVehicleOrChassisProxy(%s)::instantiate(): can't load class from VMF file\n",
                        mClassName.c_str());
        return nullptr;
    }
    bool chassis = false;
    // The bound stops a parent cycle in a broken class file.
    for (int32_t depth = 0; cls != nullptr && depth <= 0x7fff && !chassis; ++depth) {
        chassis = cls->getName() == "Chassis";
        cls = cls->getParent();
    }
    if (chassis) {
        // instantiate runs before load reads the class, so the system object name set here is the
        // one the load uses.
        mSystemObjectName = "PhysicalComponentSystemObject";
        return keep(std::make_unique<ChassisVM>());
    }
    mSystemObjectName = "VehicleSystemObject";
    return keep(std::make_unique<VehicleVM>());
}
