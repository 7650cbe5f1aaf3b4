// The scenario screen with compiled scenarios: descriptors, earned scenarios and their
// keys, the final scenario, and what a pick shows.

#include <algorithm>

#include "GameScreens.h"
#include "LogCapture.h"
#include "consoleox/ScenarioScreenManager.h"
#include "consoleox/TutorialStateMachine.h"
#include "consoleox/UserRecord.h"
#include "consoleui/Button.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/TextBoxUI.h"

namespace gamescreens {

namespace {

// Adds two shortcuts: the scenario screen manager and a lookup of one group entry.
class ScenarioScreenTest : public GameScreensTest {
protected:
    ScenarioScreenManager& screen() { return *ScenarioScreenManager::getInstance(); }
    // Returns false when the group does not exist or does not list the path; out is filled only
    // through findEntry.
    bool entry(const char* group, const std::string& path, ScenarioGroupEntry& out)
    {
        ScenarioGroup* g = screen().findGroup(group);
        return g != nullptr && g->findEntry(path, out);
    }
};

TEST_F(ScenarioScreenTest, DescriptorsPlaceScenariosInTheirGroups)
{
    // Dispatches whatever SetUp left queued before the Nop is processed.
    drain();
    EventQueue::processEvent(event::Event(event::Nop)); // the first event builds the screen
    ScenarioGroupEntry e;
    // "Race3 N" places r_Race in RaceRadioMenu at level 3, not required.
    ASSERT_TRUE(screen().loadScenario("Scenarios/r_Race.vmf"));
    ASSERT_TRUE(entry("RaceRadioMenu", "Scenarios/r_Race.vmf", e));
    EXPECT_EQ(e.level, 3);
    EXPECT_FALSE(e.required);
    EXPECT_EQ(e.title, "Title r_Race");

    LogCapture log;
    // A one-word descriptor is invalid. It is logged and falls back to BattleRadioMenu, level 1,
    // required.
    ASSERT_TRUE(screen().loadScenario("Scenarios/r_OneWord.vmf"));
    EXPECT_TRUE(log.contains("ScenarioScreenManager::loadScenario(Scenarios/r_OneWord.vmf): invalid descriptor 'Race3', "
                             "defaulting to BattleRadioMenu, level 1, required"))
        << log.text();
    ASSERT_TRUE(entry("BattleRadioMenu", "Scenarios/r_OneWord.vmf", e));
    EXPECT_EQ(e.level, 1);
    EXPECT_TRUE(e.required);

    // "Puzzle2 R" names none of the five radio menus, so the scenario loads but appears in no
    // group.
    EXPECT_TRUE(screen().loadScenario("Scenarios/r_NoGroup.vmf")) << "loaded, listed nowhere";
    for (const char* g : {"BattleRadioMenu", "MiscRadioMenu", "RaceRadioMenu", "SportsRadioMenu", "TutorialRadioMenu"})
        EXPECT_FALSE(entry(g, "Scenarios/r_NoGroup.vmf", e)) << g;
    EXPECT_FALSE(screen().loadScenario("Scenarios/r_Missing.vmf"));
    EXPECT_TRUE(log.contains("ScenarioScreenManager::loadScenario(Scenarios/r_Missing.vmf): can't load"));
}

TEST_F(ScenarioScreenTest, AnEarnedScenarioIsListedOnlyForItsOwner)
{
    login("Ann");
    ScenarioGroupEntry e;
    // The auth member means loading needs a key. Granting the scenario stores the key in the user
    // record as "skey-" plus the path, and after that the scenario loads and is listed under
    // Sports.
    EXPECT_FALSE(screen().loadScenario("Scenarios/p_Earned.vmf")) << "no key yet";
    ASSERT_TRUE(screen().grantNewScenario("Scenarios/p_Earned.vmf"));
    int32_t key = 0;
    ASSERT_TRUE(UserRecord::getInstance()->getInt("skey-Scenarios/p_Earned.vmf", key));
    EXPECT_TRUE(screen().loadScenario("Scenarios/p_Earned.vmf"));
    EXPECT_TRUE(entry("SportsRadioMenu", "Scenarios/p_Earned.vmf", e));

    // The same key in another user's record opens nothing.
    login("Bob");
    // Bob holds Ann's key value in his own record, and the scenario still does not load for him.
    UserRecord::getInstance()->setInt("skey-Scenarios/p_Earned.vmf", key);
    EXPECT_FALSE(screen().loadScenario("Scenarios/p_Earned.vmf"));
    // A scenario without "auth" is open to everyone and needs no key.
    EXPECT_TRUE(screen().grantNewScenario("Scenarios/r_Race.vmf"));
    EXPECT_FALSE(UserRecord::getInstance()->getInt("skey-Scenarios/r_Race.vmf", key));
}

TEST_F(ScenarioScreenTest, WinningTheLastOpenScenarioGrantsTheFinalOnce)
{
    login("Cy");
    pick("BattleRadioMenu", "Scenarios/s_Required.vmf");
    ScenarioGroupEntry e;
    ASSERT_TRUE(screen().loadScenario("Scenarios/s_Required.vmf"));
    // Every other listed scenario won already: winning this one completes every group.
    std::string path;
    // Walks the user record's scen1, scen2, … entries until a lookup fails, and marks every path
    // except s_Required completed in each group.
    for (int32_t n = 1; UserRecord::getInstance()->getString("scen" + std::to_string(n), path); ++n)
        for (const char* g : {"BattleRadioMenu", "MiscRadioMenu", "RaceRadioMenu", "SportsRadioMenu", "TutorialRadioMenu"})
            if (path != "Scenarios/s_Required.vmf")
                screen().findGroup(g)->markCompleted(path);
    // Every group except Battle must now be complete. The message appends " r_Race" when that
    // scenario is listed, to show which entry might be holding a group open.
    for (const char* g : {"MiscRadioMenu", "RaceRadioMenu", "SportsRadioMenu", "TutorialRadioMenu"}) {
        ScenarioGroupEntry race;
        ASSERT_TRUE(screen().findGroup(g)->isComplete()) << g << (entry(g, "Scenarios/r_Race.vmf", race) ? " r_Race" : "");
    }
    // Slot 0 is given a UserVehicle. s_Required's slot string is "M 1R-", and with this vehicle a
    // win with payload 1 grants no final.
    MatchMaker::getInstance()->getSlots()[0].vehicleType = UserVehicle;
    EventQueue::processEvent(event::Event(event::ScenarioWon, {}, {}, 0, 0, 0, 1, 0.0f));
    EXPECT_FALSE(entry("SportsRadioMenu", ScenarioScreenManager::kFinalScenario, e)) << "a user vehicle in an R slot";

    MatchMaker::getInstance()->getSlots()[0].vehicleType = OfficialVehicle;
    // With an official vehicle, a win with integer payload 0 still grants nothing; the next win,
    // with payload 1, does.
    EventQueue::processEvent(event::Event(event::ScenarioWon, {}, {}, 0, 0, 0, 0, 0.0f));
    EXPECT_FALSE(entry("SportsRadioMenu", ScenarioScreenManager::kFinalScenario, e)) << "only integer payload 1 counts";
    EventQueue::processEvent(event::Event(event::ScenarioWon, {}, {}, 0, 0, 0, 1, 0.0f));
    // That win lists the final under Sports, records s_Required as completed and stores a key for
    // the final.
    ASSERT_TRUE(entry("SportsRadioMenu", ScenarioScreenManager::kFinalScenario, e));
    bool completed = false;
    EXPECT_TRUE(UserRecord::getInstance()->getBool("ScenarioCompleted-Scenarios/s_Required.vmf", completed));
    int32_t key = 0;
    ASSERT_TRUE(UserRecord::getInstance()->getInt("skey-Scenarios/S_FinalShowdown.vmf", key));
    // The stored key is changed to a different value. A second grant would overwrite it, so
    // finding it unchanged after another win shows the final is granted only once.
    UserRecord::getInstance()->setInt("skey-Scenarios/S_FinalShowdown.vmf", key + 1);
    EventQueue::processEvent(event::Event(event::ScenarioWon, {}, {}, 0, 0, 0, 1, 0.0f));
    int32_t after = 0;
    ASSERT_TRUE(UserRecord::getInstance()->getInt("skey-Scenarios/S_FinalShowdown.vmf", after));
    EXPECT_EQ(after, key + 1) << "granted once: no second key";
}

TEST_F(ScenarioScreenTest, APickShowsTheScenarioAndRemembersIt)
{
    login("Ann");
    recorder.seen.clear();
    // Picking from BattleRadioMenu has several effects. It sets the category to "Battle" and
    // copies the title into the name field and the wiring label. It fills the description box with
    // "First|Second", which shows as "First\nSecond". It enables the Vehicle button but not the
    // Wiring button, and stores lastScenario.
    pick("BattleRadioMenu", "Scenarios/s_TestingGround.vmf");
    EXPECT_EQ(screen().getCurrentCategory(), "Battle");
    EXPECT_EQ(find<EditField>("ScenarioName")->getText(), "Title s_TestingGround");
    EXPECT_EQ(find<Label>("WiringScenarioNameLabel")->getText(), "Title s_TestingGround");
    std::string description = find<TextBoxUI>("ScenarioDescription")->getText();
    std::erase(description, '\r'); // the box's soft line breaks
    EXPECT_EQ(description.rfind("First\nSecond", 0), 0u) << description;
    EXPECT_TRUE(find<Button>("VehicleButton")->isEnabled());
    EXPECT_FALSE(find<Button>("WiringButton")->isEnabled());
    std::string last;
    ASSERT_TRUE(UserRecord::getInstance()->getString("lastScenario", last));
    EXPECT_EQ(last, "Scenarios/s_TestingGround.vmf");
    EXPECT_EQ(recorder.texts(event::ScenarioSelectedUI), std::vector<std::string>{"s_TestingGround"});
    // The scenario's help topic is offered (the vehicle box's reselection offers its brick's after it).
    const std::vector<std::string> topics = recorder.texts(event::HelpSelection);
    EXPECT_NE(std::find(topics.begin(), topics.end(), "s_TestingGround"), topics.end());
    // The same pick again selects nothing new.
    recorder.seen.clear();
    // Picking the same scenario again raises no ScenarioSelectedUI, yet it still shows the loading
    // indicator once, start and finish.
    pick("BattleRadioMenu", "Scenarios/s_TestingGround.vmf");
    EXPECT_TRUE(recorder.texts(event::ScenarioSelectedUI).empty());
    // Start and finish of the loading indicator around it.
    EXPECT_EQ(recorder.texts(event::ConsoleStartLoadingUI).size(), 1u);
    EXPECT_EQ(recorder.texts(event::ConsoleFinishLoadingUI).size(), 1u);
    // A tutorial scenario ("t_") switches the tutorial on, another off.
    EXPECT_FALSE(TutorialStateMachine::getInstance().isOn());
    // Only the "t_" scenario turns the tutorial on; picking the battle scenario turns it off
    // again.
    pick("TutorialRadioMenu", "Scenarios/t_Tiny.vmf");
    EXPECT_TRUE(TutorialStateMachine::getInstance().isOn());
    pick("BattleRadioMenu", "Scenarios/s_TestingGround.vmf");
    EXPECT_FALSE(TutorialStateMachine::getInstance().isOn());
    // A new user reloads the selection: its slots are set up again.
    login("Bob");
    EXPECT_EQ(MatchMaker::getInstance()->getSlots().size(), 1u);
}

} // namespace

} // namespace gamescreens
