// The holo screen manager's row menu, the proxy finder over the bricks of the tree and the
// dragged-tile carrier.

#include "TestBoxes.h"
#include "consoleox/BrickProxyFinder.h"
#include "consoleox/HoloScreenManager.h"
#include "consoleui/DropdownList.h"
#include "util/XMsg.h"

namespace holotest {
namespace {

// Each test starts with a row menu named "TestHoloPickRow", a manager for the layout name
// "TestHolo" and a populated physical fixture box. The closing drain() runs the queued events
// first, so the menu already lists the box's rows when a test begins.
class ScreenManagerTest : public HoloTest {
protected:
    void SetUp() override
    {
        HoloTest::SetUp();
        XMsg::loadMessages();
        menu = RCPtr<DropdownList>(new DropdownList(3000.0f, 900.0f, 150.0f, 150.0f, 20, 5));
        // This name is the sender that the menu-choice test posts under; the manager compares
        // senders against it exactly.
        menu->setName("TestHoloPickRow");
        add(menu);
        manager = std::make_unique<HoloScreenManager>("TestHolo");
        // Once registered, events posted to the queue reach the manager when drain() runs. Without
        // this, neither the menu nor the scenario events below would have any effect.
        event::EventQueue::registerHandler(manager.get(), 2);
        box = RCPtr<FixtureBox>(new FixtureBox("Physical", physicalFixtures()));
        add(box);
        // The empty filter fills every row of the fixture box, which yields the three rows the
        // first test expects.
        box->populate("");
        drain();
    }
    // Returns the menu texts in index order, or an empty vector if the menu has no items.
    std::vector<std::string> items()
    {
        std::vector<std::string> out;
        for (int i = 0; i < menu->size(); ++i)
            out.push_back(menu->getItemText(i));
        return out;
    }
    RCPtr<DropdownList> menu;
    std::unique_ptr<HoloScreenManager> manager;
    RCPtr<FixtureBox> box;
};

// The fixture rows Drive, Miscellaneous and Weapons appear in the menu in that order. Selecting
// column 0 of row 2 moves the menu to index 2.
TEST_F(ScreenManagerTest, TheRowMenuFollowsTheBoxRows)
{
    EXPECT_EQ(items(), (std::vector<std::string>{"Drive", "Miscellaneous", "Weapons"}));
    box->selectCell(0, 2, false);
    drain();
    EXPECT_EQ(menu->getSelectedIndex(), 2);
    // When FixBlank is declared illegal and the scenario event is handled, the Miscellaneous row
    // drops out. The menu shrinks to two items as a result.
    ScenarioScreenManager::getInstance()->setIllegalComponents("FixBlank");
    event::EventQueue::post(event::Event(event::ScenarioSelected));
    drain();
    EXPECT_EQ(items(), (std::vector<std::string>{"Drive", "Weapons"}));
    EXPECT_EQ(menu->getSelectedIndex(), 0); // the scenario change selects (0, 0)
}

TEST_F(ScreenManagerTest, ChoosingAMenuItemSelectsTheFirstBrickOfThatRow)
{
    // A MajorChange from the menu carries the chosen row in i. Row 2 is Weapons, so cell (0, 2)
    // and its brick PhysicalBrick.FixWeapon become selected.
    event::Event choice(event::MajorChange, "TestHoloPickRow");
    choice.i = 2;
    event::EventQueue::post(choice);
    drain();
    int32_t c = -1, r = -1;
    box->getNavigator().getSelectedCell(c, r);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(box->getSelectionName(), "PhysicalBrick.FixWeapon");
    choice.sender = "testholopickrow"; // senders compare exactly
    choice.i = 0;
    event::EventQueue::post(choice);
    drain();
    // The lowercase sender is not the menu, so the choice of row 0 is ignored and row 2 stays
    // selected.
    EXPECT_EQ(box->getSelectedRow(), 2);
}

// A manager whose layout name matches no component fails both lookups. The error line is still
// written only once.
TEST_F(ScreenManagerTest, AMissingLayoutComponentIsLoggedOnce)
{
    LogCapture log;
    HoloScreenManager lost("NoSuchHolo");
    EXPECT_FALSE(lost.findLayoutComponents());
    EXPECT_FALSE(lost.findLayoutComponents());
    const std::string line = "ComponentTree::crucialComponentPtrWithName(): Couldn't find component of correct "
                             "type with name: [NoSuchHolo].";
    const std::string text = log.text();
    EXPECT_NE(text.find(line), std::string::npos);
    // find equal to rfind means the line occurs exactly once in the captured log.
    EXPECT_EQ(text.find(line), text.rfind(line));
    // Even without its components, the manager returns false from handleEvent, so it does not
    // consume the event.
    EXPECT_TRUE(lost.handleEvent(event::Event(event::ContentChange, "NoSuchHolo")) == false);
}

// The finder searches the bricks of every box in the tree. A class found only as a logical brick
// has type 'L' and no physical proxy. A physical class such as FixDrive (weight 30) comes back
// from findProxy as the same pointer findPhysicalProxy returns.
TEST_F(ScreenManagerTest, TheProxyFinderPrefersPhysicalBricks)
{
    BrickProxyFinder& finder = BrickProxyFinder::getInstance();
    RCPtr<FixtureBox> logical(new FixtureBox("Logical", files("HoloFix/Logical", {"FixGate"})));
    logical->setName("LogicHolo");
    add(logical);
    logical->populate("");
    const ComponentProxy* gate = finder.findProxy("FixGate");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->getType(), 'L');
    EXPECT_EQ(finder.findPhysicalProxy("FixGate"), nullptr);
    const PhysicalProxy* drive = finder.findPhysicalProxy("FixDrive");
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->getWeight(), 30);
    EXPECT_EQ(finder.findProxy("FixDrive"), drive);
    EXPECT_EQ(finder.findProxy("Nothing"), nullptr);
    // A logical brick named like a physical class is found only without the physical one.
    RCPtr<FixtureBox> twin(new FixtureBox("Logical", files("HoloFix/Logical", {"FixTimer"})));
    twin->setName("TwinHolo");
    add(twin);
    twin->populate("");
    // The brick is renamed, but its proxy still holds class FixTimer. This is why the last check
    // reads FixTimer once the physical FixDrive brick is renamed away.
    twin->findBrickInAllRows("LogicalBrick.FixTimer")->setName("LogicalBrick.FixDrive");
    // While the physical brick still carries its name, it wins over the logical brick with the
    // same name.
    EXPECT_EQ(finder.findProxy("FixDrive"), drive);
    box->findBrickInAllRows("PhysicalBrick.FixDrive")->setName("Renamed");
    ASSERT_NE(finder.findProxy("FixDrive"), nullptr);
    EXPECT_EQ(finder.findProxy("FixDrive")->getClassName(), "FixTimer");
}

// Records every position the carrier passes to it, so the test can check both the count and the
// coordinates.
class Pointer : public DrawCursorFunctor {
public:
    RCOBJECT_DELETE_SELF()
    void drawCursor(float x, float y) override { at.push_back({x, y}); }
    std::vector<std::pair<float, float>> at;
};

// The carrier is a singleton, so this test sets its functor and proxy and then clears them again.
// The mouse position (80, 60) reaches the functor as (800, 600), ten times each coordinate.
TEST_F(ScreenManagerTest, TheCarrierDrawsItsFunctorAtTheMouse)
{
    DraggedTileCarrier& carrier = DraggedTileCarrier::getInstance();
    carrier.drawCursor(); // nothing set: nothing drawn
    RCPtr<Pointer> pointer(new Pointer);
    carrier.setCursorFunctor(pointer);
    Mouse::getInstance()->setX(80);
    Mouse::getInstance()->setY(60);
    carrier.drawCursor();
    ASSERT_EQ(pointer->at.size(), 1u);
    EXPECT_EQ(pointer->at[0], std::make_pair(800.0f, 600.0f)); // console units
    PhysicalProxy proxy;
    proxy.setClassName("FixDrive");
    proxy.setFacing('e');
    carrier.setProxy(proxy);
    EXPECT_EQ(carrier.getProxy().getFacing(), 'e');
    // After clear() the functor is empty and the proxy is back to an empty class name facing 'n'.
    carrier.clear();
    EXPECT_FALSE(carrier.getCursorFunctor());
    EXPECT_EQ(carrier.getProxy().getClassName(), "");
    EXPECT_EQ(carrier.getProxy().getFacing(), 'n');
    event::Event drag;
    // The drag event built for the box carries the sender "TestHolo".
    DraggedTileCarrier::makeDragEvent(drag, *box);
    EXPECT_EQ(drag.sender, "TestHolo");
    EXPECT_TRUE(DraggedTileCarrier::isDragEvent(drag));
    // isDragEvent depends on the s field: replacing it with this text makes the same event no
    // longer count as a drag.
    drag.s = "event::DragComponentTile";
    EXPECT_FALSE(DraggedTileCarrier::isDragEvent(drag));
}

} // namespace
} // namespace holotest
