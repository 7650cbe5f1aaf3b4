#pragma once
// What the world asks of the game screens while it loads a scenario and its vehicles: the
// scenario's point and weight limits, which components it allows, and who keeps the path of
// the scenario being loaded. The screens' process-wide managers install themselves when
// they are made and remove themselves when they go; until one is made the world gets the
// answers of a fresh one (no limits, every component allowed).

#include <cstdint>
#include <string>

class VirtualMachine;

// The selected scenario's limits; 0 is no limit.
class VehicleLimits {
public:
    virtual ~VehicleLimits() = default;
    virtual int32_t getPointLimit() const = 0;
    virtual int32_t getWeightLimit() const = 0;
};

// The selected scenario's rule on the classes a vehicle may use.
class ComponentRules {
public:
    virtual ~ComponentRules() = default;
    virtual bool isComponentAuthorized(const std::string& className, VirtualMachine& machine) const = 0;
};

// Keeps the path of the scenario being loaded (AI vehicles load from its folder).
class ScenarioPathKeeper {
public:
    virtual ~ScenarioPathKeeper() = default;
    virtual void setScenarioPath(const std::string& path) = 0;
    // The scenario of the last path did not load: nothing an earlier scenario set up (its
    // slots, its limits) may stay on the screens as if it were selected.
    virtual void scenarioNotLoaded() {}
};

// The limits in use, or null (no limits).
VehicleLimits* vehicleLimits();
// Installs limits (not owned; null for none).
void installVehicleLimits(VehicleLimits* limits);
// Removes the limits when they are the ones installed.
void removeVehicleLimits(const VehicleLimits* limits);

// The component rules in use, or null (every component allowed).
ComponentRules* componentRules();
void installComponentRules(ComponentRules* rules);
void removeComponentRules(const ComponentRules* rules);

// Hands the path to the installed keeper; without one, the next keeper installed gets it.
void keepScenarioPath(const std::string& path);
// Tells the installed keeper that the scenario of the last path did not load.
void keptScenarioNotLoaded();
// Installs a keeper (not owned) and hands it a path that waited for one.
void installScenarioPathKeeper(ScenarioPathKeeper* keeper);
// Removes the keeper when it is the one installed; a later keeper starts without a path.
void removeScenarioPathKeeper(const ScenarioPathKeeper* keeper);
