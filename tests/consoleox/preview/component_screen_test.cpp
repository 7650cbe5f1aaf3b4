// The component screen: a physical component selected in the holo box or on the vehicle
// preview shows its name, description, cost and weight and is announced to the layout; a
// user change blanks the texts; other events go on to the holo box's row menu.

#include "PreviewTestSupport.h"

#include "consoleox/ComponentScreenManager.h"
#include "consoleox/HoloBox.h"
#include "consoleox/LogCompBrick.h"
#include "consoleox/PhysCompBrick.h"
#include "consoleui/Button.h"
#include "consoleui/DropdownList.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/TextBoxUI.h"

using namespace previewtest;

namespace {

class EmptyBox : public HoloBox {
public:
    RCOBJECT_DELETE_SELF()
    bool populate(const std::string&) override { return true; }
};

class ComponentScreenTest : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        name = add(new EditField(1000.0f, 200.0f, 20, "", false), "PhysCompName");
        description = add(new TextBoxUI(1000.0f, 600.0f, 30, 5, "", false, true), "PhysCompDescription");
        points = add(new Label("", 0, Color(8)), "CSSNameDescPointsAndWeightLabel");
        add(new Button("Delete", 0, Color(8), Color(8), Color(8)), "DeleteComponent");
        add(new EmptyBox, "physHB");
        add(new DropdownList(1000.0f, 200.0f, 100.0f, 100.0f, 20, 5), "physHBPickRow");
        // Bricks whose classes are missing are bricks all the same (the fixture's stand-in
        // brick is no physical brick).
        add(new PhysCompBrick("Components/Physical/Missing.vmf"), "PhysicalBrick.Drive");
        add(new LogCompBrick("Components/Logical/Missing.vmf"), "LogicalBrick.Timer");
        manager = ComponentScreenManager::getInstance();
        drain();
    }
    void TearDown() override
    {
        ComponentScreenManager::destroyInstance();
        PreviewTest::TearDown();
    }
    template <class T>
    T* add(T* component, const std::string& componentName)
    {
        component->setName(componentName);
        mode->addComponent(RCPtr<ConsoleComponent>(component));
        return component;
    }
    // Offers the event to the manager, which claims none, and answers what it posted.
    std::vector<std::string> offer(const event::Event& e)
    {
        EXPECT_FALSE(manager->handleEvent(e));
        return drain();
    }
    static event::Event selected(const std::string& sender)
    {
        return event::Event(event::ComponentSelected, sender, {}, 0, 0, 0, 10, 50.7f, "Engine\nPushes|hard\nmore");
    }

    ComponentScreenManager* manager = nullptr;
    EditField* name = nullptr;
    TextBoxUI* description = nullptr;
    Label* points = nullptr;
};

} // namespace

TEST_F(ComponentScreenTest, TheBoxAndThePreviewShowTheSameComponentAndAnnounceIt)
{
    std::cerr << "DBG " << tree->componentWithName("PhysicalBrick.Drive") << " " << dynamic_cast<PhysCompBrick*>(tree->componentWithName("PhysicalBrick.Drive")) << "\n";
    std::vector<std::string> posted = offer(selected("PhysicalBrick.Drive"));
    EXPECT_EQ(name->getText(), "Engine");
    // "|" breaks the line; the third line of the event is not part of the body.
    EXPECT_EQ(description->getText().rfind("Pushes\nhard", 0), 0u);
    EXPECT_EQ(description->getText().find("more"), std::string::npos);
    EXPECT_EQ(points->getText(), "Points: 10 Weight:50");
    EXPECT_EQ(only(posted, "Holobox"), (std::vector<std::string>{"HoloboxPhysicalComponentSelectedUI 0,0 -> s=Engine"}));

    name->setText("");
    // The placement grid sends as "VisibleGrid", which names the preview.
    posted = offer(selected("VisibleGrid"));
    EXPECT_EQ(name->getText(), "Engine");
    EXPECT_EQ(only(posted, "Vehicle"), (std::vector<std::string>{"VehiclePhysicalComponentSelectedUI 0,0 -> s=Engine"}));
    EXPECT_EQ(only(posted, "Holobox"), std::vector<std::string>{});
}

TEST_F(ComponentScreenTest, OtherSendersAreIgnoredAndAUserChangeBlanksTheTexts)
{
    for (const char* sender : {"LogicalBrick.Timer", "Nobody", ""}) {
        const std::vector<std::string> posted = offer(selected(sender));
        EXPECT_EQ(posted, std::vector<std::string>{}) << sender;
        EXPECT_EQ(name->getText(), "") << sender;
    }
    offer(selected("PhysicalBrick.Drive"));
    offer(event::Event(event::LoginUserChanged));
    EXPECT_EQ(name->getText(), "");
    EXPECT_EQ(description->getText().find("Pushes"), std::string::npos);
    EXPECT_EQ(points->getText(), "Points: 0 Weight:0");
}

TEST_F(ComponentScreenTest, TheRowMenuIsTheHoloScreenManagers)
{
    const std::vector<std::string> posted =
        offer(event::Event(event::MajorChange, "physHBPickRow", {}, 0, 0, 0, 2, 0.0f, {}));
    EXPECT_EQ(only(posted, "DoHoloScroll"), (std::vector<std::string>{"DoHoloScroll 0,2 ->physHB"}));
}
