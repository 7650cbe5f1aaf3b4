#pragma once
// The console of the game's own layouts as the game opens it: the game folder as program
// directory, settings in an empty folder, a window on SDL's offscreen driver (Mesa) at
// 640 x 480, and a fresh component tree, event queue, drag helper, layout cursor and
// screens before and after each test. The console itself is made by the test (through its
// loader or with its screens).

#include <gtest/gtest.h>

#include <memory>

#include "GameFolder.h"
#include "app/LiveWorld.h"
#include "consoleox/Console.h"
#include "consoleox/ConsoleModel.h"
#include "consoleox/HelpScreenManager.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/TutorialStateMachine.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "consoleui/DragHelper.h"
#include "consoleui/MouseCursor.h"
#include "event/EventQueue.h"
#include "graphics/KeyframeCalls.h"
#include "graphics/LightManager.h"
#include "graphics/OffscreenWindow.h"
#include "system/SystemLayout.h"
#include "system/SystemObject.h"
#include "util/GameVariables.h"
#include "util/XMsg.h"
#include "util/commands/CommandTestSupport.h"
#include "vm/TempVm.h"
#include "world/World.h"

namespace consoleharness {

// Dispatches what is queued, pass after pass.
inline void drain()
{
    for (int pass = 0; pass < 20 && event::EventQueue::processDueEvents() > 0; ++pass) {
    }
}

class ConsoleHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        SystemObject::getInstance();
        window.settings.world("resolution", "640x480");
        ASSERT_TRUE(window.open());
        setConsoleDisplay(&window.manager);
        ASSERT_EQ(window.manager.getWidth(), 640);
        ASSERT_EQ(window.manager.getHeight(), 480);
        // The world's links as the game installs them: its arenas, and the animations of
        // models ticked by the world.
        World::setArenaFactory([] { return std::make_unique<app::GameArena>(); });
        keyframes::setHelperMaker(
            [](const KeyframeHelper& source) { return World::getInstance()->newKeyframeHelper(source); });
        // The console's model holds textures of the table that the last window's tear-down
        // emptied: it loads anew into this window's.
        ConsoleModel::getInstance().load();
        fresh();
    }
    void TearDown() override
    {
        fresh();
        World::Free(); // with the arena of a scenario the test chose
        keyframes::setHelperMaker(nullptr);
        World::setArenaFactory({});
        setConsoleDisplay(nullptr);
        TextureManager::uncacheAllTextures();
        EXPECT_TRUE(window.manager.destroyWindow(true));
        TextureManager::clear();
    }
    static void fresh()
    {
        event::EventQueue::clear();
        Console::destroyInstance();
        ComponentTree::reset();
        DragHelper::reset();
        SystemLayout::resetCursor();
        TutorialStateMachine::reset();
        HelpScreenManager::destroyInstance();
        // No design of an earlier test is drawn; the mouse cursor's model loads into the
        // texture table of this window.
        MatchMaker::getInstance()->clearAllSlots();
        MatchMaker::getInstance()->dropSuspendedSlot();
        MouseCursor::reset();
        // The layouts' temporary machines go now, not in the tear-down at exit.
        while (!TempVmManager::getInstance()->idle().empty())
            destroyVM(TempVmManager::getInstance()->acquire());
    }

    // Before the window: it takes the program directory's settings. The lights are made
    // before the console's model (which the console makes for the first event it sees), so
    // that they outlive it at exit.
    struct Prepared {
        Prepared()
        {
            gamefolder::useAsProgramDirectory();
            XMsg::loadMessages(); // the game's texts, as it loads them at start
            // The named variables the workshop views read while they draw, as the game starts them.
            GameVariables::setBool("useGLScissor", true);
            GameVariables::setBool("areLoading", false);
            LightManager::instance();
        }
    } prepared;
    OffscreenWindow window;
};

} // namespace consoleharness
