#pragma once
// The drive model of a vehicle: each tick it applies its forces and friction to the
// vehicle's kinematics and either moves the body itself (integrate answers true) or leaves
// the free integration to the vehicle. Hovercraft, four-wheel and treads derive from it.

#include <cstdint>
#include <memory>

#include "util/math/Vector.h"

class Kinematics;
class Vehicle;
class VirtualMachine;
class VmData;

// Chassis type numbers as the arena derives them from the chassis script.
enum ChassisType : int32_t { CHASSIS_HOVERCRAFT = 0, CHASSIS_FOUR_WHEEL = 1, CHASSIS_TREADS = 2 };

class Chassis {
public:
    Chassis() = default;
    Chassis(const Chassis&) = default;
    Chassis& operator=(const Chassis&) = delete;
    virtual ~Chassis() = default;

    // Reads what the chassis needs of its script (nothing by default).
    virtual void attachScript(VirtualMachine& /*machine*/, VmData& /*chassisObject*/) {}
    // The three tick operations get the absolute simulation time.
    virtual void applyForces(double time) = 0;
    // True when the chassis moved the body itself.
    virtual bool integrate(double time) = 0;
    virtual void applyFriction(double time) = 0;
    // A chassis of the same kind and settings, for a vehicle's copy (its parent is not set).
    virtual std::unique_ptr<Chassis> clone() const = 0;
    virtual int32_t getType() const = 0;

    void setParent(Vehicle* newParent);
    Vehicle* getParent() const { return mParent; }
    // A value of 0 or below (a flat chassis model) is logged and stored all the same.
    void setWheelBase(float newWheelBase);
    float getWheelBase() const { return mWheelBase; }
    void setLength(float newLength);
    float getLength() const { return mLength; }
    float getHeight() const { return mHeight; }
    // The parent's horizontal acceleration and force; zero (logged) without a parent.
    math::Vector getParentAcceleration() const;
    math::Vector getParentHorizontalForce() const;

protected:
    // The parent, or null after a line naming the operation (the chassis then does nothing).
    Vehicle* parent(const char* operation) const;

    Vehicle* mParent = nullptr;
    float mWheelBase = 0.3f;
    float mLength = 0.4f;
    float mHeight = 0.2f;
};
