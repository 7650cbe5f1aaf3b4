/*
 * Runs the login screen: it finds the user list, vehicle box and new-name field once, fills the
 * list from the user records, and turns a login or a new name into the current user. Both paths go
 * through makeUserCurrent, which wraps the slot reset, folder creation, user switch and
 * vehicle-box fill in beginLoading and endLoading and then posts the user-changed notices. The
 * manager lives in a slot filled on first use, and the "login" console command reaches it through
 * getInstance.
 */
#include "consoleox/LoginScreenManager.h"

#include <algorithm>

#include "consoleox/Loading.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/UserRecord.h"
#include "consoleox/VehicleHoloBox.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/DropdownList.h"
#include "consoleui/EditField.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "language/LegalName.h"
#include "util/ErrorLog.h"
#include "util/ManagerSlot.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"
#include "util/assets/AssetTree.h"
#include "util/assets/PackedFile.h"
#include "util/console/ConsoleCommand.h"
#include "world/World.h"
#include "world/WorldLinks.h"

namespace {

constexpr int32_t kEnterKey = 28;

// Owns the single instance; destroyInstance empties it.
std::unique_ptr<LoginScreenManager>& loginScreenSlot() { return util::managerSlot<LoginScreenManager, ShutdownStage::Screens>(); }

void postText(int32_t type, const std::string& text, const std::string& sender = {}, const std::string& target = {})
{
    // The text travels as the event's string payload, and every integer and float field is zero.
    EventQueue::post(event::Event(type, sender, target, 0, 0, 0, 0, 0.0f, text));
}

// The user's vehicle folders below the program directory.
void makeVehicleFolders(const std::string& name)
{
    const std::string root = AssetTree::getInstance().getBaseDirectory() + "/";
    // The parent folder is made first so that the user's folder below it can be created.
    PackedFile::makeDirectory(root + "Vehicles/");
    PackedFile::makeDirectory(root + "Vehicles/" + name);
}

bool modePathHas(const std::string& element)
{
    RCPtr<ScreenRegion> root = ComponentTree::getInstance().getCurrentRoot();
    // With no current layout root there is no mode path, so the answer is false.
    if (!root)
        return false;
    std::vector<std::string> parts;
    tokenize(root->getCurrentModePath(), "/", parts);
    // Matches whole path elements only, so "OptionsQuit" does not match an element that merely
    // contains it.
    return std::find(parts.begin(), parts.end(), element) != parts.end();
}

class LoginUser : public ConsoleCommand {
public:
    LoginUser() : ConsoleCommand("login") {}
    bool isListed() override { return true; }
    std::string help() override
    {
        return "Login [username] -- logs in as the named user. Should only be used from the login screen or a "
               "script.\n";
    }
    std::string run(const Tokens& tokens) override
    {
        // Needs exactly the command and one name; anything else returns the help text.
        if (tokens.size() != 2)
            return help();
        if (!LoginScreenManager::getInstance()->loginUser(tokens[1]))
            return "Can't log in as user " + tokens[1] + ".\n";
        return "Logged in as user " + tokens[1] + ".\n";
    }
};

} // namespace

LoginScreenManager* LoginScreenManager::getInstance()
{
    if (!loginScreenSlot())
        loginScreenSlot() = std::make_unique<LoginScreenManager>();
    return loginScreenSlot().get();
}

void LoginScreenManager::destroyInstance() { loginScreenSlot().reset(); }

std::string LoginScreenManager::getLastLogin()
{
    const util::RegEntry& entry = util::RegistryMap::instance()->get(kLastLoginSetting);
    // Empty when the setting was never written.
    return entry.exists() ? entry.getString() : std::string();
}

void LoginScreenManager::setLastLogin(const std::string& name)
{
    util::RegistryMap::instance()->get(kLastLoginSetting).setString(name);
}

bool LoginScreenManager::isLegalUserName(const std::string& name)
{
    std::string legal = name;
    makeLegalName(legal);
    // An empty name is refused even when the sanitiser leaves it as it is.
    return !name.empty() && legal == name;
}

void LoginScreenManager::findLayout()
{
    // Set before the lookups, so a component missing from the layout is not searched for again.
    mFound = true;
    ComponentTree& tree = ComponentTree::getInstance();
    tree.crucialComponentPtrWithName("UserList", mUserList);
    tree.crucialComponentPtrWithName("vehicleHB", mVehicleBox);
    tree.crucialComponentPtrWithName("NewUserEditField", mNewUserField);
    refreshUserList();
}

void LoginScreenManager::refreshUserList()
{
    if (mUserList != nullptr)
        for (const std::string& user : UserRecord::getInstance()->getUsers())
            mUserList->addItem(user);
    // The selection goes through the event queue to the list named "UserList", with the last login
    // as the item text.
    postText(event::DoSelectItem, getLastLogin(), "LoginScreenManager", "UserList");
}

std::string LoginScreenManager::newUserNameProblem(const std::string& name)
{
    if (name.empty())
        return "Type a name for the new player first.\n";
    // Counts bytes: a 12-character name passes and a 13-character one is refused.
    if (name.size() > kMaxNewUserName)
        return "Names have at most " + std::to_string(kMaxNewUserName) + " characters: please type a shorter one.\n";
    return {};
}

bool LoginScreenManager::loginUser(const std::string& name)
{
    if (!isLegalUserName(name)) {
        ErrorLog::error("LoginScreenManager::loginUser(): '%s' is not a legal user name\n", name.c_str());
        return false;
    }
    const std::vector<std::string>& users = UserRecord::getInstance()->getUsers();
    // Known users are matched ignoring case, and only names that are not known must meet the
    // new-name rules, so an existing longer name still logs in.
    const bool known = std::any_of(users.begin(), users.end(),
                                   [&](const std::string& user) { return compareNoCase(user, name) == 0; });
    if (const std::string problem = newUserNameProblem(name); !known && !problem.empty()) {
        ErrorLog::error("LoginScreenManager::loginUser(): '%s' is too long for a new user name\n", name.c_str());
        postText(event::DoDisplayConsoleString, problem, "LoginScreenManager");
        return false;
    }
    // The last login is stored only after the switch has been made.
    makeUserCurrent(name);
    setLastLogin(name);
    postText(event::SetConsoleMode, "ScenarioMode");
    return true;
}

void LoginScreenManager::makeUserCurrent(const std::string& name)
{
    // beginLoading hides the cursor and raises the indicator for the whole switch; endLoading at
    // the end shows the cursor again and posts the finish event.
    beginLoading();
    // The slots are reset before the current user changes.
    MatchMaker::getInstance()->resetSlots();
    makeVehicleFolders(name);
    UserRecord::getInstance()->setCurrentUser(name);
    // "login" may come before the screen's first event.
    if (!mFound)
        findLayout();
    if (mVehicleBox != nullptr)
        mVehicleBox->populateForUser(name);
    postText(event::LoginUserChanged, name);
    postText(event::LoginNewUserUI, name);
    EventQueue::post(event::Event(event::GoManagerChangeNotify));
    endLoading();
}

void LoginScreenManager::newUserCreated()
{
    if (mNewUserField == nullptr || mUserList == nullptr)
        return;
    std::string name = mNewUserField->getText();
    // Sanitised before the checks, so the length limit applies to the name as it will be stored.
    makeLegalName(name);
    if (const std::string problem = newUserNameProblem(name); !problem.empty()) {
        // The player stays on the login panel, told why.
        ErrorLog::error("LoginScreenManager: the user name '%s' is not created\n", name.substr(0, 64).c_str());
        postText(event::DoDisplayConsoleString, problem, "LoginScreenManager");
        return;
    }
    // A name already in the list is only selected, and no user is made current.
    if (mUserList->selectItemWithText(name))
        return;
    mUserList->addItem(name);
    mUserList->selectItemWithText(name);
    // A new user is made current the way a login does it, or the scenario menus stay
    // empty, the vehicle box keeps the previous user's bricks and the slots that user's
    // vehicles; only the last-login setting stays, and the tutorial screen comes next.
    makeUserCurrent(name);
    EventQueue::post(event::Event(event::LoginNewUserCreatedUI));
    ComponentTree::getInstance().setMode("TutorialScenarioMode");
    // As a click on a mode button: the screens that follow console modes hear of it.
    postText(event::SetConsoleMode, "TutorialScenarioMode");
}

bool LoginScreenManager::handleEvent(const event::Event& e)
{
    if (!mFound)
        findLayout();
    switch (e.type) {
    case event::KeyPress:
        // Enter acts as the login button only while the game is in the console and the current
        // mode path includes "OptionsQuit".
        if (e.i == kEnterKey && worldLinks().getGameMode() == WorldLinks::InConsole && modePathHas("OptionsQuit"))
            EventQueue::post(event::Event(event::LoginButtonClicked));
        break;
    case event::LoginButtonClicked:
        if (mUserList != nullptr)
            loginUser(mUserList->getSelectedText());
        break;
    case event::LoginNewUserCreated: newUserCreated(); break;
    case event::ExitGame: MatchMaker::getInstance()->saveAllEditableVehicles(); break;
    case event::EnterCredits: World::getInstance()->loadScenario("scenarios/credits/s_testingground3.vmf"); break;
    default: break;
    }
    // Never consumes an event, so other handlers still see it.
    return false;
}

void registerLoginCommands()
{
    // The function-local static builds the command on the first call only; later calls add
    // nothing.
    static LoginUser login;
}
