#pragma once
// A vehicle's machine: instantiating the vehicle's class also instantiates the chassis class
// its script names (as a physical component of the same machine) and learns the chassis
// model's name; the world reads the chassis' properties through it.

#include <cstdint>
#include <string>

#include "vm/VirtualMachine.h"

class VehicleVM : public VirtualMachine {
public:
    VehicleVM() = default;

    bool instantiateLoadedClass(VmClass* cls, const std::string& spec) override;

    // Calls the chassis object's method without arguments for a typed result; false, with
    // the "can't call method on chassis" line, when the call fails (out keeps its value).
    bool getChassisProperty(const std::string& methodName, std::string& out);
    bool getChassisProperty(const std::string& methodName, float& out);
    bool getChassisProperty(const std::string& methodName, int32_t& out);

    // The class name of the chassis object (empty before the chassis is instantiated).
    std::string getChassisClassName() const { return mChassisObject.getClassName(); }
    const std::string& getChassisModelName() const { return mChassisModelName; }
    VmData& getChassisObject() { return mChassisObject; }
    const VmData& getChassisObject() const { return mChassisObject; }

protected:
    template <class T>
    bool chassisProperty(const std::string& methodName, T& out);

    VmData mChassisObject;
    std::string mChassisModelName;
};
