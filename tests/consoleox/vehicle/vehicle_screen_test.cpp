// The vehicle screen's manager driven by the events of the slot widgets, the holo box and
// the screen's fields: selection, editing, renaming, descriptions, clearing and deleting.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LogCapture.h"
#include "consoleox/SlotScreenFixture.h"
#include "consoleox/UserRecord.h"
#include "consoleox/VehicleHoloBox.h"
#include "consoleox/VehicleScreenManager.h"
#include "consoleui/DropdownList.h"
#include "consoleui/EditField.h"
#include "consoleui/TextBoxUI.h"

using namespace slottest;

namespace {

// A vehicle brick the scenario allows whatever its class.
class AllowedBrick : public VehicleBrick {
public:
    // Every AllowedBrick answers true from isLegal, so the box's legality filter never drops one,
    // whatever class its path names.
    explicit AllowedBrick(const std::string& path) : VehicleBrick(path) {}
    RCOBJECT_DELETE_SELF()
    bool isLegal() override { return true; }
};

// The vehicle box with rows set up by the test.
class TestVehicleBox : public VehicleHoloBox {
public:
    // The vehicle box that the deletion test fills with its own rows of AllowedBricks.
    RCOBJECT_DELETE_SELF()
    void setRow(int32_t index, const std::string& category, const std::vector<std::string>& paths)
    {
        Row row;
        for (const std::string& path : paths) {
            RCPtr<HoloBoxBrick> brick(new AllowedBrick(path));
            // The name follows the same pattern as the fixture's own brick, "Brick: " plus the
            // path.
            brick->setName("Brick: " + path);
            row.push_back(brick);
        }
        // The row goes into mAllRows under its index and category. filterLegalItems then runs
        // after each add, so the filtered rows are rebuilt from the full set. Every brick passes
        // that filter, since each one is an AllowedBrick.
        mAllRows.add(index, category, row);
        filterLegalItems();
    }
};

class VehicleScreenTest : public SlotScreenTest {
protected:
    void SetUp() override
    {
        // The base fixture must run first: addSlot below dereferences the M_Slot widget it finds
        // by name, so that widget has to exist already.
        SlotScreenTest::SetUp();
        dir = vmtest::programDirectory();
        // Each component is registered under the name that the manager and the events refer to,
        // such as "VehicleName" and "VehicleDescription".
        nameField = make<EditField>("VehicleName", 1000.0f, 200.0f, 20, "", false);
        description = make<TextBoxUI>("VehicleDescription", 3000.0f, 1200.0f, 30, 5, "", false, true);
        description->setSize(3000.0f, 1200.0f);
        description->layoutComponents();
        for (const char* button : {"ComponentButton", "WiringButton", "DeleteVehicle", "ClearSlot"})
            make<Button>(button, button, 0, Color(8), Color(8), Color(8));
        componentLabel = make<Label>("ComponentVehicleNameLabel", "", 0, Color(8));
        wiringLabel = make<Label>("WiringVehicleNameLabel", "", 0, Color(8));
        box = make<TestVehicleBox>("vehicleHB");
        make<DropdownList>("vehicleHBPickRow", 1000.0f, 200.0f, 100.0f, 100.0f, 20, 5);
        // This brick is only a component in the tree. It stands as the sender of the MajorChange
        // in the brick-picking test, and it is named the way setRow names its bricks.
        brick = make<AllowedBrick>("Brick: Vehicles/HoverL.vmf", "Vehicles/HoverL.vmf");

        // Files left by an earlier test under Users or Vehicles/Ann would change what the rename
        // and delete tests find, so both trees are wiped.
        std::filesystem::remove_all(dir + "/Users");
        std::filesystem::remove_all(dir + "/Vehicles/Ann");
        // Paths under Vehicles/Ann count as the current user's vehicles; the delete test relies on
        // this to refuse Bob's vehicle.
        UserRecord::getInstance()->setCurrentUser("Ann");
        // Team 1 slot 1: the player's own "Racer"; team 2 slot 1: an official vehicle.
        addSlot(1, 1, "Racer", "fast|light", "Vehicles/Ann/Racer.vmf", true);
        addSlot(2, 1, "Bully", "official", "Scenarios/Vehicles/Bully.vmf", false);
        // The manager is fetched only after the named components and both slot records are in
        // place.
        manager = VehicleScreenManager::getInstance();
        // Events queued during setup are flushed here, so offer reports only what the event under
        // test causes.
        EventQueue::processDueEvents();
    }
    void TearDown() override
    {
        // Both singletons are destroyed before the base teardown, so the next test starts with
        // fresh instances.
        VehicleScreenManager::destroyInstance();
        UserRecord::destroyInstance();
        SlotScreenTest::TearDown();
    }
    template <class T, class... Args>
    T* make(const std::string& name, Args... args)
    {
        // Args are taken by value and forwarded to the constructor. The reference-counted pointer
        // handed to add holds the component, and the raw pointer returned is only a view of it.
        T* component = new T(args...);
        add(RCPtr<ConsoleComponent>(component), name, 100, 100);
        return component;
    }
    void addSlot(int32_t team, int32_t slot, const std::string& name, const std::string& text,
                 const std::string& path, bool editable)
    {
        MatchSlot record;
        record.team = team;
        record.slot = slot;
        // Only the editable slot becomes a UserVehicle, and this flag decides whether selecting it
        // turns editing on.
        record.vehicleType = editable ? UserVehicle : OfficialVehicle;
        record.filled = true;
        record.editable = editable;
        // vehicleName holds the file path, while the shown name and description live in the wiring
        // state. For example, "fast|light" appears in the field as "fast\nlight".
        record.vehicleName = path;
        record.getWiringState().setName(name);
        record.getWiringState().setDescription(text);
        record.slotComponent = widget(team, slot);
        // The widget receives the same path, so the widget's entry and the record agree.
        record.slotComponent->addVehicle(record.vehicleType, path, true);
        // Records are appended in call order, so team 1 slot 1 is getSlots()[0], the index the
        // tests read.
        MatchMaker::getInstance()->getSlots().push_back(record);
    }
    VehicleSlot* widget(int32_t team, int32_t slot)
    {
        VehicleSlot* found = nullptr;
        // found stays nullptr when no component carries that name.
        ComponentTree::getInstance().componentPtrWithName(
            "M_Slot_" + std::to_string(team) + "_" + std::to_string(slot), found);
        return found;
    }
    // Hands the event to the manager (which never claims one); answers the events it
    // caused, as "Type s".
    std::vector<std::string> offer(const event::Event& e)
    {
        // Cleared first, so the result holds only the events of this call.
        watcher.seen.clear();
        EXPECT_FALSE(manager->handleEvent(e));
        // Events the manager queued are delivered here; without this step the watcher would see
        // none of them.
        EventQueue::processDueEvents();
        std::vector<std::string> out;
        for (const event::Event& seen : watcher.seen)
            out.push_back(event::eventName(seen.type) + (seen.s.empty() ? "" : " " + seen.s) +
                          (seen.sender.empty() ? "" : " from " + seen.sender));
        return out;
    }
    static event::Event slotSelected(int32_t team, int32_t slot)
    {
        // As the slot area inside the widget announces itself.
        const std::string name = "M_Slot_" + std::to_string(team) + "_" + std::to_string(slot) + ".slot";
        // The name serves as sender and as s. The payload packs team and slot as team * 256 +
        // slot, so (1, 1) gives 257 and (2, 1) gives 513.
        return event::Event(event::SlotVehicleSelected, name, {}, 0, 0, 0, team * 256 + slot, 0.0f, name);
    }
    bool editing() const
    {
        // Editing counts as on only when the manager's flag and both fields agree; any one of them
        // being off makes it false.
        return manager->isEditingEnabled() && nameField->isEditable() && description->isEditable();
    }

    std::string dir;
    VehicleScreenManager* manager = nullptr;
    EditField* nameField = nullptr;
    TextBoxUI* description = nullptr;
    Label* componentLabel = nullptr;
    Label* wiringLabel = nullptr;
    TestVehicleBox* box = nullptr;
    AllowedBrick* brick = nullptr;
};

std::vector<std::string> only(const std::vector<std::string>& caused, const std::string& prefix)
{
    std::vector<std::string> kept;
    for (const std::string& c : caused)
        if (c.rfind(prefix, 0) == 0)
            kept.push_back(c);
    return kept;
}

} // namespace

TEST_F(VehicleScreenTest, ASelectedSlotShowsItsDesignTakesTheHighlightAndSetsEditing)
{
    std::vector<std::string> caused = offer(slotSelected(1, 1));
    // Selecting the slot causes exactly one event, and it has no s.
    EXPECT_EQ(caused, std::vector<std::string>{"HBVehicleSelectedUI"});
    EXPECT_EQ(nameField->getText(), "Racer");
    EXPECT_EQ(componentLabel->getText(), "Racer");
    EXPECT_EQ(wiringLabel->getText(), "Racer");
    // A prefix check: the stored '|' shows as a line break, and the field may hold more text after
    // it.
    EXPECT_EQ(description->getText().rfind("fast\nlight", 0), 0u);
    EXPECT_TRUE(widget(1, 1)->getContainedSlot().isHighlighted());
    EXPECT_TRUE(editing());

    // Team 2, slot 1 is 513; an official vehicle is not the player's to edit.
    offer(slotSelected(2, 1));
    int32_t team = 0, slot = 0;
    ASSERT_TRUE(MatchMaker::getInstance()->getCurrentSlot(team, slot));
    EXPECT_EQ(team * 256 + slot, 513);
    EXPECT_EQ(nameField->getText(), "Bully");
    EXPECT_FALSE(widget(1, 1)->getContainedSlot().isHighlighted());
    EXPECT_TRUE(widget(2, 1)->getContainedSlot().isHighlighted());
    EXPECT_FALSE(editing());

    // Payload 0, or a sender that is no slot widget: not a slot selection.
    event::Event zero = slotSelected(1, 1);
    // Either a zero payload or a sender other than a slot widget is ignored; the field keeps
    // "Bully" and no event is caused.
    zero.i = 0;
    event::Event stranger = slotSelected(1, 1);
    stranger.sender = "VehicleName";
    for (const event::Event& e : {zero, stranger}) {
        EXPECT_EQ(offer(e), std::vector<std::string>{});
        EXPECT_EQ(nameField->getText(), "Bully");
    }
}

TEST_F(VehicleScreenTest, APickedBrickShowsItsClassAndStopsEditing)
{
    offer(slotSelected(1, 1));
    const std::vector<std::string> caused =
        offer(event::Event(event::MajorChange, brick->getName(), {}, 0, 0, 0, 0, 0.0f, "HoverL\nA big hover"));
    EXPECT_EQ(caused, (std::vector<std::string>{"SlotVehicleSelectedUI HoverL", "HelpSelection HoverL from Vehicle"}));
    EXPECT_EQ(nameField->getText(), "HoverL");
    EXPECT_EQ(description->getText().rfind("A big hover", 0), 0u);
    EXPECT_FALSE(editing());
    // Picking a brick drops the current slot widget along with its highlight.
    EXPECT_EQ(manager->getCurrentSlotWidget(), nullptr);
    EXPECT_FALSE(widget(1, 1)->getContainedSlot().isHighlighted());
}

TEST_F(VehicleScreenTest, ClearingASlotEmptiesItAtOnceAndBlanksTheFields)
{
    offer(slotSelected(1, 1));
    const std::vector<std::string> caused = offer(event::Event(event::DoClearVehicleSlot));
    EXPECT_EQ(caused, std::vector<std::string>{"CurrentVehicleSlotCleared"});
    // The record is unfilled at once, without waiting for a later event.
    EXPECT_FALSE(MatchMaker::getInstance()->getSlots()[0].filled);
    EXPECT_EQ(nameField->getText(), "");
    EXPECT_FALSE(editing());

    // Reselecting the emptied slot, or a login change, must not bring back the old name or turn
    // editing on.
    offer(slotSelected(1, 1));
    offer(event::Event(event::LoginUserChanged));
    EXPECT_EQ(nameField->getText(), "");
    EXPECT_FALSE(editing());
}

TEST_F(VehicleScreenTest, ADescriptionIsStoredOnOneLineAndComesBackAsTyped)
{
    offer(slotSelected(1, 1));
    // A '|' and double quotes are typed into the field.
    description->setText("line one|he said \"hi\"");
    offer(event::Event(event::MajorChange, "VehicleDescription", {}, 0, 0, 0, 0, 0.0f, {}));
    // The stored text stays on one line: '|' separates lines and the double quotes become single
    // ones.
    EXPECT_EQ(MatchMaker::getInstance()->getCurrentVehicleDescription(), "line one|he said 'hi'");
    // Leaving the slot and coming back reloads the fields from the record, where the '|' returns
    // as a line break.
    offer(slotSelected(2, 1));
    offer(slotSelected(1, 1));
    EXPECT_EQ(description->getText().rfind("line one\nhe said 'hi'", 0), 0u);

    // Not while editing is off.
    offer(slotSelected(2, 1));
    description->setText("other");
    offer(event::Event(event::MajorChange, "VehicleDescription", {}, 0, 0, 0, 0, 0.0f, {}));
    EXPECT_EQ(MatchMaker::getInstance()->getCurrentVehicleDescription(), "official");
}

TEST_F(VehicleScreenTest, RenamingAvoidsChassisAndTheOtherSlotsNames)
{
    offer(slotSelected(1, 1));
    // The same name again changes nothing.
    EXPECT_EQ(offer(event::Event(event::MajorChange, "VehicleName", {}, 0, 0, 0, 0, 0.0f, "Racer")),
              std::vector<std::string>{});
    // "chassis" and "Bully" are taken: the field shows a unique variant. Without the code
    // generator here the design refuses the new name, and nothing is announced.
    for (const char* wish : {"chassis", "Bully"}) {
        LogCapture log;
        const std::vector<std::string> caused =
            offer(event::Event(event::MajorChange, "VehicleName", {}, 0, 0, 0, 0, 0.0f, wish));
        EXPECT_NE(nameField->getText(), wish);
        // The field keeps the wish as a prefix and adds something to make it unique.
        EXPECT_EQ(nameField->getText().rfind(wish, 0), 0u) << nameField->getText();
        for (const std::string& c : caused)
            EXPECT_TRUE(c.rfind("VehicleRenamedUI", 0) != 0 && c.rfind("UserVehicleRenamed", 0) != 0) << c;
        // The design refuses the new name, so the current name stays "Racer".
        EXPECT_EQ(MatchMaker::getInstance()->getCurrentVehicleName(), "Racer");
    }
}

TEST_F(VehicleScreenTest, DeletingAUserVehicleRemovesItsFilesAndEmptiesItsSlots)
{
    const std::string base = dir + "/Vehicles/Ann/Racer";
    std::filesystem::create_directories(dir + "/Vehicles/Ann");
    // Each of the three files gets one byte, so the checks below can tell whether deletion removed
    // them.
    for (const char* extension : {".vmf", ".wst", ".qel"})
        std::ofstream(base + extension) << "x";
    box->setRow(0, "Chassis", {"Vehicles/HoverL.vmf"});
    // Row 1 holds Racer first and Bob's vehicle second.
    box->setRow(1, "Misc", {"Vehicles/Ann/Racer.vmf", "Vehicles/Bob/Other.vmf"});

    // A chassis (first row) is never deleted.
    box->selectCell(0, 0, false);
    // The box's selection events are delivered before the slot is selected again, and that
    // reselection turns editing back on.
    EventQueue::processDueEvents();
    offer(slotSelected(1, 1));
    EXPECT_EQ(offer(event::Event(event::DoDeleteUserVehicle)), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::exists(base + ".vmf"));
    // The refused deletion leaves editing on.
    EXPECT_TRUE(editing());

    // Another user's class is not the player's to delete.
    box->selectCell(1, 1, false);
    EventQueue::processDueEvents();
    {
        LogCapture log;
        EXPECT_EQ(offer(event::Event(event::DoDeleteUserVehicle)), std::vector<std::string>{});
        EXPECT_TRUE(log.contains("Vehicles/Bob/Other.vmf is not a vehicle of the current user"));
    }

    box->selectCell(0, 1, false);
    EventQueue::processDueEvents();
    const std::vector<std::string> caused = offer(event::Event(event::DoDeleteUserVehicle));
    // Other events from the deletion are filtered out; exactly one UserVehicleDeleted must name
    // the path.
    EXPECT_EQ(only(caused, "UserVehicleDeleted"), std::vector<std::string>{"UserVehicleDeleted Vehicles/Ann/Racer.vmf"});
    for (const char* extension : {".vmf", ".wst", ".qel"})
        EXPECT_FALSE(std::filesystem::exists(base + extension)) << extension;
    // The slot that held it is empty, and so is its widget's entry.
    EXPECT_FALSE(MatchMaker::getInstance()->getSlots()[0].filled);
    const ContainedVehicleSlot& contained = widget(1, 1)->getContainedSlot();
    // The widget's current entry is blanked as well: it gets an empty path and becomes an
    // UnofficialVehicle.
    EXPECT_EQ(contained.getVehicles()[contained.getCurrentIndex()].path, "");
    EXPECT_EQ(contained.getVehicles()[contained.getCurrentIndex()].type, UnofficialVehicle);
    EXPECT_EQ(nameField->getText(), "");
    EXPECT_FALSE(editing());
}

TEST_F(VehicleScreenTest, EnteringTheScreenSavesTheEditedDesignsState)
{
    // The state file is written before the source is generated (which fails here, without
    // the code generator's template).
    WiringState& design = MatchMaker::getInstance()->getSlots()[0].getWiringState();
    APGridList grids;
    grids.addAttachPointSet(AttachPointSet(0.3f, 0.2f, math::Point(0.0f, 0.0f, 0.1f)));
    design.setGridList(grids);
    PhysicalProxy engine;
    engine.setClassName("Engine");
    engine.setName("Engine1");
    engine.setFacing('e');
    engine.setAttachPointSet(AttachPointSet(0.1f, 0.05f, math::Point()));
    // The engine is placed at grid position (0.01, 0.02) on the single attach-point set.
    ASSERT_TRUE(design.addGridComponent(0.01f, 0.02f, engine));
    design.setDirty(2);
    const std::string stateFile = dir + "/Vehicles/Ann/Racer.wst";
    // The file is removed first, so its existence afterwards comes from this test alone.
    std::filesystem::remove(stateFile);

    offer(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "WiringMode"));
    // Switching to WiringMode writes nothing; only entering VehicleMode saves the design.
    EXPECT_FALSE(std::filesystem::exists(stateFile));
    offer(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "VehicleMode"));
    std::ifstream in(stateFile);
    std::stringstream text;
    text << in.rdbuf();
    // The position snapped to the raster, and the facing.
    EXPECT_NE(text.str().find("name => \"Engine1\""), std::string::npos);
    EXPECT_NE(text.str().find("position => (x => \"0.025\", y => \"0\")"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("facing => \"e\""), std::string::npos);
}
