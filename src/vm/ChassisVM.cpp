#include "vm/ChassisVM.h"

#include "util/ErrorLog.h"
#include "vm/Qelfunc.h"

bool ChassisVM::instantiateLoadedClass(VmClass* cls, const std::string& spec)
{
    if (!VirtualMachine::instantiateLoadedClass(cls, spec))
        return false;
    mChassis = getThis();
    Qelfunc<std::string> modelName(this, &mChassis, "getModelName", std::string());
    if (!modelName.succeeded()) {
        ErrorLog::error("VehicleVM(%s)::getChassisProperty(%s): can't call method on chassis %s.\n",
                        getName().c_str(), "getModelName", mChassis.getClassName().c_str());
        return false;
    }
    mChassisModelName = modelName.result();
    return true;
}
