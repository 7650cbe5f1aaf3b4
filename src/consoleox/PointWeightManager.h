#pragma once
// The point and weight limits of the selected scenario and the labels that show them:
// keeps the current slot's totals up to date from the component events (the totals live
// in the match maker's slot records), writes every slot's, every team's and the current
// vehicle's figures into the console's labels, turns a team over a limit red and then
// reports that the limits are not kept (the Go button stays disabled). The developer
// command "nolimits" lifts both limits for the rest of the run.

#include <cstdint>
#include <set>
#include <string>

#include "event/EventHandler.h"
#include "util/Singleton.h"
#include "world/ScenarioRules.h"

class ComponentProxy;
class Label;

// The world reads the process-wide manager's limits through VehicleLimits.
class PointWeightManager : public event::EventHandler, public Singleton<PointWeightManager>, public VehicleLimits {
public:
    // The process-wide manager, which the world reads the limits of (a manager made apart
    // from it is not installed).
    static PointWeightManager* getInstance();

    PointWeightManager();
    ~PointWeightManager() override;

    // The arena sets them while it loads a scenario; 0 is no limit.
    void setLimits(int32_t pointLimit, int32_t weightLimit);
    // 0 while the limits are lifted.
    int32_t getPointLimit() const override { return mNoLimits ? 0 : mPointLimit; }
    int32_t getWeightLimit() const override { return mNoLimits ? 0 : mWeightLimit; }
    // Nothing switches the limits on again.
    void disableLimits() { mNoLimits = true; }
    bool limitsOk() const { return mNoLimits || mWithinLimits; }

    // Never claims an event.
    bool handleEvent(const event::Event& event) override;
    // Rewrites every point and weight label; the current slot is the same afterwards.
    void refresh();
    // No scenario is selected (its load failed): no limits, and the labels of the match
    // maker's slots and teams and the summaries show nothing. Called while the slots are
    // still there.
    void clearScenario();

    // "Points: " and the points, then (unless weight is -1) " Weight:" and the weight.
    static void setPointsWeightText(Label& label, int32_t points, int32_t weight);

private:
    void applyComponentEvent(const event::Event& event);
    void refreshTeam(int32_t team, const std::string& layout);
    void refreshSummary(int32_t team);
    // The labels a layout must have: a missing one is logged once and skipped.
    Label* requiredLabel(const std::string& name);
    Label* summaryLabel(const char* name);

    int32_t mPointLimit = 0;
    int32_t mWeightLimit = 0;
    bool mNoLimits = false;
    bool mWithinLimits = false;
    std::set<std::string> mReported;
};

// The component-cost events of a component entering or leaving the current vehicle: the
// proxy's added or removed type, "name class", its point cost and its weight.
void fillComponentAddedEvent(const ComponentProxy& proxy, event::Event& event);
void fillComponentRemovedEvent(const ComponentProxy& proxy, event::Event& event);

// Registers "nolimits".
void registerPointWeightCommands();
