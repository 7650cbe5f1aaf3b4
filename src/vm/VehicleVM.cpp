#include "vm/VehicleVM.h"

bool VehicleVM::instantiateLoadedClass(VmClass* cls, const std::string& spec)
{
    // Binding the vehicle's chassis is the world's part.
    return VirtualMachine::instantiateLoadedClass(cls, spec);
}
