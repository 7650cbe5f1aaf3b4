// Loading a scenario's vehicle into the arena: the vehicle object and its machine, the
// chassis the scenario allows, the chassis' type, model, weight and damage capacity, the
// components the vehicle script adds, and the team's point and weight limits.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/PhysicsData.h"
#include "graphics/Structure.h"
#include "util/ErrorLog.h"
#include "util/TraceBack.h"
#include "util/console/SlowableClock.h"
#include "vm/Qelfunc.h"
#include "vm/VehicleVM.h"
#include "world/Arena.h"
#include "world/ObjectPool.h"
#include "world/ScenarioRules.h"
#include "world/Vehicle.h"

namespace {

// The chassis type of the script's text; -1 when it names none (letter case counts).
int32_t chassisTypeOf(const std::string& text)
{
    if (text == "FourWheeledChassis")
        return CHASSIS_FOUR_WHEEL;
    if (text == "TreadedChassis")
        return CHASSIS_TREADS;
    if (text == "HovercraftChassis")
        return CHASSIS_HOVERCRAFT;
    return -1;
}

// weight x 1000 + 0.5, truncated, within the integer range (a script can report any weight).
int32_t registryWeight(float weight)
{
    const double scaled = static_cast<double>(weight) * 1000.0 + 0.5;
    if (!(scaled > static_cast<double>(INT32_MIN)))
        return INT32_MIN;
    return static_cast<int32_t>(std::min(scaled, static_cast<double>(INT32_MAX)));
}

// False, with one line while errors are logged, when a set limit (not 0) is below the total.
bool withinLimit(const std::string& file, int32_t team, const char* quantity, int32_t total, const char* exceeds,
                 int32_t limit)
{
    if (limit == 0 || total <= limit)
        return true;
    if (ErrorLog::isEnabled('e'))
        ErrorLog::writeLine("Arena::loadVehicle(" + file + "): team " + std::to_string(team) + "'s total component " +
                            quantity + " " + std::to_string(total) + " now " + exceeds + " " + std::to_string(limit));
    return false;
}

} // namespace

int32_t Arena::loadVehicle(const std::string& file, int32_t team, int32_t slot)
{
    // Only a successful end gives the flag back: any failed load of a run leaves it false.
    const bool saved = mVehiclesLoaded;
    mVehiclesLoaded = false;
    if (file.empty())
        return 0;

    auto created = std::make_unique<Vehicle>();
    created->setMotionTime(SlowableClock::getInstance()->getRealTime());
    const int32_t id = ObjectPool::Register(static_cast<Visible&>(*created));
    if (id == 0) {
        // Never registered, so nothing else would ever delete it.
        ErrorLog::error("World::loadVehicle: RegisterVisible failed.\n");
        return 0;
    }
    Vehicle* vehicle = created.release(); // the pool owns it from here
    if (!ObjectPool::RegisterThinking(id)) {
        ErrorLog::error("World::loadVehicle: RegisterThinking failed.\n");
        return 0;
    }
    if (!ObjectPool::RegisterMoving(id)) {
        ErrorLog::error("World::loadVehicle: RegisterMoving failed.\n");
        return 0;
    }

    mTeams.emplace(id, VehicleEntry{team, slot, 0, 0});
    // From here on every failure takes the registry entry out again.
    auto fail = [this, id]() {
        mTeams.erase(id);
        return 0;
    };

    if (!vehicle->LoadVm(file, "VehicleSystemObject")) {
        ErrorLog::error("Arena::loadVehicle(%s): can't load vehicle!\n", file.c_str());
        return fail();
    }
    auto* vm = dynamic_cast<VehicleVM*>(vehicle->getVM());
    if (vm == nullptr) {
        ErrorLog::error("Arena::loadVehicle(%s): can't load vehicle!\n", file.c_str());
        return fail();
    }
    vm->setOwnerID(id);
    const std::string chassisClass = vm->getChassisClassName();
    const ComponentRules* rules = componentRules();
    if (rules != nullptr && !rules->isComponentAuthorized(chassisClass, *vm)) {
        ErrorLog::error("Arena::loadVehicle(%s): can't use chassis %s for this scenario\n", file.c_str(),
                        chassisClass.c_str());
        return fail();
    }

    std::string typeText;
    if (!vm->getChassisProperty("getChassisType", typeText)) {
        ErrorLog::error("Arena::loadVehicle(%s): can't call %s.getChassisType()\n", file.c_str(), chassisClass.c_str());
        return fail();
    }
    const int32_t type = chassisTypeOf(typeText);
    if (type < 0) {
        ErrorLog::error("Arena::loadVehicle(%s): chassis %s returned invalid chassis type %s\n", file.c_str(),
                        chassisClass.c_str(), typeText.c_str());
        return fail();
    }

    PhysicsData physics;
    const CoordFrame origin;
    graphics::Structure chassisModel;
    vehicle->addModelWithCollision(vm->getChassisModelName(), &physics, &origin, &chassisModel);
    vehicle->setPhysicsData(physics);

    float damageCapacity = 10.0f;
    if (!vm->getChassisProperty("getDamageCapacity", damageCapacity)) {
        ErrorLog::error("Arena::loadVehicle(%s): can't call %s.getDamageCapacity(), using default of %f.\n",
                        file.c_str(), chassisClass.c_str(), 10.0);
        damageCapacity = 10.0f;
    }
    if (!std::isfinite(damageCapacity)) {
        // A non-number would leave the vehicle's hit points unusable for the whole run.
        ErrorLog::error("Arena::loadVehicle(%s): %s.getDamageCapacity() is not a finite number, using default of %f.\n",
                        file.c_str(), chassisClass.c_str(), 10.0);
        damageCapacity = 10.0f;
    }
    vehicle->setDamageCapacity(damageCapacity);
    int32_t chassisWeight = 1000;
    if (!vm->getChassisProperty("getChassisWeight", chassisWeight)) {
        ErrorLog::error("Arena::loadVehicle(%s): can't call %s.getChassisWeight(), using default of %d.\n",
                        file.c_str(), chassisClass.c_str(), 1000);
        chassisWeight = 1000;
    }
    vehicle->Moving::setWeight(static_cast<float>(chassisWeight) * 0.001f);

    vehicle->setChassis(type);
    const OrientedBox& box = chassisModel.getBoundingBox();
    vehicle->getChassis()->setWheelBase(box.halfExtent1);
    vehicle->getChassis()->setLength(box.halfExtent0);

    Qelsub parentID(vm, &vm->getChassisObject());
    parentID.pushInt(id);
    parentID.call("setParentObjectID");

    {
        CALL_TRACE("Arena::loadVehicle: loadComponents()");
        Qelfunc<bool> components(vm, nullptr, false);
        components.pushInt(id);
        if (!components.call("loadComponents")) {
            ErrorLog::error("Arena::loadVehicle(%s): couldn't call loadComponents().\n", file.c_str());
            return fail();
        }
        if (!components.result()) {
            ErrorLog::error("Arena::loadVehicle(%s): can't load components; vehicle not loaded.\n", file.c_str());
            return fail();
        }
    }

    if (!vehicle->allPhysicalComponentsPlaced()) {
        if (ErrorLog::isEnabled('e'))
            ErrorLog::writeLine("Arena::loadVehicle(" + file +
                                "): not all physical components have been placed, can't load vehicle");
        return fail();
    }

    // Weight first: a vehicle over the weight limit is never tested against the point limit.
    const VehicleLimits* limits = vehicleLimits(); // none: no limits
    VehicleEntry& entry = mTeams[id];
    entry.weight = registryWeight(vehicle->getWeight());
    if (!withinLimit(file, team, "weight", getTeamWeight(team), "exceeds scenario weight limit",
                     limits != nullptr ? limits->getWeightLimit() : 0))
        return fail();
    entry.points = vehicle->getPointCost();
    if (!withinLimit(file, team, "points", getTeamPoints(team), "exceed scenario points limit",
                     limits != nullptr ? limits->getPointLimit() : 0))
        return fail();

    mVehiclesLoaded = saved;
    return id;
}
