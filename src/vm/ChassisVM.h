#pragma once
// A chassis machine: its own script object is the chassis, and its script names the model.

#include "vm/VehicleVM.h"

class ChassisVM : public VehicleVM {
public:
    ChassisVM() = default;
    bool instantiateLoadedClass(VmClass* cls, const std::string& spec) override;
};
