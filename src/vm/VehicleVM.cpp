/*
 * Extends class instantiation for vehicles. After the base machine builds the vehicle object, the
 * vehicle script's getChassisName is called. The chassis class it names is then instantiated on
 * the same machine with a PhysicalComponentSystemObject. The new object is popped into
 * mChassisObject, and its getModelName result is stored. The typed getChassisProperty overloads
 * all forward to one template that calls a method on the stored chassis object.
 */
#include "vm/VehicleVM.h"

#include "util/ErrorLog.h"
#include "vm/Qelfunc.h"

bool VehicleVM::instantiateLoadedClass(VmClass* cls, const std::string& spec)
{
    if (!VirtualMachine::instantiateLoadedClass(cls, spec))
        return false;
    Qelfunc<std::string> chassisName(this, nullptr, std::string());
    // The chassis name comes from the script itself, so a script that cannot answer fails the
    // whole instantiation.
    if (!chassisName.call("getChassisName")) {
        ErrorLog::error("VehicleVM::instantiateLoadedClass(%s): can't call getChassisName\n", getName().c_str());
        return false;
    }
    const uint32_t height = getStackOps().size();
    // A successful init leaves the chassis object on the operand stack, so the stack must have
    // grown as well.
    if (!initWithSystemObject(chassisName.result(), "PhysicalComponentSystemObject") ||
        getStackOps().size() <= height) {
        // Whatever the failed instantiation left belongs to nobody.
        getStackOps().popToSize(height);
        ErrorLog::error("VehicleVM::instantiateLoadedClass(%s): can't instantiate chassis %s\n", getName().c_str(),
                        chassisName.result().c_str());
        return false;
    }
    getStackOps().popData(mChassisObject);
    // Instantiation counts as successful only if the chassis' model name can also be read.
    return getChassisProperty("getModelName", mChassisModelName);
}

template <class T>
bool VehicleVM::chassisProperty(const std::string& methodName, T& out)
{
    // out is handed to the call as its starting value. It is replaced only after a successful
    // call.
    Qelfunc<T> call(this, &mChassisObject, out);
    if (call.call(methodName)) {
        out = call.result();
        return true;
    }
    ErrorLog::error("VehicleVM(%s)::getChassisProperty(%s): can't call method on chassis %s.\n", getName().c_str(),
                    methodName.c_str(), mChassisObject.getClassName().c_str());
    return false;
}

bool VehicleVM::getChassisProperty(const std::string& methodName, std::string& out)
{
    return chassisProperty(methodName, out);
}

bool VehicleVM::getChassisProperty(const std::string& methodName, float& out)
{
    return chassisProperty(methodName, out);
}

bool VehicleVM::getChassisProperty(const std::string& methodName, int32_t& out)
{
    return chassisProperty(methodName, out);
}
