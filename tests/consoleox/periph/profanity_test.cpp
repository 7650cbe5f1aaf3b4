// The profanity filter over invented words: the three passes, the replaced spans, the
// switch setting and the spread of the replacement texts.
#include <gtest/gtest.h>

#include <map>

#include "consoleox/Profanity.h"
#include "util/RandomStd.h"
#include "util/RegistryMap.h"
#include "consoleui/ConsoleTestSupport.h"

namespace {

// The transposed table of a word list, as the filter stores its own.
std::vector<std::string> rowsOf(const std::vector<std::string>& words)
{
    // Row r holds character r of every word, with a blank for each word shorter than r+1; e.g.
    // {"ab", "c"} gives rows "ac" and "b ". The loop has no bound of its own and ends at the first
    // r that no word reaches, so an empty list gives no rows.
    std::vector<std::string> rows;
    for (std::size_t r = 0;; ++r) {
        std::string row;
        bool any = false;
        for (const std::string& word : words) {
            row += r < word.size() ? word[r] : ' ';
            any = any || r < word.size();
        }
        if (!any)
            return rows;
        rows.push_back(row);
    }
}

// True only for an exact, whole match with one of the replacement texts, so a replacement with
// extra characters around it fails.
bool isReplacement(const std::string& text)
{
    for (const std::string& r : Profanity::replacements())
        if (text == r)
            return true;
    return false;
}

class ProfanityTest : public testing::Test {
protected:
    ProfanityTest() : filter(rowsOf({"frell", "smeg", "gorram", "zoik"})) { consoletest::programDirectory(); }
    // The registry entry is reached through a process-wide instance, so the value is put back to
    // "1" after each test; a "0" left by one test would switch the filter off for the next.
    ~ProfanityTest() override { setting().setString("1"); }
    static const util::RegEntry& setting()
    {
        return util::RegistryMap::instance()->get("user/daruzeviv/world/profanitytest");
    }

    Profanity filter;
};

TEST(ProfanityWords, TheTableIsReadByColumnsUpToABlankOrAShortRow)
{
    // Traced: column 0 reads a, d, g; column 1 reads b, e and stops at the short row "g"; column 2
    // meets a blank at once and gives an empty word; column 3 reads c, f and stops at "g".
    EXPECT_EQ(Profanity::wordsFromRows({"ab c", "de f", "g"}), (std::vector<std::string>{"adg", "be", "", "cf"}));
    EXPECT_TRUE(Profanity::wordsFromRows({}).empty());
    const std::vector<std::string> words = Profanity().getWords();
    ASSERT_FALSE(words.empty());
    for (const std::string& word : words)
        for (char c : word)
            EXPECT_TRUE(c >= 'a' && c <= 'z') << word;
}

TEST_F(ProfanityTest, FindingsByPass)
{
    struct Case {
        const char* text;
        int32_t position;
        int32_t length;
    };
    // A position of -1 with length 0 means no finding. The length covers the whole matched span in
    // the text, separators included, so "f.r e-l l" counts 9.
    const Case cases[] = {
        {"what the FRELL", 9, 5},     // capitals
        {"a G0RRAM ship", 2, 6},      // 0 for o
        {"zo1k!", 0, 4},              // 1 for i
        {"$meg", 0, 4},               // $ for s
        {"f.r e-l l out", 0, 9},      // separators inside the span
        {"sm, eg", 0, 6},             //
        {"smeg and frell", 9, 5},     // list order decides, not position
        {"nothing here", -1, 0},      //
        {"", -1, 0},                  //
        {"fre", -1, 0},               //
    };
    for (const Case& c : cases) {
        const Profanity::Match m = filter.findProfanity(c.text);
        EXPECT_EQ(m.position, c.position) << c.text;
        EXPECT_EQ(m.length, c.length) << c.text;
    }
}

TEST_F(ProfanityTest, EveryFindingIsReplacedWholeAndOnlyIt)
{
    // Seeding makes the replacement draws repeat from run to run, so a failing text can be
    // reproduced.
    util::stdSrand(7);
    const std::string one = filter.filter("Oh F.R.E.L.L!");
    ASSERT_EQ(one.substr(0, 3), "Oh ");
    ASSERT_EQ(one.back(), '!');
    // The middle of the result, between the kept "Oh " and "!", must be exactly one replacement,
    // which shows the nine-character span "F.R.E.L.L" went as a whole.
    EXPECT_TRUE(isReplacement(one.substr(3, one.size() - 4))) << one;

    const std::string two = filter.filter("smeg, gorram");
    // Both findings are replaced and the ", " between them is kept, so the result is split at its
    // first ", ".
    const std::size_t comma = two.find(", ");
    ASSERT_NE(comma, std::string::npos) << two;
    EXPECT_TRUE(isReplacement(two.substr(0, comma))) << two;
    EXPECT_TRUE(isReplacement(two.substr(comma + 2))) << two;
    EXPECT_EQ(filter.filter("all clean"), "all clean");
}

TEST_F(ProfanityTest, TheSettingZeroSwitchesTheFilterOff)
{
    setting().setString("0");
    EXPECT_EQ(filter.filter("frell"), "frell");
    // A fractional value such as "0.5" leaves the filter on; of the values shown, only "0"
    // switches it off.
    setting().setString("0.5");
    EXPECT_NE(filter.filter("frell"), "frell");
}

TEST_F(ProfanityTest, ReplacementsAreNeverSearchedAgain)
{
    // Words that the replacement texts themselves hold, also across two of them.
    Profanity greedy(rowsOf({"bleep", "ahem", "oops", "censored", "pahe", "ps"}));
    // The fifty filterings draw different replacements; splitting each result on blanks must give
    // three pieces, each a whole replacement, which fails if a replacement text were searched
    // again and partly replaced.
    util::stdSrand(1);
    for (int n = 0; n < 50; ++n) {
        const std::string out = greedy.filter("bleep ahem oops");
        std::vector<std::string> pieces;
        std::size_t start = 0;
        for (std::size_t blank = out.find(' '); blank != std::string::npos; blank = out.find(' ', start)) {
            pieces.push_back(out.substr(start, blank - start));
            start = blank + 1;
        }
        pieces.push_back(out.substr(start));
        ASSERT_EQ(pieces.size(), 3u) << out;
        for (const std::string& piece : pieces)
            EXPECT_TRUE(isReplacement(piece)) << out;
    }
    // The game's own list finds nothing in any replacement, by any pass.
    const Profanity game;
    for (const std::string& text : Profanity::replacements())
        EXPECT_FALSE(game.findProfanity(text).found()) << text;
}

TEST(ProfanityRandom, SeededDrawsSpreadEvenly)
{
    // With 20000 draws each of the 10 texts expects 2000; the bounds are 20000/10*9/10 = 1800 and
    // 20000/10*11/10 = 2200, both exclusive, and the fixed seed keeps the counts the same each
    // run.
    util::stdSrand(12345);
    std::map<std::string, int> counts;
    const int draws = 20000;
    for (int n = 0; n < draws; ++n)
        ++counts[Profanity::randomReplacement()];
    ASSERT_EQ(counts.size(), 10u);
    for (const auto& [text, count] : counts) {
        EXPECT_GT(count, draws / 10 * 9 / 10) << text;
        EXPECT_LT(count, draws / 10 * 11 / 10) << text;
    }
}

} // namespace
