// The console with its own layouts and every screen manager, driven by events as the game
// sends them at 640 x 480 under SDL's offscreen driver: the managers find every widget they
// look up, help opens on the welcome page, Escape closes it, every part, chassis and
// generic topic has a page, and the tutorial loads quietly, starts at Start and follows a
// new user.
#include <gtest/gtest.h>

#include "GameFolder.h"
#include "LogCapture.h"
#include "consoleox/Console.h"
#include "consoleox/HelpScreenManager.h"
#include "consoleox/TutorialStateMachine.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "consoleui/DragHelper.h"
#include "consoleui/DropdownList.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "graphics/LightManager.h"
#include "graphics/OffscreenWindow.h"
#include "system/SystemLayout.h"
#include "system/SystemObject.h"
#include "util/commands/CommandTestSupport.h"
#include "vm/TempVm.h"

namespace {

void drain()
{
    for (int pass = 0; pass < 20 && event::EventQueue::processDueEvents() > 0; ++pass) {
    }
}

void post(int32_t type, const std::string& sender = {}, const std::string& text = {}, int32_t i = 0)
{
    event::EventQueue::post(event::Event(type, sender, {}, 0, 0, 0, i, 0.0f, text));
    drain();
}

// The file names of the class files of a game folder, without folder and extension.
std::vector<std::string> classesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const std::string& path : gamefolder::filesIn(folder, ".vmf"))
        names.push_back(path.substr(folder.size() + 1, path.size() - folder.size() - 5));
    return names;
}

TEST(ConsoleEvents, TheScreensFindTheirWidgetsAndHelpAndTheTutorialWork)
{
    gamefolder::useAsProgramDirectory();
    LightManager::instance(); // outlives the console's model at exit
    SystemObject::getInstance();
    OffscreenWindow window;
    window.settings.world("resolution", "640x480");
    ASSERT_TRUE(window.open());
    setConsoleDisplay(&window.manager);
    event::EventQueue::clear();
    Console::destroyInstance();
    ComponentTree::reset();
    DragHelper::reset();
    SystemLayout::resetCursor();
    TutorialStateMachine::reset();
    HelpScreenManager::destroyInstance();

    ScopedLogFilter filter("ew");
    LogCapture log;
    Console::getInstance();
    TutorialStateMachine& tutorial = TutorialStateMachine::getInstance();
    EXPECT_EQ(tutorial.getCurrentStateName(), "Start");

    // The first event: every manager looks its widgets up; help opens on the welcome page.
    post(event::HelpToggle);
    HelpScreenManager& help = HelpScreenManager::getInstance();
    EXPECT_TRUE(help.isShown());
    bool active = false;
    EXPECT_TRUE(ComponentTree::getInstance().isRootActive("HelpLayout", active) && active);
    auto* topics = dynamic_cast<DropdownList*>(ComponentTree::getInstance().componentWithName("HelpLayoutComponentName"));
    ASSERT_NE(topics, nullptr);
    EXPECT_EQ(topics->getSelectedText(), "Welcome to Ombrix");
    post(event::KeyPress, {}, {}, 1); // Escape
    EXPECT_FALSE(help.isShown());

    // In the workshop every selection counts: each part, chassis and generic topic has a page.
    post(event::SetConsoleMode, {}, "WiringMode");
    std::vector<std::pair<std::string, std::string>> selections = {
        {"Component", ""}, {"Vehicle", ""}, {"Wire", "Timer-MediumEngine"}, {"Scenario", "s_TestingGround"},
        {"Error", "GridPlacement"}, {"Error", "CompileError"}, {"Error", "DeletedWires"}, {"Error", ""}};
    for (const char* folder : {"Components/Physical", "Components/Logical"})
        for (const std::string& name : classesIn(folder))
            selections.emplace_back("Component", name);
    for (const char* chassis : {"HoverL", "WheelM"})
        selections.emplace_back("Vehicle", chassis);
    for (const auto& [sender, topic] : selections) {
        post(event::HelpSelection, sender, topic);
        post(event::HelpToggle);
        EXPECT_TRUE(help.isShown()) << sender << " " << topic;
        EXPECT_EQ(help.getShownText().find("Couldn't even find the help"), std::string::npos)
            << sender << " " << topic;
        post(event::HelpToggle);
    }
    EXPECT_GT(selections.size(), 20u);

    // A new user moves the tutorial on.
    post(event::LoginNewUserCreatedUI);
    EXPECT_EQ(tutorial.getCurrentStateName(), "NewUser");

    for (const char* bad : {"crucialComponentPtrWithName", "tutorial state file", "Tutorial transition",
                            "Couldn't find", "Couldn't even find", "SystemLayout::", "Assert failed"})
        EXPECT_EQ(log.text().find(bad), std::string::npos) << bad << "\n" << log.text();

    event::EventQueue::clear();
    Console::destroyInstance();
    ComponentTree::reset();
    SystemLayout::resetCursor();
    while (!TempVmManager::getInstance()->idle().empty())
        destroyVM(TempVmManager::getInstance()->acquire());
    setConsoleDisplay(nullptr);
    TextureManager::uncacheAllTextures();
    EXPECT_TRUE(window.manager.destroyWindow(true));
    TextureManager::clear();
}

} // namespace
