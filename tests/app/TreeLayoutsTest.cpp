// The in-game layouts' port over the real component tree: roots, the scenario message and
// the countdown button, and their absence.
#include <gtest/gtest.h>

#include "AppFakes.h"
#include "app/GameScreens.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/ScreenRegion.h"
#include "consoleui/TextComponent.h"
#include "consoleui/ValueControl.h"
#include "event/EventQueue.h"

namespace {

class MessageBox : public TextComponent {
public:
    RCOBJECT_DELETE_SELF()
    MessageBox() : TextComponent(4000, 1000, 40, 4, true) {}
};

class CountButton : public ValueControl {
public:
    RCOBJECT_DELETE_SELF()
    CountButton() : ValueControl(nullptr, nullptr, false, -1, 3, 3, 1, 1) {}
    void drawSelf() override {}
    bool mousePressed(bool, float, float) override { return false; }
    bool mouseDragged(float, float) override { return false; }
};

class TreeLayoutsTest : public testing::Test {
protected:
    TreeLayoutsTest()
    {
        EventQueue::clear();
        ComponentTree::reset();
    }
    ~TreeLayoutsTest() override
    {
        ComponentTree::reset();
        EventQueue::clear();
    }
    FakePorts ports;
    app::TreeLayouts layouts;
};

TEST_F(TreeLayoutsTest, RootsMessageAndButtonOfTheTree)
{
    ComponentTree& tree = ComponentTree::getInstance();
    tree.addRoot("InGameLayout", true);
    RCPtr<RegionMode> menu = tree.getCurrentRoot()->setModeNamed("Menu");
    RCPtr<MessageBox> message(new MessageBox);
    message->setName("InGameScenarioMessageText");
    menu->addComponent(RCPtr<ConsoleComponent>(message.get()));
    RCPtr<CountButton> button(new CountButton);
    button->setName("CountdownButton");
    menu->addComponent(RCPtr<ConsoleComponent>(button.get()));

    bool active = false;
    EXPECT_TRUE(layouts.isRootActive("InGameLayout", active));
    EXPECT_TRUE(active);
    layouts.setRootActive("InGameLayout", false);
    EXPECT_TRUE(layouts.isRootActive("InGameLayout", active));
    EXPECT_FALSE(active);
    EXPECT_FALSE(layouts.isRootActive("EndGameLayout", active));

    EXPECT_TRUE(layouts.setScenarioMessage("Lap 2 of 3"));
    EXPECT_EQ(message->getPeer().getText(), "Lap 2 of 3\n"); // the peer ends its last row
    EXPECT_TRUE(layouts.setCountdownValue(2.0f));
    EXPECT_FLOAT_EQ(button->getValue(), 2.0f);
}

TEST_F(TreeLayoutsTest, MissingComponentsAreLoggedAndTheButtonOnlyOnce)
{
    ComponentTree::getInstance().addRoot("InGameLayout", true);
    ComponentTree::getInstance().getCurrentRoot()->setModeNamed("Menu");
    ErrorCapture errors;
    EXPECT_FALSE(layouts.setScenarioMessage("text"));
    EXPECT_FALSE(layouts.setCountdownValue(2.0f));
    EXPECT_FALSE(layouts.setCountdownValue(1.0f));
    EXPECT_EQ(errors.lines().size(), 2u);
}

} // namespace
