#pragma once
// A vehicle's machine: it knows its chassis object and the chassis model's name.

#include <string>

#include "vm/VirtualMachine.h"

class VehicleVM : public VirtualMachine {
public:
    VehicleVM() = default;

    bool instantiateLoadedClass(VmClass* cls, const std::string& spec) override;

    const VmData& getChassis() const { return mChassis; }
    const std::string& getChassisModelName() const { return mChassisModelName; }

protected:
    VmData mChassis;
    std::string mChassisModelName;
};
