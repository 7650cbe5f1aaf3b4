// The vehicle holo box and its bricks over the shipped chassis and fixture vehicles of two
// users: filling, the scenario's rules, deletion, renaming, compiled vehicles and drags.

#include "TestBoxes.h"
#include "consoleox/ComponentHoloBoxes.h"
#include "consoleox/VehicleHoloBox.h"
#include "vm/VmCodeManager.h"

namespace holotest {
namespace {

// The vehicle box with access to its row tables, so a test can add filler rows.
class GarageBox : public VehicleHoloBox {
public:
    RCOBJECT_DELETE_SELF()
    GarageBox()
    {
        // The vehicle box uses this name as the sender in its select and unselect notifications,
        // as the expected lines show.
        setName("VehicleHolo");
        setPosition(CoordFrame(0.0f, 0.0f, 0.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        setSize(7200.0f, 800.0f);
        setAlpha(1.0f);
    }
    // Each filler row is appended at index Count() and named after that index. With only the
    // chassis row present, nine calls produce Filler1 to Filler9 at rows 1 to 9.
    void addEmptyRows(int32_t count)
    {
        for (int32_t n = 0; n < count; ++n)
            mAllRows.add(mAllRows.Count(), "Filler" + std::to_string(mAllRows.Count()), Row());
    }
};

class VehicleBoxTest : public HoloTest {
protected:
    // The box is only added to the tree here. Each test fills it itself, either through fill() or
    // by calling populateForUser directly.
    void SetUp() override
    {
        HoloTest::SetUp();
        box = RCPtr<GarageBox>(new GarageBox);
        add(box);
    }
    // Drains after populating, so that the events the fill posted reach the watcher before the
    // test inspects them.
    void fill(const std::string& user)
    {
        box->populateForUser(user);
        drain();
    }
    // Returns the navigator's selected cell as (column, row).
    std::pair<int32_t, int32_t> selected()
    {
        int32_t c = 0, r = 0;
        box->getNavigator().getSelectedCell(c, r);
        return {c, r};
    }
    // Posts a bare event with the given string payload and drains the queue, so the box has
    // handled it before the next check.
    void post(int32_t type, const std::string& s = {})
    {
        event::Event e(type);
        e.s = s;
        event::EventQueue::post(e);
        drain();
    }
    RCPtr<GarageBox> box;
};

// The chassis row as rowsOf renders it: the row name, then each brick's name in column order.
const std::string chassisRow = "Chassis: Brick: Vehicles/HoverL.vmf Brick: Vehicles/WheelM.vmf";

TEST_F(VehicleBoxTest, WithoutAUserOnlyTheChassisRowIsFilled)
{
    // populateForUser reports false for an empty user but still builds the shipped chassis row.
    EXPECT_FALSE(box->populateForUser(""));
    EXPECT_EQ(rowsOf(box->getDisplayedRows()), (std::vector<std::string>{chassisRow}));
    auto* hover = dynamic_cast<ChassisBrick*>(box->findBrickInAllRows("Brick: Vehicles/HoverL.vmf").get());
    ASSERT_NE(hover, nullptr);
    // This 800 width is the tile size that the drag test's centring relies on.
    EXPECT_EQ(hover->getWidth(), 800.0f);
    EXPECT_EQ(hover->getClassName(), "HoverL");
    EXPECT_EQ(hover->getCategory(), "");
    EXPECT_FALSE(hover->getChassisModelName().empty());
}

TEST_F(VehicleBoxTest, AUsersVehiclesLandInTheirCategoryRows)
{
    // The user's vehicles go into rows named Misc and Racers. Each brick's category, however, is
    // the user folder "holouser".
    EXPECT_TRUE(box->populateForUser("holouser"));
    EXPECT_EQ(rowsOf(box->getDisplayedRows()),
              (std::vector<std::string>{chassisRow, "Misc: Brick: Vehicles/holouser/Crawler.vmf",
                                        "Racers: Brick: Vehicles/holouser/Rover.vmf Brick: Vehicles/holouser/Skimmer.vmf"}));
    auto* rover = dynamic_cast<VehicleBrick*>(box->findBrickInAllRows("Brick: Vehicles/holouser/Rover.vmf").get());
    ASSERT_NE(rover, nullptr);
    EXPECT_EQ(rover->getCategory(), "holouser");
    // Designs on one chassis share its tile: the quick help tells them apart by name.
    EXPECT_EQ(rover->getHelpText(), "Rover");
    EXPECT_EQ(box->findBrickInAllRows("Brick: Vehicles/holouser/Skimmer.vmf")->getHelpText(), "Skimmer");
    watcher.seen.clear();
    // select() posts the MajorChange at once rather than through the queue, which is why no drain
    // is needed before the check. Its text is the name line, then a second line.
    rover->select();
    ASSERT_EQ(watcher.seen.size(), 1u); // at once
    EXPECT_EQ(watcher.seen[0].type, event::MajorChange);
    EXPECT_EQ(watcher.seen[0].s, "Rover\nRover ride.");
    EXPECT_EQ(watcher.seen[0].sender, "Brick: Vehicles/holouser/Rover.vmf");
}

TEST_F(VehicleBoxTest, ADamagedVehicleIsLeftOutAndNamed)
{
    // A class file that does not load makes no brick; the log and the player hear which.
    writeText(fs::path(vmtest::programDirectory()) / "Vehicles/wreckuser/Wreck.vmf", "CHUFF/VMF:V1.2,S5");
    LogCapture log;
    fill("wreckuser");
    EXPECT_EQ(rowsOf(box->getDisplayedRows()), (std::vector<std::string>{chassisRow}));
    EXPECT_TRUE(log.contains("VehicleHoloBox: the vehicle Vehicles/wreckuser/Wreck.vmf could not be loaded"))
        << log.text();
    // Counts the console messages that name the file. Exactly one means the player is told once.
    int told = 0;
    for (const event::Event& e : watcher.seen)
        told += e.type == event::DoDisplayConsoleString && e.s.find("Vehicles/wreckuser/Wreck.vmf") != std::string::npos;
    EXPECT_EQ(told, 1);
}

TEST_F(VehicleBoxTest, TheScenarioRulesJudgeComponentsAndChassis)
{
    fill("holouser");
    // Crawler is selected first, so that the reselection caused by the scenario change shows up as
    // an unselect and select pair.
    box->selectCell(0, 1, false);
    drain();
    // With FixWeapon illegal, Rover drops out of Racers while Skimmer stays.
    ScenarioScreenManager::getInstance()->setIllegalComponents("FixWeapon");
    post(event::ScenarioSelected);
    // Rover names the forbidden part; Skimmer answers no list and is judged by its chassis.
    EXPECT_EQ(rowsOf(box->getDisplayedRows()),
              (std::vector<std::string>{chassisRow, "Misc: Brick: Vehicles/holouser/Crawler.vmf",
                                        "Racers: Brick: Vehicles/holouser/Skimmer.vmf"}));
    // The base selects (0, 0); the vehicle box then announces that cell anew.
    const std::vector<std::string> lines = watcher.lines({event::HoloSelectNotify, event::HoloUnselectNotify});
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "HoloSelectNotify VehicleHolo Brick: Vehicles/HoverL.vmf 0,0");
    EXPECT_EQ(lines[lines.size() - 2], "HoloUnselectNotify VehicleHolo Brick: Vehicles/HoverL.vmf 0,0");

    // The new list replaces FixWeapon, so Rover comes back. The WheelM chassis brick leaves row 0,
    // and the Misc row with Crawler disappears along with it.
    ScenarioScreenManager::getInstance()->setIllegalComponents("WheelM");
    post(event::ScenarioSelected);
    EXPECT_EQ(rowsOf(box->getDisplayedRows()),
              (std::vector<std::string>{"Chassis: Brick: Vehicles/HoverL.vmf",
                                        "Racers: Brick: Vehicles/holouser/Rover.vmf Brick: Vehicles/holouser/Skimmer.vmf"}));
}

TEST_F(VehicleBoxTest, DeletingAVehicleChoosesTheNextSelection)
{
    fill("holouser");
    // Deletion acts on the selected brick. Skimmer sits at column 1, so the selection moves left
    // to Rover at (0, 2).
    box->selectCell(1, 2, false); // Skimmer, last of its row
    drain();
    post(event::UserVehicleDeleted);
    EXPECT_EQ(selected(), std::make_pair(0, 2)); // the brick to its left
    EXPECT_EQ(box->getSelectionName(), "Brick: Vehicles/holouser/Rover.vmf");
    // Rover was the only brick left in row 2, so the row disappears and the selection moves up to
    // Crawler at (0, 1).
    post(event::UserVehicleDeleted); // the only brick of the last row
    EXPECT_EQ(selected(), std::make_pair(0, 1));
    EXPECT_EQ(rowsOf(box->getDisplayedRows()),
              (std::vector<std::string>{chassisRow, "Misc: Brick: Vehicles/holouser/Crawler.vmf"}));

    // Another cell selected: removed without reselection.
    box->selectCell(0, 0, false);
    drain();
    // removeBrickAt takes (column, row). Removing Crawler while the chassis is selected posts no
    // notifications.
    box->removeBrickAt(0, 1);
    EXPECT_TRUE(drainLines({event::HoloSelectNotify, event::HoloUnselectNotify}).empty());
    EXPECT_EQ(selected(), std::make_pair(0, 0));
    EXPECT_EQ(rowsOf(box->getDisplayedRows()), (std::vector<std::string>{chassisRow}));

    // The chassis row keeps its bricks; a stale cell outside the rows removes nothing.
    post(event::UserVehicleDeleted);
    LogCapture log;
    // Row 5 does not exist, and after the earlier removals row 1 is gone too. Both calls change
    // nothing, and the log shows the failed row bound check.
    box->removeBrickAt(0, 5);
    box->removeBrickAt(-1, 1);
    EXPECT_EQ(rowsOf(box->getDisplayedRows()), (std::vector<std::string>{chassisRow}));
    EXPECT_TRUE(log.contains("oldZ < static_cast<int>(mDisplayedBricks.size())"));
}

TEST_F(VehicleBoxTest, DeletingTheOnlyBrickOfAMiddleRowSelectsTheRowThatMovesUp)
{
    // Misc is row 1 and Crawler is its only brick. After the deletion, Racers moves up to row 1
    // and its first brick Rover is selected at (0, 1).
    fill("holouser");
    box->selectCell(0, 1, false); // Crawler, alone in Misc
    drain();
    post(event::UserVehicleDeleted);
    EXPECT_EQ(selected(), std::make_pair(0, 1));
    EXPECT_EQ(box->getSelectionName(), "Brick: Vehicles/holouser/Rover.vmf");
}

TEST_F(VehicleBoxTest, ARenameRemovesTheOldBrick)
{
    fill("holouser");
    // The payload is "old,new". The lowercase old path still matches the Rover brick, which is
    // removed.
    post(event::UserVehicleRenamed, "vehicles/holouser/rover.vmf,Vehicles/holouser/Rover2.vmf");
    EXPECT_EQ(box->findBrickInAllRows("Brick: Vehicles/holouser/Rover.vmf"), RCPtr<HoloBoxBrick>());
    // A chassis brick in row 0 is not removed by a rename.
    post(event::UserVehicleRenamed, "Vehicles/HoverL.vmf,x"); // row 0: nothing
    EXPECT_NE(box->findBrickInAllRows("Brick: Vehicles/HoverL.vmf"), RCPtr<HoloBoxBrick>());
    // An empty payload has no old name; the test only requires that handling it does not fail.
    post(event::UserVehicleRenamed, ""); // no name at all
}

TEST_F(VehicleBoxTest, ACompiledVehicleIsReloadedOrAdded)
{
    fill("holouser");
    // The brick is kept as a pointer, so the test can prove the reload updates it in place instead
    // of making a new one.
    const RCPtr<HoloBoxBrick> rover = box->findBrickInAllRows("Brick: Vehicles/holouser/Rover.vmf");
    // A save forgets the class before it announces it: the brick's machine loads the class
    // anew and releases its old object, whose class must still be known then.
    VmCodeManager::getInstance()->erase("Rover");
    LogCapture log;
    post(event::VehicleCompiled, "Vehicles/holouser/Rover.vmf");
    // Handling the compile keeps the same brick object and the same three rows. It also restores
    // its VM proxy without logging a class check.
    EXPECT_EQ(box->findBrickInAllRows("Brick: Vehicles/holouser/Rover.vmf"), rover);
    EXPECT_EQ(box->getDisplayedRows().Count(), 3);
    EXPECT_TRUE(rover->hasVMProxy());
    EXPECT_FALSE(log.contains("checkClass")) << log.text();
    // A vehicle whose user folder has no group of its own joins Misc after Crawler.
    post(event::VehicleCompiled, "Vehicles/holouser2/Drifter.vmf"); // empty group: Misc
    EXPECT_EQ(rowsOf(box->getDisplayedRows())[1],
              "Misc: Brick: Vehicles/holouser/Crawler.vmf Brick: Vehicles/holouser2/Drifter.vmf");
    // A compiled path with no file behind it adds nothing, so the row count stays at 3.
    post(event::VehicleCompiled, "Vehicles/holouser2/Missing.vmf");
    EXPECT_EQ(box->getDisplayedRows().Count(), 3);
}

TEST_F(VehicleBoxTest, OnlyACategoryRowBeyondTenIsLogged)
{
    fill("");
    // With the chassis row plus nine fillers, the first compiled vehicle adds row 10 silently. The
    // second needs row 11, and that row is logged.
    box->addEmptyRows(9); // rows 1..9
    LogCapture log;
    post(event::VehicleCompiled, "Vehicles/holouser2/Hopper.vmf");
    EXPECT_FALSE(log.contains("VehicleHoloBox -- category"));
    post(event::VehicleCompiled, "Vehicles/holouser2/Glider.vmf");
    EXPECT_TRUE(log.contains("VehicleHoloBox -- category = 'Gliders', row=11"));
    EXPECT_EQ(rowsOf(box->getDisplayedRows()).back(), "Gliders: Brick: Vehicles/holouser2/Glider.vmf");
}

TEST_F(VehicleBoxTest, DraggingAVehicleShowsACopyCentredOnTheMouse)
{
    fill("holouser");
    // A left press at (40, 40) followed by a move to (60, 40) starts a drag of the HoverL chassis
    // brick. The drop query carries the bare file path, without the "Brick: " prefix.
    const std::vector<event::Event> seen = mouse({{event::MouseDownLeft, 40, 40}, {event::MouseMove, 60, 40}});
    const event::Event* query = lastOfType(seen, event::MouseDragLeftQueryDrop);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->s, "Vehicles/HoverL.vmf");
    auto* functor =
        dynamic_cast<VehicleBrickDrawCursorFunctor*>(DraggedTileCarrier::getInstance().getCursorFunctor().get());
    ASSERT_NE(functor, nullptr);
    ASSERT_NE(functor->getBrick(), nullptr);
    // The copy is centred on the point given: both axes lose 400, half the 800 tile, so 1000
    // becomes 600 and 900 becomes 500.
    functor->drawCursor(1000.0f, 900.0f);
    EXPECT_EQ(functor->getBrick()->getPosition().position.x, 600.0f);
    EXPECT_EQ(functor->getBrick()->getPosition().position.z, 500.0f);
    EXPECT_FALSE(functor->getBrick()->isHighlighted());
    // Releasing the button ends the drag and empties the carrier's functor.
    event::EventQueue::post(event::Event(event::MouseUpLeft, {}, {}, 60, 40));
    drain();
    EXPECT_FALSE(DraggedTileCarrier::getInstance().getCursorFunctor());
}

TEST_F(VehicleBoxTest, PathFunctions)
{
    // The category is the first folder below Vehicles. Doubled backslash separators work the same
    // way, a file directly in the folder gets an empty category, and deeper folders after the
    // first are ignored.
    const std::pair<const char*, const char*> categories[] = {
        {"Vehicles/holouser/Rover.vmf", "holouser"},
        {"Vehicles\\\\holouser\\\\Rover.vmf", "holouser"},
        {"vehicles/Rover.vmf", ""},
        {"Vehicles/a/b/Rover.vmf", "a"},
    };
    for (const auto& [path, category] : categories) {
        // out starts as "x", which proves that every call overwrites it.
        std::string out = "x";
        EXPECT_TRUE(getVehicleCategory(path, out));
        EXPECT_EQ(out, category) << path;
    }
    LogCapture log;
    std::string out = "x";
    // A path outside Vehicles still returns true with an empty category, but it logs the failed
    // check on the first folder.
    EXPECT_TRUE(getVehicleCategory("Other/Rover.vmf", out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(log.contains("Identifier(\"Vehicles\") == dirs[0]"));
    std::string name;
    // The base name drops both the folders and the extension.
    EXPECT_TRUE(getFileBaseName("Vehicles/holouser/Rover.vmf", name));
    EXPECT_EQ(name, "Rover");
}

TEST_F(VehicleBoxTest, ComponentBoxesFillFromTheirFolders)
{
    RCPtr<PhysicalHoloBox> physical(new PhysicalHoloBox);
    physical->setName("PhysHolo");
    physical->setSize(7200.0f, 800.0f);
    add(physical);
    EXPECT_TRUE(physical->populate(""));
    // Physical bricks are named with the PhysicalBrick. prefix and class name, and are built as
    // PhysCompBrick.
    RCPtr<HoloBoxBrick> steering = physical->findBrickInAllRows("PhysicalBrick.Steering");
    ASSERT_TRUE(steering);
    EXPECT_NE(dynamic_cast<PhysCompBrick*>(steering.get()), nullptr);
    RCPtr<LogicalHoloBox> logical(new LogicalHoloBox);
    logical->setName("LogHolo");
    add(logical);
    EXPECT_TRUE(logical->populate(""));
    EXPECT_NE(dynamic_cast<LogCompBrick*>(logical->findBrickInAllRows("LogicalBrick.Timer").get()), nullptr);
    // The logical box holds only logical bricks, so the physical Steering brick cannot be found in
    // it.
    EXPECT_EQ(logical->findBrickInAllRows("PhysicalBrick.Steering"), RCPtr<HoloBoxBrick>());
}

} // namespace
} // namespace holotest
