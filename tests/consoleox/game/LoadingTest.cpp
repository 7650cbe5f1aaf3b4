// Loading vehicles into slots: a bare chassis starts a design, a shared vehicle is copied,
// a tutorial vehicle needs its state file, a scenario's default vehicle is found in its
// folder first; and the commands "loadvehicle" and "clearslots".

#include <algorithm>
#include <filesystem>

#include "GameScreens.h"
#include "LogCapture.h"
#include "consoleui/Button.h"
#include "consoleox/UserRecord.h"
#include "consoleox/VehicleBrick.h"

namespace gamescreens {

namespace {

// Uses the shared fixture unchanged.
class LoadingTest : public GameScreensTest {};

TEST_F(LoadingTest, ABareChassisStartsANewDesignWithTheChassisGrids)
{
    login("P");
    // s_TestingGround's makeCurrent sets up one slot, which the next assertion checks.
    pick("BattleRadioMenu", "Scenarios/s_TestingGround.vmf");
    MatchMaker& maker = *MatchMaker::getInstance();
    ASSERT_EQ(maker.getSlots().size(), 1u);
    ASSERT_TRUE(maker.setCurrentSlot(1, 1));
    // Cleared here so that only events caused by the load below are checked.
    recorder.seen.clear();
    // The path is given without an extension. The new design is named user plus chassis,
    // "P_HoverS", is editable, and takes its model from the chassis class.
    ASSERT_TRUE(maker.loadSlot("Vehicles/HoverS", UserVehicle));
    EXPECT_EQ(maker.getCurrentVehicleName(), "P_HoverS");
    EXPECT_EQ(maker.getCurrentVehicleDescription(), "Created by P, based on HoverS.");
    EXPECT_EQ(maker.getSlotVehicleExtends(1, 1), "HoverS");
    EXPECT_TRUE(maker.isSlotEditable(1, 1));
    EXPECT_FALSE(maker.isSlotEmpty(1, 1));
    EXPECT_EQ(maker.currentSlotRecord()->chassisModel, "models/hoverl.cob");
    EXPECT_TRUE(maker.getCurrentCSSWS()->getGridList().hasGrids());
    EXPECT_EQ(maker.getCurrentCSSWS()->getChassisModelName(), "models/hoverl.cob");
    drain();
    // VehicleCreatedUI carries the chassis name, and it arrives only after the queue is drained.
    EXPECT_EQ(recorder.texts(event::VehicleCreatedUI), std::vector<std::string>{"HoverS"});

    // The same chassis again in the same slot: a unique name.
    ASSERT_TRUE(maker.loadSlot("Vehicles/HoverS.vmf", UserVehicle));
    // A second load of the same chassis cannot reuse "P_HoverS". The new name still starts with
    // it, which rfind(…, 0) == 0 checks.
    EXPECT_NE(maker.getCurrentVehicleName(), "P_HoverS");
    EXPECT_EQ(maker.getCurrentVehicleName().rfind("P_HoverS", 0), 0u);
}

TEST_F(LoadingTest, LoginFillsTheVehicleBoxAndASlotShowsItsChassisBrick)
{
    // Before any login, no brick for the chassis exists.
    EXPECT_EQ(find<VehicleBrick>("Brick: Vehicles/HoverL.vmf"), nullptr);
    login("Ann");
    VehicleBrick* chassis = find<VehicleBrick>("Brick: Vehicles/HoverL.vmf");
    ASSERT_NE(chassis, nullptr) << "the chassis row of the user's vehicle box";
    pick("BattleRadioMenu", "Scenarios/s_TestingGround.vmf");
    // A reference into the widget is taken before the load, so the check below sees loadSlot
    // updating the widget itself.
    ContainedVehicleSlot& slot = find<VehicleSlot>("M_Slot_1_1")->getContainedSlot();
    ASSERT_TRUE(MatchMaker::getInstance()->setCurrentSlot(1, 1));
    ASSERT_TRUE(MatchMaker::getInstance()->loadSlot("Vehicles/HoverL.vmf", UserVehicle));
    EXPECT_EQ(slot.chassisBrickName(), "Brick: Vehicles/HoverL.vmf");
}

TEST_F(LoadingTest, AVehicleHeldByAnotherSlotIsCopied)
{
    login("Ann");
    pick("BattleRadioMenu", "Scenarios/s_TwoSlots.vmf");
    MatchMaker& maker = *MatchMaker::getInstance();
    ASSERT_EQ(maker.getSlots().size(), 2u);
    ASSERT_TRUE(maker.setCurrentSlot(1, 1));
    ASSERT_TRUE(maker.loadSlot("Vehicles/HoverL.vmf", UserVehicle));
    // Saving gives slot 1 its file path under the user's folder, Vehicles/Ann/Ann_HoverL.vmf.
    ASSERT_TRUE(maker.saveAllEditableVehicles());
    EXPECT_EQ(maker.getSlotVehicleName(1, 1), "Vehicles/Ann/Ann_HoverL.vmf");

    ASSERT_TRUE(maker.setCurrentSlot(1, 2));
    // Loading the vehicle that slot 1 holds into slot 2 produces a UserVehicle copy with a new
    // name. The copy is written with its .wst state file, and the slot widget shows it.
    ASSERT_TRUE(maker.loadSlot("Vehicles/Ann/Ann_HoverL.vmf", UnofficialVehicle));
    EXPECT_EQ(maker.getCurrentVehicleType(), UserVehicle);
    const std::string copy = maker.getCurrentVehicleName();
    EXPECT_NE(copy, "Ann_HoverL");
    EXPECT_EQ(copy.rfind("Ann_HoverL", 0), 0u) << copy;
    EXPECT_EQ(maker.getSlotVehicleName(1, 2), "Vehicles/Ann/" + copy + ".vmf");
    EXPECT_FALSE(fileText("Vehicles/Ann/" + copy + ".wst").empty());
    const auto& entries = find<VehicleSlot>("M_Slot_1_2")->getContainedSlot().getVehicles();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(ContainedVehicleSlot::displayName(entries[0].path), copy) << "the widget shows the copy";
}

TEST_F(LoadingTest, ATutorialVehicleWithoutStateFileIsRefused)
{
    login("Ann");
    pick("BattleRadioMenu", "Scenarios/s_TestingGround.vmf");
    MatchMaker& maker = *MatchMaker::getInstance();
    ASSERT_TRUE(maker.setCurrentSlot(1, 1));
    LogCapture log;
    // TutCar has no .wst file, so loading it as a TutorialVehicle is refused with a log line and
    // the slot stays empty.
    EXPECT_FALSE(maker.loadSlot("Vehicles/TutCar.vmf", TutorialVehicle));
    EXPECT_TRUE(log.contains("MatchMaker::loadSlot(Vehicles/TutCar.vmf): Can't copy/rename without wst file.")) << log.text();
    EXPECT_TRUE(maker.isSlotEmpty(1, 1));
    // A file that does not exist fails with a different message.
    EXPECT_FALSE(maker.loadSlot("Vehicles/Nothing.vmf", UserVehicle));
    EXPECT_TRUE(log.contains("MatchMaker::loadSlot(Vehicles/Nothing.vmf): Vehicle couldn't be loaded."));
}

TEST_F(LoadingTest, TheScenarioFolderHoldsItsDefaultVehiclesFirst)
{
    namespace fs = std::filesystem;
    const fs::path program = worldtest::programDirectory();
    // A second copy of DefCar is placed in Scenarios/Vehicles. The record still names the
    // Scenarios/Sub copy, so the scenario's own folder is searched first. The filled slot belongs
    // to "CPU" and is not editable.
    fs::create_directories(program / "Scenarios/Vehicles");
    fs::copy_file(program / "Scenarios/Sub/DefCar.vmf", program / "Scenarios/Vehicles/DefCar.vmf",
                  fs::copy_options::overwrite_existing);
    login("Ann");
    pick("MiscRadioMenu", "Scenarios/Sub/s_Folder.vmf");
    MatchMaker& maker = *MatchMaker::getInstance();
    EXPECT_EQ(maker.getScenarioDirectory(), "Scenarios/Sub/");
    ASSERT_EQ(maker.getSlots().size(), 1u);
    const MatchSlot& record = maker.getSlots()[0];
    EXPECT_TRUE(record.filled);
    EXPECT_EQ(record.vehicleName, "Scenarios/Sub/DefCar.vmf");
    EXPECT_EQ(record.owner, "CPU");
    EXPECT_FALSE(record.editable);

}

TEST_F(LoadingTest, AMissingOpponentIsToldAndKeepsGoGrey)
{
    // The scenario's default vehicle is nowhere: the player hears of it on the console and
    // the grey Go button's quick help says why it stays grey.
    namespace fs = std::filesystem;
    const fs::path program = worldtest::programDirectory();
    const fs::path own = program / "Scenarios/Sub/DefCar.vmf";
    const fs::path aside = program / "DefCar.vmf.aside";
    // Both copies of DefCar are taken away: the one another test may leave in Scenarios/Vehicles
    // is deleted, and the scenario's own copy is moved aside. The own copy is restored right after
    // the pick, so that later tests find it.
    fs::remove(program / "Scenarios/Vehicles/DefCar.vmf");
    fs::rename(own, aside);
    login("Ann");
    pick("MiscRadioMenu", "Scenarios/Sub/s_Folder.vmf");
    drain();
    fs::rename(aside, own);
    EXPECT_TRUE(MatchMaker::getInstance()->isSlotEmpty(1, 1));
    // Console strings reach the recorder as DoDisplayConsoleString events.
    const std::vector<std::string> told = recorder.texts(event::DoDisplayConsoleString);
    EXPECT_NE(std::find(told.begin(), told.end(),
                        "Opponent DefCar.vmf is missing: this scenario cannot start.\n"),
              told.end());
    Button* go = find<Button>("GoButton");
    ASSERT_NE(go, nullptr);
    EXPECT_FALSE(go->isEnabled());
    // The player cannot fill the opponent's slot: the reason names the opponent.
    EXPECT_EQ(go->getHelpText(), "Opponent DefCar.vmf could not be loaded:|this scenario cannot start.");
    // The start command is refused, and its console message says "could not be loaded", unlike the
    // "is missing" message posted at the pick.
    EXPECT_EQ(command("startscenario"), "Attempt to start scenario failed.\n");
    drain();
    const std::vector<std::string> refused = recorder.texts(event::DoDisplayConsoleString);
    EXPECT_NE(std::find(refused.begin(), refused.end(),
                        "Opponent DefCar.vmf could not be loaded: this scenario cannot start.\n"),
              refused.end());
    // A cleared slot no longer holds the failed default: it is an empty slot again.
    EXPECT_EQ(command("clearslots"), "All vehicle slots cleared.\n");
    drain();
    EXPECT_EQ(go->getHelpText(), "A vehicle slot is empty:|fill every slot on the Vehicle screen.");
}

TEST_F(LoadingTest, LoadVehicleAndClearSlotsCommands)
{
    login("Ann");
    pick("BattleRadioMenu", "Scenarios/s_TestingGround.vmf");
    // A single argument returns the usage text.
    EXPECT_EQ(command("loadvehicle 1"), "LoadVehicle [team#] [slot#] [scenarioname] - selects and loads the given vehicle "
                                        "into the given team and slot.\n");
    // The scenario has only one slot, so slot 2 cannot be made active.
    EXPECT_EQ(command("loadvehicle 1 2 Vehicles/HoverL.vmf"), "Couldn't make team 1, slot 2 active");
    // The reply is the load failure and not the activation failure, so "01" was accepted as a
    // team; the reply echoes it as typed.
    EXPECT_EQ(command("loadvehicle 01 1 Vehicles/Nothing.vmf"), "Couldn't load vehicle Vehicles/Nothing.vmf into team 01, slot 1");
    EXPECT_EQ(command("loadvehicle 1 1 Vehicles/HoverL.vmf"), "Vehicle Vehicles/HoverL.vmf loaded into team 1, slot 1");
    EXPECT_FALSE(MatchMaker::getInstance()->isSlotEmpty(1, 1));
    // Any argument returns the usage text and clears nothing, as the next line checks.
    EXPECT_EQ(command("clearslots now"), "ClearSlots: clear all slots of any loaded vehicles.\n");
    EXPECT_FALSE(MatchMaker::getInstance()->isSlotEmpty(1, 1));
    EXPECT_EQ(command("clearslots"), "All vehicle slots cleared.\n");
    EXPECT_TRUE(MatchMaker::getInstance()->isSlotEmpty(1, 1));
    drain();
    // Counted after draining: login, pick, load and clear must together have sent at least four
    // GoManagerChangeNotify events.
    int changes = 0;
    for (const event::Event& e : recorder.seen)
        changes += e.type == event::GoManagerChangeNotify ? 1 : 0;
    EXPECT_GE(changes, 4);
}

TEST_F(LoadingTest, ReadinessFollowsTheScenarioAndTheSlots)
{
    MatchMaker& maker = *MatchMaker::getInstance();
    // Picked before any login. With no slots, readiness is 0; the test scenario's empty slot gives
    // 2, and filling it brings both readiness checks to 0.
    pick("RaceRadioMenu", "Scenarios/r_Race.vmf");
    EXPECT_EQ(maker.getMatchReadiness(), 0) << "a scenario without slots";
    login("Ann");
    pick("BattleRadioMenu", "Scenarios/s_TestingGround.vmf");
    EXPECT_EQ(maker.getMatchReadiness(), 2);
    ASSERT_TRUE(maker.setCurrentSlot(1, 1));
    ASSERT_TRUE(maker.loadSlot("Vehicles/HoverL.vmf", UserVehicle));
    EXPECT_EQ(maker.getMatchReadiness(), 0);
    EXPECT_EQ(maker.matchDefinitelyReady(), 0);
}

} // namespace

} // namespace gamescreens
