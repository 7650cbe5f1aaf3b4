/*
 * Instantiates the class as usual, then keeps its own object as the chassis and reads the model
 * name.
 */
#include "vm/ChassisVM.h"

bool ChassisVM::instantiateLoadedClass(VmClass* cls, const std::string& spec)
{
    if (!VirtualMachine::instantiateLoadedClass(cls, spec))
        return false;
    mChassisObject = getThis();
    return getChassisProperty("getModelName", mChassisModelName);
}
