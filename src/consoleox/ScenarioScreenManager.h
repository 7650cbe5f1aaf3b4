#pragma once
// The console's scenario screen: builds the list of scenarios the player may play (once,
// at its first event), sorts them into the five category groups, loads the scenario the
// player picks into the world and shows its title and description, records a won
// scenario and grants the earned final scenario, and holds the component classes the
// selected scenario allows. Earned scenarios carry an "auth" text and are listed only for
// a user who holds a key for them: 32-bit FNV-1a over the auth text, NUL, the user name,
// NUL and the user's decimal "ID".
//
// Events and selection (ScenarioScreenManager.cpp), the list, keys and component rules
// (ScenarioList.cpp).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "consoleox/ScenarioGroup.h"
#include "event/EventHandler.h"
#include "world/ScenarioRules.h"

class Button;
class EditField;
class Label;
class TextBoxUI;
class VirtualMachine;

// The world asks the process-wide manager through ComponentRules.
class ScenarioScreenManager : public event::EventHandler, public ComponentRules {
public:
    static constexpr const char* kDefaultScenarios =
        "t_OXBasics t_GetStarted t_TrackSensors s_TestingGround s_DemoBattle s_Demo_Sumo s_DemoContest";
    static constexpr const char* kLevelFile = "text/levels.txt";
    static constexpr const char* kFinalScenario = "Scenarios/S_FinalShowdown.vmf";
    static constexpr const char* kKeyPrefix = "skey-";
    static constexpr const char* kDefaultLegalComponents =
        "HoverL WheelM MediumEngine Steering Thruster RocketLauncher MediumRadar Filter_IFF TrackSensor "
        "WaypointSensor Speaker BearingSensor LogicalAND LogicalNAND Add Broadcast LoopTimer Timer";

    // Created on first use; destroyInstance deletes it (the console's destructor; its queue
    // registration is not undone, so only with the handler chain cleared too).
    static ScenarioScreenManager* getInstance();
    static void destroyInstance();

    ScenarioScreenManager();
    ~ScenarioScreenManager() override;

    bool handleEvent(const event::Event& event) override;

    bool loadScenario(const std::string& path);
    bool grantNewScenario(const std::string& path);
    bool selectScenario(const std::string& path, bool force);
    bool isCurrentScenarioLocked();
    std::string getCurrentCategory() const;
    void unlockAll();

    // Empties both lists (every class allowed), as each scenario selection does first.
    void clearComponentLists();
    void setLegalComponents(const std::string& list);
    void setIllegalComponents(const std::string& list);
    bool isComponentAuthorized(const std::string& className, VirtualMachine& machine) const override;

    const std::string& getCurrentScenarioPath() const { return mCurrentPath; }
    const std::string& getCurrentGroupName() const { return mCurrentGroupName; }
    const std::vector<std::string>& getLegalComponents() const { return mLegal; }
    ScenarioGroup* findGroup(const std::string& name);

    // The scenario list in loading order: the level file's scenarios (in its order) first,
    // then the rest from the last to the first. Public for the fuzz harness and the bench.
    static std::vector<std::string> orderByLevels(std::vector<std::string> list, const std::string& levelText);
    // The level file's text as it is read: lines of up to 255 characters, each ended by a
    // line break; empty when the file is missing.
    static std::string readLevelFile();
    // The key of a protected scenario for a user.
    static uint32_t scenarioKey(const std::string& auth, const std::string& user, int32_t id);

private:
    void setUp();
    std::vector<std::string> scenarioList() const;
    void pickScenario(const event::Event& event);
    void userChanged();
    void scenarioWon();
    void showScenarioTexts();
    void refreshAllGroups();

    std::string mCurrentGroupName;
    std::string mCurrentCategory;
    std::string mCurrentPath;
    ScenarioGroupEntry mCurrentEntry;
    EditField* mScenarioName = nullptr;
    TextBoxUI* mScenarioDescription = nullptr;
    Button* mVehicleButton = nullptr;
    Button* mComponentButton = nullptr;
    Button* mWiringButton = nullptr;
    Label* mNameLabels[3] = {nullptr, nullptr, nullptr};
    std::vector<std::string> mLegal;
    std::vector<std::string> mIllegal;
    std::vector<std::unique_ptr<ScenarioGroup>> mGroups;
    bool mSetUp = false;
};

// Registers "unlockall".
void registerScenarioCommands();
