// Scenario groups over a fake menu: headings per level, markers, completion records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "consoleox/ScenarioGroup.h"
#include "consoleox/UserRecord.h"
#include "vm/loading/LoadingTestSupport.h"

namespace {

// Each addItem is recorded as "key|text|style" so a test can compare the whole menu with plain
// strings. selected starts at 3 so a test can see whether refresh moves it.
class FakeMenu : public ScenarioMenu {
public:
    int32_t getSelectedIndex() const override { return selected; }
    void setSelectedIndex(int32_t index) override { selected = index; }
    void clear() override { items.clear(); }
    void addItem(const std::string& key, const std::string& text, int32_t style) override
    {
        items.push_back(key + "|" + text + "|" + std::to_string(style));
    }

    int32_t selected = 3;
    std::vector<std::string> items;
};

// findMenu hands back a pointer to this one global. Any name other than "BattleRadioMenu" yields
// null, which FalseRecordAndMissingMenuAreLogged relies on.
FakeMenu gMenu;

ScenarioMenu* findMenu(const std::string& name)
{
    return name == "BattleRadioMenu" ? &gMenu : nullptr;
}

class ScenarioGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved user files from an earlier run are removed so no stale completion record marks an
        // entry.
        std::filesystem::remove_all(vmtest::programDirectory() + "/Users");
        ScenarioMenu::setFinder(&findMenu);
        gMenu.items.clear();
        // The levels are added as 2, 1, 2. The refresh test expects a heading only the first time
        // a level appears, so c2 follows a1 with no second "Level 2" heading. The `true` on a1 is
        // the entry the expected list calls required.
        group.addEntry("Scenarios/b2.vmf", "Second", 2, false);
        group.addEntry("Scenarios/a1.vmf", "First", 1, true);
        group.addEntry("Scenarios/c2.vmf", "Third", 2, false);
    }
    void TearDown() override
    {
        // The finder and the UserRecord singleton are reset so the next test starts with neither a
        // menu nor a current user.
        ScenarioMenu::setFinder(nullptr);
        UserRecord::destroyInstance();
    }

    ScenarioGroup group{"BattleRadioMenu"};
};

} // namespace

TEST_F(ScenarioGroupTest, HeadingsInFirstOccurrenceOrderAndMarkers)
{
    UserRecord::getInstance()->setCurrentUser("Ann");
    // Only c2 is recorded. So c2 alone gets the marker, and level 2 holds b2 and c2 with one done,
    // giving 1/2 = 0.5. Level 7 has no entries and gives 0. The group is incomplete, while a group
    // with no entries counts as complete.
    UserRecord::getInstance()->setBool("ScenarioCompleted-Scenarios/c2.vmf", true);
    group.refresh();
    EXPECT_EQ(gMenu.items, (std::vector<std::string>{
                               "Level 2|Level 2|4",
                               "Scenarios/b2.vmf|   Second|13",
                               "Level 1|Level 1|4",
                               "Scenarios/a1.vmf|   First|13", // required shows no marker at threshold 0
                               "Scenarios/c2.vmf| \x14 Third|13",
                           }));
    EXPECT_EQ(gMenu.selected, 3);
    EXPECT_TRUE(ScenarioGroup::isAllUnlocked()); // threshold 0 locks nothing
    EXPECT_FLOAT_EQ(group.fractionCompleted(2), 0.5f);
    EXPECT_FLOAT_EQ(group.fractionCompleted(7), 0.0f);
    EXPECT_FALSE(group.isComplete());
    EXPECT_TRUE(ScenarioGroup("Empty").isComplete());
}

TEST_F(ScenarioGroupTest, MarkCompletedSavesAndComparesPathsExactly)
{
    UserRecord::getInstance()->setCurrentUser("Ann");
    // Paths are compared case-sensitively, so the lowercase "scenarios/" finds no entry. The exact
    // path marks the entry and writes "ScenarioCompleted-<path> 1" into the user's file.
    EXPECT_FALSE(group.markCompleted("scenarios/a1.vmf"));
    ASSERT_TRUE(group.markCompleted("Scenarios/a1.vmf"));
    ScenarioGroupEntry entry;
    ASSERT_TRUE(group.findEntry("Scenarios/a1.vmf", entry));
    EXPECT_TRUE(entry.completed);
    const std::string saved = vmtest::programDirectory() + "/Users/Ann.usr";
    ASSERT_TRUE(std::filesystem::exists(saved));
    std::ifstream in(saved);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("ScenarioCompleted-Scenarios/a1.vmf 1\n"), std::string::npos);
}

TEST_F(ScenarioGroupTest, FalseRecordAndMissingMenuAreLogged)
{
    UserRecord::getInstance()->setCurrentUser("Ann");
    // The record is present but holds false. The refresh still marks b2 completed, and it logs the
    // value.
    UserRecord::getInstance()->setBool("ScenarioCompleted-Scenarios/b2.vmf", false);
    LogCapture log;
    group.refresh();
    EXPECT_TRUE(log.contains("the completion record of Scenarios/b2.vmf holds false"));
    ScenarioGroupEntry entry;
    ASSERT_TRUE(group.findEntry("Scenarios/b2.vmf", entry));
    EXPECT_TRUE(entry.completed);

    // "RaceRadioMenu" is unknown to findMenu, so the refresh logs the lookup failure.
    ScenarioGroup lost("RaceRadioMenu");
    lost.refresh();
    EXPECT_TRUE(log.contains("Couldn't find component of correct type with name: [RaceRadioMenu]."));
}

TEST_F(ScenarioGroupTest, WithoutUserNothingIsCompleted)
{
    // With no current user, no entry reads as completed. markCompleted still succeeds, but writes
    // nothing under Users.
    group.refresh();
    ScenarioGroupEntry entry;
    ASSERT_TRUE(group.findEntry("Scenarios/c2.vmf", entry));
    EXPECT_FALSE(entry.completed);
    EXPECT_TRUE(group.markCompleted("Scenarios/c2.vmf")); // in memory; nothing written
    EXPECT_TRUE(std::filesystem::is_empty(vmtest::programDirectory() + "/Users"));
}
