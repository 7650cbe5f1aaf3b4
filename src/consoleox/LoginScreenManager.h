#pragma once
// The console's login screen: the drop-down list of known users, the field for a new
// user's name and the login button. Logging in makes the user current in the user
// records, prepares the user's vehicle folder, tells the other screens and switches to
// the scenario screen; a new user goes to the tutorial instead. It also starts the credits
// scenario. The console command "login" logs in by name from scripts.
//
// User names become folder and file names: a name that is empty or that the class-name
// sanitiser would change is refused (logged), so "login ../../x" does nothing.

#include <memory>
#include <string>

#include "event/EventHandler.h"

class DropdownList;
class EditField;
class VehicleHoloBox;

class LoginScreenManager : public event::EventHandler {
public:
    static constexpr const char* kLastLoginSetting = "user/daruzeviv/world/lastLogin";
    // The longest name a new player gets: it names the player's folder and files, and the
    // vehicles' names and the labels that show them begin with it.
    static constexpr size_t kMaxNewUserName = 12;

    // Created on first use; destroyInstance deletes it (the console's destructor).
    static LoginScreenManager* getInstance();
    static void destroyInstance();

    bool handleEvent(const event::Event& event) override;
    virtual void refreshUserList();
    // False (logged, nothing changed) for a name that is not a legal user name.
    virtual bool loginUser(const std::string& name);

    static std::string getLastLogin();
    static void setLastLogin(const std::string& name);
    // Not empty and unchanged by the class-name sanitiser.
    static bool isLegalUserName(const std::string& name);
    // Empty when `name` may be a new player's name; otherwise what to tell the player.
    static std::string newUserNameProblem(const std::string& name);

private:
    void findLayout();
    void newUserCreated();
    // Everything a login does for the screens: the slots saved and cleared, the user's
    // folders, records and vehicle box, and the user-changed notices.
    void makeUserCurrent(const std::string& name);

    DropdownList* mUserList = nullptr;
    VehicleHoloBox* mVehicleBox = nullptr;
    EditField* mNewUserField = nullptr;
    bool mFound = false;
};

// Registers "login".
void registerLoginCommands();
