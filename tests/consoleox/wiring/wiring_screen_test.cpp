// The wiring screen's manager over a layout of its inspector: it confirms the panel's
// selection requests, fills the component and wire inspectors and writes edits back.
#include "WiringTestSupport.h"

#include "consoleox/HoloBox.h"
#include "consoleox/WiringScreenManager.h"
#include "consoleui/AngleDial.h"
#include "consoleui/ColorPicker.h"
#include "consoleui/Decorations.h"
#include "consoleui/DropdownList.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/Slider.h"
#include "consoleui/StateButton.h"
#include "consoleui/TextBoxUI.h"
#include "util/XMsg.h"

namespace {

using wiringtest::Ref;
using wiringtest::WiringTest;
using wiringtest::occurrences;

// The screen's holo box of logical bricks, empty here.
class EmptyBox : public HoloBox {
public:
    RCOBJECT_DELETE_SELF()
    bool populate(const std::string&) override { return true; }
};

// Builds the wiring screen's layout by component name into the current mode of the tree's current
// root, then hands it to the manager singleton. The helpers drive the panel with aimed mouse
// events and announce inspector changes the way the controls do.
class WiringScreenTest : public WiringTest {
protected:
    void SetUp() override
    {
        WiringTest::SetUp();
        // The tests compare label texts with XMsg("…").str(), so the messages must be loaded
        // before any manager fills a label.
        XMsg::loadMessages();
        confirmer.panel = nullptr; // the manager answers the requests now
    }
    void TearDown() override
    {
        // The manager singleton that build fetches is destroyed after each test, before the base
        // fixture's own teardown runs.
        WiringScreenManager::destroyInstance();
        WiringTest::TearDown();
    }

    template <class T>
    T* add(const std::string& name, T* component)
    {
        component->setName(name);
        tree->getCurrentRoot()->getCurrentMode()->addComponent(RCPtr<ConsoleComponent>(component));
        return component;
    }
    EditField* field(const std::string& name) { return add(name, new EditField(300, 40, 20, "", true)); }
    // Adds the six controls of one slot, named base plus a suffix. The same parts serve the
    // numbered property slots and the wire inspector's source value.
    void addSlotParts(const std::string& base)
    {
        add(base + "VCAngle", new vcAngle(true, 0, 360, 0, 10, 1));
        add(base + "VCRange", new vcRange(0, 90, 0, 10, 1));
        add(base + "VCSlider", new vcSlider(0, 10, 0, 1, 1));
        field(base + "EditField");
        add(base + "VCButton", new vcButton(true, 0, 1, 0, 1));
        add(base + "VCColor", new vcColor(15));
    }
    // The screen's layout with property slots of the numbers given; then the manager.
    WiringScreenManager& build(const std::vector<int>& slotNumbers)
    {
        add("logHB", new EmptyBox());
        add("logHBPickRow", new DropdownList(300, 40, 40, 40, 20, 5));
        add("WiringPanelMode", new vcColor(15));
        // Each number n adds InspectorPropertySlotn with its NameField and six parts. Numbers may
        // skip, which the first test uses: {1, 2, 3, 5} leaves slot 4 out.
        for (int n : slotNumbers) {
            const std::string base = "InspectorPropertySlot" + std::to_string(n);
            field(base + "NameField");
            addSlotParts(base);
        }
        add("WSNameDescPointsAndWeightLabel", new Label());
        field("HBWiringNameEditBox");
        add("HBWiringDescTextBox", new TextBoxUI(300, 200, 20, 5, "", false, true));
        field("InspectorWiringNameEditField");
        for (const char* label : {"InspectorWireEventLabel", "InspectorWireDestLabel", "InspectorWireDestEffectLabel",
                                  "InspectorWireSourceLabel", "InspectorWireSourcePropertyLabel",
                                  "InspectorWireSourceValueLabel", "InspectorWireSourceToLabel",
                                  "InspectorWireSourceSourceLabel", "InspectorWireColorLabel"})
            add(label, new Label());
        field("InspectorWireDestName");
        field("InspectorWireSourceName");
        for (const char* list : {"InspectorWireEventName", "InspectorWireDestPropertyName",
                                 "InspectorWireSourcePropertyName"})
            add(list, new DropdownList(300, 40, 40, 40, 20, 5));
        add("InspectorWireColor", new vcColor(15));
        addSlotParts("InspectorWireSourceValue");
        add("InspectorWireOrnament", new Ornamentation());
        add("InspectorWireSourcePropertyButton", new vcButton(true, 0, 1, 0, 1));
        add("InspectorWireSourceValueButton", new vcButton(true, 0, 1, 0, 1));
        // Fetched only after every named component is in the tree. Right after build, the first
        // test already finds WiringPanelMode and the inspectors hidden, so the manager has looked
        // them up by then.
        WiringScreenManager* manager = WiringScreenManager::getInstance();
        // Registered as an event handler so the injected mouse, change and mode events reach the
        // manager.
        event::EventQueue::registerHandler(manager, 2);
        return *manager;
    }
    template <class T>
    T* find(const std::string& name)
    {
        // found starts null and is returned as componentPtrWithName leaves it.
        T* found = nullptr;
        tree->componentPtrWithName(name, found);
        return found;
    }
    event::Event lastOf(int32_t type) const
    {
        // Scans the watcher's record from the end, so the newest event of the type wins. A default
        // Event comes back when none was seen.
        for (auto it = watcher.seen.rbegin(); it != watcher.seen.rend(); ++it)
            if (it->type == type)
                return *it;
        return event::Event();
    }
    bool shown(const std::string& name) { return !find<ConsoleComponent>(name)->isHidden(); }
    std::string text(const std::string& name) { return find<EditField>(name)->getText(); }
    // A change of an inspector control, as the control announces it.
    void changed(const std::string& sender) { inject(event::Event(event::MajorChange, sender)); }
    void click(const Ref& tile)
    {
        // Both points lie 10 units past the tile's panel corner, so a tile at (0, 0) is hit at
        // (10, 10), as the raw aimed calls in the tests hit it.
        aimed(event::MouseDownLeft, "", tile->getPanelX() + 10, tile->getPanelY() + 10);
        aimed(event::MouseClickLeft, "", tile->getPanelX() + 10, tile->getPanelY() + 10);
    }
    // Selects the wire through its tag (its middle).
    void selectWire(const LogicalWire& wire)
    {
        const ComponentProxy* s = design->getProxyByID(wire.getSourceCompID());
        const ComponentProxy* d = design->getProxyByID(wire.getDestCompID());
        // The tag lies midway between the wire's two ends, each end being its proxy's panel
        // position plus the wire's offset. For a timer at (0, 0), an engine at (1000, 0) and
        // offsets of 125: x = (0+125+1000+125)/2 = 625 and y = (0+125+0+125)/2 = 125, the point
        // the look test moves over.
        const float x = (s->getPanelX() + wire.getSourceX() + d->getPanelX() + wire.getDestX()) / 2.0f;
        const float y = (s->getPanelY() + wire.getSourceY() + d->getPanelY() + wire.getDestY()) / 2.0f;
        aimed(event::MouseDownLeft, "", x, y);
    }
    LogicalWire& wire(const Ref& from, const Ref& to, const std::string& event, const std::string& prop, char type)
    {
        LogicalWire& w = design->newWire(from.id, to.id, type);
        w.setPanelOffsets(125, 125, 125, 125);
        // The count is read after newWire, so the first wire is named W1 and the second W2, as the
        // rename test expects.
        w.setName("W" + std::to_string(design->getNumWires()));
        w.setSourceEvent(event);
        w.setDestProp(prop);
        return w;
    }
};

TEST_F(WiringScreenTest, TheSlotScanStopsAtTheFirstGap)
{
    WiringScreenManager& manager = build({1, 2, 3, 5});
    // Slot 5 is not counted because slot 4 is absent.
    EXPECT_EQ(manager.getSlots().size(), 3u);
    EXPECT_TRUE(find<vcColor>("WiringPanelMode")->isHidden());
    EXPECT_FALSE(shown("InspectorWiringNameEditField"));
    EXPECT_FALSE(shown("InspectorPropertySlot1NameField"));
    EXPECT_FALSE(shown("InspectorWireEventName"));
}

TEST_F(WiringScreenTest, AComponentFillsTheSlotsInPropertyOrderAndLogsWhatDoesNotFit)
{
    build({1, 2, 3, 4, 5, 6});
    LogicalProxy octo;
    octo.setClassName("Octo");
    octo.setName("Octo");
    octo.setPropertiesFromString("p1/f/s/1/0/9 p2/f/a/2/0/360 p3/i/s/3/0/9 p4/b/o/1/0/1 p5/s/t/five p6/f/g/6/0/90 "
                                 "p7/f/s/7/0/9 p8/f/s/8/0/9 fire/n/n");
    octo.setPointCost(4);
    octo.assignNewId();
    LogicalProxy& stored = design->addLogicalProxy(octo);
    stored.setPanelPosition(0, 0);
    const Ref octoRef{design.get(), stored.getId()};
    LogCapture log;
    aimed(event::MouseDownLeft, "", 10, 10); // one selection: one line per property left out
    // Eight properties carry values but there are only six slots, so p7 and p8 are logged.
    // fire/n/n adds no line, since exactly two lines are expected.
    EXPECT_EQ(occurrences(log.text(), "property slots, can't fit"), 2);
    EXPECT_TRUE(log.contains("WiringScreenManager::oneComponentSelected: only 6 property slots, can't fit Octo.p7"));
    EXPECT_TRUE(log.contains("can't fit Octo.p8"));
    EXPECT_EQ(text("InspectorWiringNameEditField"), "Octo1");
    EXPECT_EQ(text("InspectorPropertySlot2NameField"), "p2");
    // The third field of a property picks its control. p2's 'a' shows the angle dial and hides the
    // slider; p5's 't' shows the edit field holding its text.
    EXPECT_TRUE(shown("InspectorPropertySlot2VCAngle"));
    EXPECT_FALSE(shown("InspectorPropertySlot2VCSlider"));
    EXPECT_EQ(text("InspectorPropertySlot5EditField"), "five");
    EXPECT_TRUE(shown("InspectorPropertySlot5EditField"));
    EXPECT_EQ(find<Label>("WSNameDescPointsAndWeightLabel")->isHidden(), false);
    EXPECT_EQ(lastOf(event::HelpSelection).sender, "Component");
    EXPECT_EQ(lastOf(event::HelpSelection).s, "Octo");

    // An edit in a slot goes back into the component at once.
    find<vcSlider>("InspectorPropertySlot1VCSlider")->setValue(4.0f);
    find<EditField>("InspectorWiringNameEditField")->setText("Renamed");
    // Only the slider announces a change, yet the renamed name field is written back too, so one
    // change writes the whole inspector into the component.
    changed("InspectorPropertySlot1VCSlider");
    EXPECT_EQ(octoRef->findProperty("p1")->getValue(), "4");
    EXPECT_EQ(octoRef->getName(), "Renamed");
}

TEST_F(WiringScreenTest, AWireRenamedToAnothersNameGetsAUniqueName)
{
    build({1});
    const Ref timer = dropLogical("Timer", 0, 0);
    const Ref engine = placePhysical("MediumEngine", 1000, 0);
    const Ref other = dropLogical("Timer", 0, 1000);
    wire(timer, engine, "expired", "throttle", 's');
    LogicalWire& second = wire(other, engine, "expired", "throttle", 's');
    selectWire(second);
    EXPECT_EQ(text("InspectorWiringNameEditField"), "W2");
    EXPECT_EQ(text("InspectorWireSourceName"), other->getName());
    EXPECT_EQ(text("InspectorWireDestName"), "MediumEngine");
    EXPECT_EQ(lastOf(event::HelpSelection).sender, "Wire");
    EXPECT_EQ(lastOf(event::HelpSelection).s, "Timer-MediumEngine");
    // Re-announcing an unchanged name must not count as a clash with the wire itself.
    changed("InspectorWiringNameEditField"); // its own name stays
    EXPECT_EQ(design->getWire(1)->getName(), "W2");
    // W1 belongs to the first wire. The wire being edited must yield: the first wire keeps W1, the
    // second gets another name, and the field shows that name.
    find<EditField>("InspectorWiringNameEditField")->setText("W1");
    changed("InspectorWiringNameEditField");
    EXPECT_EQ(design->getWire(0)->getName(), "W1");
    EXPECT_NE(design->getWire(1)->getName(), "W1");
    EXPECT_EQ(text("InspectorWiringNameEditField"), design->getWire(1)->getName());
}

TEST_F(WiringScreenTest, TheRadioPairSwitchesBetweenAValueAndASourceProperty)
{
    build({1});
    const Ref timer = dropLogical("Timer", 0, 0);
    const Ref engine = placePhysical("MediumEngine", 1000, 0);
    wire(timer, engine, "expired", "throttle", 's').setValue("10");
    selectWire(*design->getWire(0));
    // A set wire ('s') into throttle reads as "set", with the value slider shown instead of the
    // source property list.
    EXPECT_EQ(find<Label>("InspectorWireDestEffectLabel")->getText(), XMsg("SET_LABEL").str());
    EXPECT_TRUE(shown("InspectorWireSourceValueVCSlider"));
    EXPECT_FALSE(shown("InspectorWireSourcePropertyName"));
    // Only the numeric properties of the source feed a numeric destination.
    EXPECT_EQ(find<DropdownList>("InspectorWireSourcePropertyName")->getItemText(0), "delay");
    EXPECT_EQ(find<DropdownList>("InspectorWireSourcePropertyName")->getListBox()->size(), 2);

    find<vcSlider>("InspectorWireSourceValueVCSlider")->setValue(25.0f);
    changed("InspectorWireSourceValueVCSlider");
    EXPECT_EQ(design->getWire(0)->getValue(), "25");

    // Choosing the property button clears its partner, makes the wire a copy wire ('c') and takes
    // the list's first item, delay, as the source property.
    find<vcButton>("InspectorWireSourcePropertyButton")->setValue(1.0f);
    changed("InspectorWireSourcePropertyButton");
    EXPECT_EQ(find<vcButton>("InspectorWireSourceValueButton")->getValue(), 0.0f);
    EXPECT_TRUE(shown("InspectorWireSourcePropertyName"));
    EXPECT_FALSE(shown("InspectorWireSourceValueVCSlider"));
    EXPECT_EQ(design->getWire(0)->getWireType(), 'c');
    EXPECT_EQ(design->getWire(0)->getSourceProp(), "delay");

    // The value button reverses all of this: the property list hides again and the wire goes back
    // to type 's'.
    find<vcButton>("InspectorWireSourceValueButton")->setValue(1.0f);
    changed("InspectorWireSourceValueButton");
    EXPECT_EQ(find<vcButton>("InspectorWireSourcePropertyButton")->getValue(), 0.0f);
    EXPECT_FALSE(shown("InspectorWireSourcePropertyName"));
    EXPECT_EQ(design->getWire(0)->getWireType(), 's');
}

TEST_F(WiringScreenTest, WiresToATriggerOrFromAComponentWithoutOfferedPropertiesAdjust)
{
    build({1});
    const Ref timer = dropLogical("Timer", 0, 0);
    const Ref loop = dropLogical("LoopTimer", 1000, 0);
    wire(timer, loop, "expired", "start", 's');
    selectWire(*design->getWire(0));
    // A wire into a trigger such as start shows the activate label and neither radio button, since
    // there is no value to set.
    EXPECT_EQ(find<Label>("InspectorWireDestEffectLabel")->getText(), XMsg("ACTIVATE_LABEL").str());
    EXPECT_FALSE(shown("InspectorWireSourceValueButton"));
    EXPECT_FALSE(shown("InspectorWireSourcePropertyName"));

    // A copy wire whose source offers nothing the destination takes becomes a set wire.
    const Ref broadcast = dropLogical("Broadcast", 0, 1000);
    LogicalWire& copy = wire(broadcast, loop, "shown", "period", 'c');
    copy.setWireType('c');
    aimed(event::MouseClickLeft, "", 1500, 1500); // clear
    // Selecting alone turns this wire into a set wire, because Broadcast offers nothing period
    // takes. The value button then shows as chosen.
    selectWire(*design->getWire(1));
    EXPECT_EQ(design->getWire(1)->getWireType(), 's');
    EXPECT_EQ(find<vcButton>("InspectorWireSourceValueButton")->getValue(), 1.0f);
}

TEST_F(WiringScreenTest, LeavingTheWiringModeClearsTheSelectionAndSeveralComponentsSumTheirPoints)
{
    build({1});
    const Ref a = dropLogical("Timer", 0, 0);
    const Ref b = dropLogical("LoopTimer", 500, 0);
    const Ref engine = placePhysical("MediumEngine", 1000, 0);
    click(a);
    // Shift adds to the selection: the LoopTimer at 500 and the engine at 1000 join the timer, and
    // selection type 2 stands for several components.
    aimed(event::MouseDownLeft, "", 510, 10, event::ModShift);
    aimed(event::MouseDownLeft, "", 1010, 10, event::ModShift);
    EXPECT_EQ(panel->getSelectionType(), 2);
    EXPECT_EQ(find<Label>("WSNameDescPointsAndWeightLabel")->getText().find("14") != std::string::npos, true)
        << find<Label>("WSNameDescPointsAndWeightLabel")->getText(); // 2 + 2 + 10
    EXPECT_FALSE(shown("InspectorWiringNameEditField"));

    // Entering the wiring mode and then leaving it for the vehicle screen clears the selection.
    inject(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "WiringMode"));
    inject(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "VehicleMode"));
    EXPECT_EQ(panel->getSelectionType(), 0);
    click(a);
    inject(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "HelpMode"));
    EXPECT_EQ(panel->getSelectionType(), 1); // two other modes: nothing
    EXPECT_TRUE(engine->isSelected() == false);
    EXPECT_FALSE(b->isSelected());
}

TEST_F(WiringScreenTest, LookingAtTheDesignLeavesItUnchanged)
{
    build({1});
    const Ref timer = dropLogical("Timer", 0, 0);
    const Ref loop = dropLogical("LoopTimer", 500, 0);
    const Ref engine = placePhysical("MediumEngine", 1000, 0);
    wire(timer, engine, "tick", "throttle", 's');
    wire(loop, timer, "tick", "interval", 's');
    design->setDirty(1); // as just saved

    // The wiring screen opens; the mouse moves over tiles, a wire tag and the empty panel;
    // the panel zooms to fit. (Drawing reads the design through its const interface; the
    // game's console test draws the panel and the component screen's view of it.)
    inject(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "WiringMode"));
    // These points cover the timer, loop and engine tiles, the tag of the first wire (625, 125),
    // empty panel and a point outside the tiles.
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{
             {10, 10}, {510, 10}, {1010, 10}, {625, 125}, {600, 800}, {-2000, 1200}})
        aimed(event::MouseMove, "", x, y);
    inject(event::Event(event::WiringZoomToFit));
    // Back to the vehicle screen.
    inject(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "ComponentMode"));
    inject(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "VehicleMode"));

    // Nothing was edited: the next return to the vehicle screen, pick or Go saves nothing
    // and compiles nothing.
    EXPECT_EQ(design->getDirty(), 1);
    EXPECT_EQ(panel->getSelectionType(), 0);

    // Selecting is looking too (the selection is never saved); moving a tile is an edit.
    // (The design is read here through its const interface, as the panel reads it.)
    panel->setZoom(1.0f);
    panel->setPan(0.0f, 0.0f);
    aimed(event::MouseDownLeft, "", 10, 10);
    aimed(event::MouseClickLeft, "", 10, 10);
    EXPECT_EQ(panel->getSelectionType(), 1);
    EXPECT_EQ(design->getDirty(), 1);
    // A drag that ends on its own tile at its starting point must not mark the design dirty.
    drag(tile(timer), 10, 10, tile(timer), 10, 10); // released where it started
    EXPECT_EQ(design->getDirty(), 1);
    // The tile is grabbed 10 units into it and dropped at (110, 1010), so its corner lands at
    // (100, 1000). The move is an edit and raises the dirty mark from 1 to 2.
    drag(tile(timer), 10, 10, "WiringPanel", 110, 1010);
    EXPECT_EQ(design->getDirty(), 2);
    const WiringState& moved = *design;
    EXPECT_FLOAT_EQ(moved.getProxyByID(timer.id)->getPanelY(), 1000.0f);
}

} // namespace
