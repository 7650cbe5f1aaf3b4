/*
 * Keeps one process-wide record of the installed limits, component rules and scenario path keeper.
 * The record is a function-local static, built on first use. Installing overwrites the entry.
 * Removing clears it only when the given pointer is the one installed, so an old manager going
 * away leaves its replacement in place. A path given while no keeper is installed waits in the
 * record for the next keeper.
 */
#include "world/ScenarioRules.h"

#include <optional>

namespace {

struct InstalledScenarioRules {
    VehicleLimits* limits = nullptr;
    ComponentRules* components = nullptr;
    ScenarioPathKeeper* pathKeeper = nullptr;
    // A path given while no keeper was installed.
    std::optional<std::string> waitingPath;
};

InstalledScenarioRules& installedScenarioRules()
{
    static InstalledScenarioRules rules;
    return rules;
}

} // namespace

VehicleLimits* vehicleLimits() { return installedScenarioRules().limits; }

void installVehicleLimits(VehicleLimits* limits) { installedScenarioRules().limits = limits; }

void removeVehicleLimits(const VehicleLimits* limits)
{
    if (installedScenarioRules().limits == limits)
        installedScenarioRules().limits = nullptr;
}

ComponentRules* componentRules() { return installedScenarioRules().components; }

void installComponentRules(ComponentRules* rules) { installedScenarioRules().components = rules; }

void removeComponentRules(const ComponentRules* rules)
{
    if (installedScenarioRules().components == rules)
        installedScenarioRules().components = nullptr;
}

void keepScenarioPath(const std::string& path)
{
    InstalledScenarioRules& rules = installedScenarioRules();
    if (rules.pathKeeper != nullptr)
        rules.pathKeeper->setScenarioPath(path);
    else
        rules.waitingPath = path;
}

void keptScenarioNotLoaded()
{
    // Without a keeper the notice is dropped, and any waiting path stays.
    if (ScenarioPathKeeper* keeper = installedScenarioRules().pathKeeper)
        keeper->scenarioNotLoaded();
}

void installScenarioPathKeeper(ScenarioPathKeeper* keeper)
{
    InstalledScenarioRules& rules = installedScenarioRules();
    rules.pathKeeper = keeper;
    // Installing null keeps the waiting path for a later keeper.
    if (keeper != nullptr && rules.waitingPath) {
        keeper->setScenarioPath(*rules.waitingPath);
        // Cleared so that a second keeper does not receive the same path again.
        rules.waitingPath.reset();
    }
}

void removeScenarioPathKeeper(const ScenarioPathKeeper* keeper)
{
    if (installedScenarioRules().pathKeeper == keeper)
        installedScenarioRules().pathKeeper = nullptr;
}
