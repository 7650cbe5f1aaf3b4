/*
 * Builds a vehicle around a replaceable chassis. integrate asks the chassis for forces, then
 * friction, then its own step when it handles motion itself. setChassis swaps the drive model and
 * links it to the chassis object of the vehicle machine when there is one.
 */
#include "world/Vehicle.h"

#include "util/ErrorLog.h"
#include "vm/Qelsub.h"
#include "vm/TempVm.h"
#include "vm/VehicleVM.h"
#include "world/Arena.h"
#include "world/FourWheel.h"
#include "world/Hovercraft.h"
#include "world/Treads.h"
#include "world/World.h"

Vehicle::Vehicle() { setChassis(CHASSIS_HOVERCRAFT); }

// AbstractWorldObject is named first because, as a virtual base, only the most derived class
// initialises it.
Vehicle::Vehicle(const Vehicle& other)
    : AbstractWorldObject(other), Moving(other), Thinking(other), ComponentHolder(other)
{
    // A chassis of its own (never an unset pointer): same kind and settings.
    mChassis = other.mChassis->clone();
    // clone copies the kind and settings; the parent is set here so the new chassis belongs to the
    // copy.
    mChassis->setParent(this);
}

Vehicle::~Vehicle()
{
    if (Arena* arena = World::getInstance()->getArena())
        arena->removeVehicle(*this);
    if (getVmID() != 0) {
        if (VirtualMachine* vm = getVM()) {
            for (const VmData& component : getComponents()) {
                VmData target = component;
                Qelsub dead(vm, &target, "VehicleDead");
            }
        }
    }
    mChassis.reset();
}

void Vehicle::createVM()
{
    // Thinking's constructor runs Thinking::createVM, not this one, so the machine becomes a
    // VehicleVM only once createVM or LoadVm runs on the finished vehicle.
    if (getVmID() != 0)
        destroyVM(getVmID());
    setVmID(adoptVM(std::make_unique<VehicleVM>()));
}

void Vehicle::setChassis(int32_t type)
{
    const bool hadChassis = mChassis != nullptr;
    const float wheelBase = hadChassis ? mChassis->getWheelBase() : 0.0f;
    const float length = hadChassis ? mChassis->getLength() : 0.0f;
    mChassis.reset();
    switch (type) {
    case CHASSIS_FOUR_WHEEL: mChassis = std::make_unique<FourWheel>(); break;
    case CHASSIS_TREADS: mChassis = std::make_unique<Treads>(); break;
    case CHASSIS_HOVERCRAFT: mChassis = std::make_unique<Hovercraft>(); break;
    default:
        ErrorLog::error("Vehicle::setChassis(%d): bad chassis type; making a hovercraft.\n", type);
        mChassis = std::make_unique<Hovercraft>();
        break;
    }
    mChassis->setParent(this);
    // Only a swap carries the old sizes over; the constructor's first chassis keeps its defaults.
    if (hadChassis) {
        mChassis->setWheelBase(wheelBase);
        mChassis->setLength(length);
    }
    if (getVmID() == 0)
        return;
    auto* vm = dynamic_cast<VehicleVM*>(VmMachine::lookup(getVmID()));
    if (vm != nullptr)
        mChassis->attachScript(*vm, vm->getChassisObject());
}

VmData& Vehicle::getChassisObject()
{
    auto* vm = getVmID() == 0 ? nullptr : dynamic_cast<VehicleVM*>(VmMachine::lookup(getVmID()));
    if (vm == nullptr) {
        ErrorLog::error("Vehicle::getChassisObject: the vehicle's machine is not a vehicle machine.\n");
        // The fallback is reset on every failure, so the returned reference stays valid and never
        // carries an earlier caller's edits.
        mNoChassisObject = VmData();
        return mNoChassisObject;
    }
    return vm->getChassisObject();
}

void Vehicle::integrate(double time)
{
    mChassis->applyForces(time);
    mChassis->applyFriction(time);
    if (!mChassis->integrate(time))
        Moving::integrate(time);
}

void Vehicle::setWeight(float weight)
{
    ComponentHolder::setWeight(weight);
    setChildMass(weight);
}
