/*
 * Runs the console's scenario screen from its event stream: the first event of any kind looks up
 * the screen's widgets, makes the five scenario groups and loads every listed scenario in
 * level-file order. A pick in one of the group menus loads that scenario into the world, shows its
 * title and description, and sets the tutorial on or off from the file name. A won scenario is
 * marked in its group, and once every group is complete the final scenario is granted and loaded.
 * A login change reselects the current scenario and reloads the scenarios the new user has earned.
 * One process-wide instance, held in a manager slot, also answers the world's component rules.
 */
#include "consoleox/ScenarioScreenManager.h"

#include "consoleox/Loading.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/TutorialStateMachine.h"
#include "consoleox/UserRecord.h"
#include "consoleui/Button.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/RadioMenu.h"
#include "consoleui/TextBoxUI.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "sound/CDManager.h"
#include "util/ErrorLog.h"
#include "util/ManagerSlot.h"
#include "util/StringUtil.h"
#include "util/assets/PackedFile.h"
#include "util/console/ConsoleCommand.h"
#include "world/World.h"

namespace {

// Each name is both a layout radio menu and a ScenarioGroup name; the category is the part before
// "RadioMenu", so "RaceRadioMenu" gives "Race".
const char* const kGroupNames[] = {"BattleRadioMenu", "MiscRadioMenu", "RaceRadioMenu", "SportsRadioMenu",
                                   "TutorialRadioMenu"};

// Only the type, sender and text are set; every other field of the event is zero or empty.
void postFrom(int32_t type, const std::string& sender, const std::string& text)
{
    EventQueue::post(event::Event(type, sender, {}, 0, 0, 0, 0, 0.0f, text));
}

template <class T>
T* lookUp(const char* name)
{
    T* found = nullptr;
    // The result stays null unless the tree stores a component into it.
    ComponentTree::getInstance().crucialComponentPtrWithName(name, found);
    return found;
}

// A scenario group's menu is the layout's radio menu of the group's name, looked up anew
// for each refill: the one adapter points at the menu found last.
class LayoutScenarioMenu : public ScenarioMenu {
public:
    // -1 while no menu was found.
    int32_t getSelectedIndex() const override { return mMenu ? mMenu->getSelectedIndex() : -1; }
    void setSelectedIndex(int32_t index) override
    {
        // Negative indexes are ignored, so -1 from getSelectedIndex can be passed back unchanged.
        if (mMenu && index >= 0)
            mMenu->select(index);
    }
    void clear() override
    {
        if (mMenu)
            mMenu->clear();
    }
    void addItem(const std::string& key, const std::string& text, int32_t style) override
    {
        if (!mMenu)
            return;
        // The style is narrowed to one byte and set as the colour of the row addItem just
        // returned.
        const int index = mMenu->addItem(key, text);
        mMenu->setItemColor(index, static_cast<uint8_t>(style));
    }
    RCPtr<RadioMenu> mMenu;
};

ScenarioMenu* findLayoutMenu(const std::string& name)
{
    static LayoutScenarioMenu adapter;
    RadioMenu* menu = nullptr;
    // A missing menu gives null, and the adapter keeps pointing at the menu found before.
    if (!ComponentTree::getInstance().componentPtrWithName(name, menu))
        return nullptr;
    adapter.mMenu = RCPtr<RadioMenu>(menu);
    return &adapter;
}

} // namespace

std::string ScenarioScreenManager::readLevelFile()
{
    PackedFile file;
    if (!file.open(kLevelFile))
        return std::string();
    std::string text;
    char line[256];
    // The buffer holds 255 characters, so a longer line comes back in pieces; the emptiness test
    // keeps back() off an empty string.
    while (file.gets(line, sizeof line) == 1) {
        text += line;
        if (text.empty() || text.back() != '\n')
            text += '\n';
    }
    return text;
}

namespace {

class UnlockAllCommand : public ConsoleCommand {
public:
    UnlockAllCommand() : ConsoleCommand("unlockall") {}
    std::string help() override
    {
        return "Unlocks all scenarios in all categories.  This status is not saved with the user.  Original progress "
               "can be restored by restarting the game.\n";
    }
    std::string run(const Tokens&) override
    {
        ScenarioScreenManager::getInstance()->unlockAll();
        return "All scenarios unlocked.";
    }
};

} // namespace

ScenarioScreenManager::ScenarioScreenManager()
{
    mCurrentEntry.required = true;
    // ScenarioGroup then reaches its menu through findLayoutMenu, by the group's name.
    ScenarioMenu::setFinder(&findLayoutMenu);
}

// Withdraws the rules that getInstance installed for this object.
ScenarioScreenManager::~ScenarioScreenManager() { removeComponentRules(this); }

namespace {

std::unique_ptr<ScenarioScreenManager>& scenarioScreenSlot() { return util::managerSlot<ScenarioScreenManager, ShutdownStage::Screens>(); }

} // namespace

ScenarioScreenManager* ScenarioScreenManager::getInstance()
{
    if (!scenarioScreenSlot()) {
        scenarioScreenSlot() = std::make_unique<ScenarioScreenManager>();
        // The process-wide manager alone rules the world's vehicles.
        installComponentRules(scenarioScreenSlot().get());
    }
    return scenarioScreenSlot().get();
}

// A later getInstance makes a new manager and installs its rules again.
void ScenarioScreenManager::destroyInstance() { scenarioScreenSlot().reset(); }

ScenarioGroup* ScenarioScreenManager::findGroup(const std::string& name)
{
    // Null before setUp has made the groups, or for a name that is not one of them.
    for (const auto& group : mGroups)
        if (group->getName() == name)
            return group.get();
    return nullptr;
}

void ScenarioScreenManager::setUp()
{
    // Set before anything else, so even a layout without these widgets is set up only once.
    mSetUp = true;
    mScenarioName = lookUp<EditField>("ScenarioName");
    mScenarioDescription = lookUp<TextBoxUI>("ScenarioDescription");
    mVehicleButton = lookUp<Button>("VehicleButton");
    mComponentButton = lookUp<Button>("ComponentButton");
    mWiringButton = lookUp<Button>("WiringButton");
    mNameLabels[0] = lookUp<Label>("VehicleScenarioNameLabel");
    mNameLabels[1] = lookUp<Label>("ComponentScenarioNameLabel");
    mNameLabels[2] = lookUp<Label>("WiringScenarioNameLabel");
    for (const char* name : kGroupNames)
        mGroups.push_back(std::make_unique<ScenarioGroup>(name));
    // A frame is drawn after each scenario loads, so the loading screen keeps moving during a long
    // list.
    for (const std::string& path : orderByLevels(scenarioList(), readLevelFile())) {
        loadScenario(path);
        drawFrameIfLoading();
    }
}

bool ScenarioScreenManager::handleEvent(const event::Event& e)
{
    // Setup waits for the first event, when the layout's components can be looked up.
    if (!mSetUp)
        setUp();
    switch (e.type) {
    case event::MinorChange:
        for (const char* name : kGroupNames)
            if (e.sender == name)
                pickScenario(e);
        break;
    case event::LoginUserChanged: userChanged(); break;
    case event::ScenarioWon:
        // Only a win with i equal to 1, and only while the match maker's required slots hold
        // official entries, counts.
        if (e.i == 1 && MatchMaker::getInstance()->requiredSlotsHoldOfficial())
            scenarioWon();
        break;
    case event::ScenarioReplayScenario: World::getInstance()->replayScenario(); break;
    case event::ScenarioRestartScenario: World::getInstance()->restartScenario(); break;
    default: break;
    }
    // Events are never claimed, so later handlers still see them.
    return false;
}

void ScenarioScreenManager::pickScenario(const event::Event& e)
{
    beginLoading();
    drawFrameIfLoading();
    // For sender "SportsRadioMenu", find returns 6 and the category is "Sports"; it must be set
    // before selectScenario hands it to the CD manager.
    mCurrentCategory = e.sender.substr(0, e.sender.find("RadioMenu"));
    // The event's text is the scenario path; picking the current path again returns false and
    // skips the selection events below.
    const bool selected = selectScenario(e.s, false);
    mCurrentGroupName = e.sender;
    showScenarioTexts();
    World* world = World::getInstance();
    std::vector<std::string> parts;
    splitPath(world->getScenarioName(), parts);
    // The third piece of the world's scenario name, or empty when it splits into fewer than three.
    const std::string fileName = parts.size() > 2 ? parts[2] : std::string();
    postFrom(event::HelpSelection, "Scenario", fileName);
    if (selected) {
        postFrom(event::ScenarioSelectedUI, {}, fileName);
        // A file name beginning with "t_" or "T_" turns the tutorial on, for example
        // "t_GetStarted"; any other turns it off.
        const bool tutorial = fileName.size() >= 2 && (fileName[0] == 't' || fileName[0] == 'T') && fileName[1] == '_';
        TutorialStateMachine::getInstance().setOn(tutorial);
    }
    EventQueue::post(event::Event(event::GoManagerChangeNotify));
    endLoading();
}

void ScenarioScreenManager::showScenarioTexts()
{
    World* world = World::getInstance();
    const std::string title = world->getScenarioTitle();
    if (mScenarioName != nullptr)
        mScenarioName->setText(title);
    for (Label* label : mNameLabels)
        if (label != nullptr)
            label->setText(title);
    std::string description = world->getScenarioDescription();
    replaceChar(description, '|', '\n');
    if (mScenarioDescription != nullptr)
        mScenarioDescription->setText(description);
}

bool ScenarioScreenManager::selectScenario(const std::string& path, bool force)
{
    // Without force, reselecting the current path does nothing.
    if (path == mCurrentPath && !force)
        return false;
    // Vehicles are saved before the world switches to another scenario.
    MatchMaker::getInstance()->saveAllEditableVehicles();
    // The new scenario's rules start from empty lists, which allow every class.
    clearComponentLists();
    World::getInstance()->loadScenario(path);
    if (CDManager* cd = CDManager::getInstance())
        cd->selectCategory(mCurrentCategory);
    mCurrentPath = path;
    UserRecord::getInstance()->setString("lastScenario", path);
    EventQueue::post(event::Event(event::ScenarioSelected));
    // All three are disabled; only the vehicle button comes back, and only for an unlocked
    // scenario.
    for (Button* button : {mVehicleButton, mComponentButton, mWiringButton})
        if (button != nullptr)
            button->setEnabled(false);
    if (mVehicleButton != nullptr && !isCurrentScenarioLocked())
        mVehicleButton->setEnabled(true);
    return true;
}

bool ScenarioScreenManager::isCurrentScenarioLocked()
{
    ScenarioGroup* group = findGroup(mCurrentGroupName);
    // An unknown group or entry counts as unlocked; findEntry fills mCurrentEntry.
    if (group == nullptr || !group->findEntry(mCurrentPath, mCurrentEntry))
        return false;
    return mCurrentEntry.locked;
}

std::string ScenarioScreenManager::getCurrentCategory() const
{
    const std::string suffix = "RadioMenu";
    // "BattleRadioMenu" gives "Battle"; a name without the suffix is returned whole.
    if (mCurrentGroupName.size() >= suffix.size() &&
        mCurrentGroupName.compare(mCurrentGroupName.size() - suffix.size(), suffix.size(), suffix) == 0)
        return mCurrentGroupName.substr(0, mCurrentGroupName.size() - suffix.size());
    return mCurrentGroupName;
}

void ScenarioScreenManager::unlockAll()
{
    for (const auto& group : mGroups)
        group->unlockAll();
}

void ScenarioScreenManager::refreshAllGroups()
{
    for (const auto& group : mGroups)
        group->refresh();
}

void ScenarioScreenManager::userChanged()
{
    EventQueue::processEvent(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "ScenarioMode"));
    // Forced, so the same path reloads for the new user.
    if (!mCurrentPath.empty())
        selectScenario(mCurrentPath, true);
    const std::string prefix = kKeyPrefix;
    std::vector<std::string> earned;
    // Each key "skey-<path>" yields <path>; the paths are collected first and loaded after the
    // walk over the records.
    UserRecord::getInstance()->forEachIntRecordWithPrefix(
        prefix, [&](const std::string& key, int32_t) { earned.push_back(key.substr(prefix.size())); });
    for (const std::string& path : earned)
        loadScenario(path);
    refreshAllGroups();
}

void ScenarioScreenManager::scenarioWon()
{
    ScenarioGroup* group = findGroup(mCurrentGroupName);
    if (group == nullptr) {
        ErrorLog::error("ScenarioScreenManager: no group %s for the won scenario\n", mCurrentGroupName.c_str());
        return;
    }
    group->markCompleted(mCurrentPath);
    // Any incomplete group stops here, before the final scenario is granted.
    for (const auto& g : mGroups)
        if (!g->isComplete())
            return;
    int32_t key = 0;
    // A key already stored for the final scenario means it was granted before.
    if (UserRecord::getInstance()->getInt(std::string(kKeyPrefix) + kFinalScenario, key))
        return;
    grantNewScenario(kFinalScenario);
    loadScenario(kFinalScenario);
    // Refreshed last, so the menus list the scenario just granted.
    refreshAllGroups();
}

void registerScenarioCommands()
{
    // Built on the first call only; later calls reuse it.
    static UnlockAllCommand unlockAll;
}
