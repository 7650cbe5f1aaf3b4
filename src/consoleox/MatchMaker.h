#pragma once
// The vehicle slots of the selected scenario. A scenario's script describes its slots with
// a slot string ("M 1U-A 2R-B 2U+C": the layout's mode path, then one token per slot
// entry); the match maker turns it into slot records, fills the slot widgets with their
// candidate vehicles and loads the default ones. One slot is current: the workshop screens
// edit the current slot's design. It loads the player's vehicles, new designs from a bare
// chassis and the scenario's default vehicles into slots, copies a vehicle that would be
// shared, keeps the point and weight totals, saves and compiles edited designs before a
// match, and parks a slot's contents while its vehicle is dragged.
//
// Slots (MatchMakerSlots.cpp), loading and saving (MatchMakerLoading.cpp), the console
// commands "loadvehicle" and "clearslots" (MatchMakerCommands.cpp).

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "consoleox/MatchSlot.h"
#include "util/Singleton.h"
#include "world/ScenarioRules.h"

class VMProxy;

// The world hands the process-wide match maker the path of each scenario it loads.
class MatchMaker : public Singleton<MatchMaker>, public ScenarioPathKeeper {
public:
    // The process-wide match maker, which keeps the path of each scenario the world loads.
    static MatchMaker* getInstance();
    // Where default vehicles are found when the scenario's own folder lacks them.
    static constexpr const char* kDefaultVehicleFolder = "Scenarios/Vehicles/";

    MatchMaker();
    ~MatchMaker() override;

    // Set-up.
    void setScenarioPath(const std::string& path) override;
    // The world could not load the scenario: the edited designs are saved, and the slots,
    // their widgets' vehicles, the limits and their labels of the scenario before are gone.
    void scenarioNotLoaded() override;
    const std::string& getScenarioPath() const { return mScenarioPath; }
    const std::string& getScenarioDirectory() const { return mScenarioDirectory; }
    bool initSlotsFromString(const std::string& text);
    std::string getLayoutName() const { return mLayoutName; }

    // The current slot.
    bool setCurrentSlot(int32_t team, int32_t slot);
    bool getCurrentSlot(int32_t& team, int32_t& slot) const;
    MatchSlot* currentSlotRecord();
    // 0 with no current slot.
    int32_t getCurrentTeam() const;
    int32_t getCurrentPoints() const;
    int32_t getCurrentWeight() const;
    int32_t getCurrentVehicleType() const;
    std::string getCurrentVehicleClassName() const;
    std::string getCurrentVehicleName() const;
    std::string getCurrentVehicleDescription() const;
    bool setCurrentPoints(int32_t total);
    bool setCurrentWeight(int32_t total);
    // Null while a slot is parked or none is current.
    CSSWiringState* getCurrentCSSWS();
    WSMWiringState* getCurrentWSMWS();

    // Queries by team and slot number.
    bool isSlotEmpty(int32_t team, int32_t slot) const;
    bool isSlotEditable(int32_t team, int32_t slot) const;
    std::string getSlotVehicleName(int32_t team, int32_t slot) const;
    std::string getSlotVehicleExtends(int32_t team, int32_t slot) const;

    // Totals.
    int32_t getTeamPoints(int32_t team) const;
    int32_t getTeamWeight(int32_t team) const;
    int32_t countTeamSlots(int32_t team) const;

    // Checks.
    bool requiredSlotsHoldOfficial() const;
    // 0 ready; otherwise 1 (no scenario loaded) plus 2 (a slot is empty).
    int32_t getMatchReadiness() const;
    // getMatchReadiness when not 0; else 0 when every edited vehicle saved, 2 when not.
    int32_t matchDefinitelyReady();
    // The default vehicle of the first empty slot whose default could not be loaded, or an
    // empty string: such a slot keeps the match from starting whatever the player does.
    std::string getFailedDefault() const;

    // Clearing (the files on disk stay).
    void clearSlot(MatchSlot* record);
    void clearAllSlots();
    void resetSlots();

    // Loading.
    bool loadSlot(const std::string& name, int32_t type);
    bool loadAIVehicle(const std::string& name, int32_t type);
    bool loadAndUpdateCost(VMProxy& proxy);
    void recomputeCost();

    // Names, copies, descriptions.
    bool nameClashes(const std::string& path) const;
    std::string makeUniqueVehicleName(const std::string& avoid, const std::string& desired);
    bool copyCurrentVehicle(const std::string& path);
    bool renameCurrentVehicle(const std::string& newName);
    bool setCurrentDescription(const std::string& text);

    // Saving.
    void saveSlotIfDirty(MatchSlot* record);
    bool saveAllEditableVehicles();

    // Parking the current slot while its vehicle is dragged.
    void suspendCurrentSlot();
    void resumeCurrentSlot();
    void dropSuspendedSlot();
    bool isSlotSuspended() const { return mSlotSuspended; }

    // The chassis' attach-point grids for a new design.
    void setUpChassisGrids();

    // The records in slot-string order (tests and tools set slots up directly through it).
    const std::vector<MatchSlot>& getSlots() const { return mSlots; }
    std::vector<MatchSlot>& getSlots() { return mSlots; }

private:
    const MatchSlot* findSlot(int32_t team, int32_t slot) const;
    MatchSlot* findSlot(int32_t team, int32_t slot);
    const MatchSlot* current() const;
    // Parses one slot token; false when it set the result flag false.
    void parseSlotToken(const std::string& token, const std::string& text, std::vector<std::string>& seen,
                        bool& result);
    // The widget entry of the current slot takes the new design name.
    void renameWidgetEntry();

    bool mSlotSuspended = false;
    MatchSlot mSuspendedSlot;
    std::string mLayoutName;
    std::string mScenarioPath;
    std::string mScenarioDirectory;
    std::vector<MatchSlot> mSlots;
    int32_t mCurrentIndex = -1;
};

// Posts the text as DoDisplayConsoleString; an empty text posts nothing.
void displayConsoleText(const std::string& text);

// Registers "loadvehicle" and "clearslots".
void registerMatchMakerCommands();
