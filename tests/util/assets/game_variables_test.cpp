/*
 * Exercises GameVariables, process-wide tables of bool, int, float, unsigned and string values
 * found through hashName of the name. The tables last for the whole process, so each test uses
 * names of its own and measures sizes relative to what is already stored. The get calls throw
 * std::domain_error carrying the name when nothing is stored, while the find calls return false
 * and leave their out value untouched.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "util/GameVariables.h"

namespace {

// Two different names of one hash, found by search among short names.
std::pair<std::string, std::string> collidingNames()
{
    // Maps each hash to the first name that gave it. A failed emplace means a second name has the
    // same hash, and that pair is returned. At most 26^4 = 456976 names are tried, and an empty
    // pair comes back if none collide.
    std::map<int32_t, std::string> seen;
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
            for (char c = 'a'; c <= 'z'; ++c)
                for (char d = 'a'; d <= 'z'; ++d) {
                    const std::string name = {'c', 'o', 'l', a, b, c, d};
                    const auto [it, added] = seen.emplace(hashName(name.c_str()), name);
                    if (!added)
                        return {it->second, name};
                }
    return {};
}

} // namespace

TEST(GameVariablesTest, HashIsStableAndBounded)
{
    // The empty name hashes to 0, a one-letter name hashes to that letter's code, and the hash is
    // case sensitive.
    EXPECT_EQ(hashName(""), 0);
    EXPECT_EQ(hashName("a"), 'a');
    EXPECT_EQ(hashName("version"), hashName("version"));
    EXPECT_NE(hashName("version"), hashName("Version"));
    const std::string longName(1000, '~');
    // '~' is the highest printable ASCII code, so this long name tests the bound.
    EXPECT_GE(hashName(longName.c_str()), 0) << "ASCII names never hash negative";
}

TEST(GameVariablesTest, EqualHashesAreOneVariable)
{
    // Static, so the search runs at most once in the process.
    static const auto names = collidingNames();
    ASSERT_FALSE(names.first.empty());
    ASSERT_NE(names.first, names.second);
    GameVariables::setBool(names.first.c_str(), true);
    bool value = false;
    GameVariables::getBool(names.second.c_str(), value);
    EXPECT_TRUE(value);
    EXPECT_EQ(GameVariables::boolTable().find(names.second.c_str())->first.name, names.first.c_str())
        << "the entry keeps the text that created it";
}

TEST(GameVariablesTest, TablesAreSeparateNameSpaces)
{
    GameVariables::setString("tableVersion", "1.0");
    bool flag = true;
    // Only the string table holds "tableVersion", so getBool throws and findBool returns false.
    EXPECT_THROW(GameVariables::getBool("tableVersion", flag), std::domain_error);
    EXPECT_FALSE(GameVariables::findBool("tableVersion", flag));
    EXPECT_TRUE(flag) << "find leaves the out value alone";

    // One name set in four tables keeps four separate values.
    GameVariables::setInt("tableShared", 7);
    GameVariables::setFloat("tableShared", 2.5f);
    GameVariables::setUnsigned("tableShared", 9u);
    GameVariables::setBool("tableShared", true);
    int32_t i = 0;
    float f = 0;
    uint32_t u = 0;
    GameVariables::getInt("tableShared", i);
    GameVariables::getFloat("tableShared", f);
    GameVariables::getUnsigned("tableShared", u);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(u, 9u);
    std::string s = "untouched";
    EXPECT_FALSE(GameVariables::findString("tableShared", s));
    EXPECT_EQ(s, "untouched");
}

TEST(GameVariablesTest, ReadingAnUnsetNameRaisesWithTheName)
{
    int32_t value = 0;
    try {
        GameVariables::getInt("neverSetAnywhere", value);
        FAIL() << "no exception";
    } catch (const std::domain_error& error) {
        EXPECT_STREQ(error.what(), "neverSetAnywhere");
    }
    const std::string longName = "x" + std::string(300, 'y');
    try {
        std::string out;
        GameVariables::getString(longName.c_str(), out);
        FAIL() << "no exception";
    } catch (const std::domain_error& error) {
        // The 301-character name comes back in the message cut to its first 255 characters.
        EXPECT_EQ(std::string(error.what()), longName.substr(0, 255));
    }
    float f = 0;
    uint32_t u = 0;
    EXPECT_THROW(GameVariables::getFloat("neverSetAnywhere", f), std::domain_error);
    EXPECT_THROW(GameVariables::getUnsigned("neverSetAnywhere", u), std::domain_error);
}

TEST(GameVariablesTest, SettingTwiceKeepsOneEntry)
{
    // Measured relative to the current size because earlier tests have already added strings.
    const std::size_t before = GameVariables::stringTable().size();
    EXPECT_TRUE(GameVariables::setString("twiceSet", "one"));
    // setString returns true both when it adds the entry and when it replaces the value.
    EXPECT_TRUE(GameVariables::setString("twiceSet", "two"));
    EXPECT_EQ(GameVariables::stringTable().size(), before + 1);
    std::string value;
    GameVariables::getString("twiceSet", value);
    EXPECT_EQ(value, "two");
    EXPECT_TRUE(GameVariables::findString("twiceSet", value));
}
