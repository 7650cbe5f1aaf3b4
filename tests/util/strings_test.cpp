/*
 * Table tests for the string helpers: tokenizing with optional quoting, key=value splitting, line
 * splitting, joining, trimming, path splitting, case-insensitive comparison and in-place edits.
 * Output vectors are seeded with "stale", so each check also shows that the helper replaces,
 * rather than appends to, what the vector held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/StringUtil.h"

namespace {

using Strings = std::vector<std::string>;

struct TokenizeCase {
    std::string text;
    std::string delimiters;
    char quote;
    Strings tokens;
};

TEST(StringUtil, TokenizeCases)
{
    // Runs of delimiters count as one, and leading or trailing delimiters give no empty tokens.
    // With a quote character, a quoted run is one token even when it holds delimiters. A quote of
    // 0 turns quoting off, so the quote marks stay in the tokens. An empty delimiter set returns
    // the whole text as one token.
    const TokenizeCase cases[] = {
        {"a  b ", " ", 0, {"a", "b"}},
        {"", " ", 0, {}},
        {"   ", " ", 0, {}},
        {",,a,,b,,", ",", 0, {"a", "b"}},
        {"x \"a b\" y", " ", '"', {"x", "a b", "y"}},
        {"x \"a b", " ", '"', {"x", "a b"}},       // an unclosed quote takes the rest
        {"x \"\" y", " ", '"', {"x", "", "y"}},     // only an empty quoted run is empty
        {"x \"a b\" y", " ", 0, {"x", "\"a", "b\"", "y"}},
        {"a=b;c", "=;", 0, {"a", "b", "c"}},
        {"abc", "", 0, {"abc"}},
    };
    for (const auto& c : cases) {
        Strings tokens{"stale"};
        // The return value is the token count and must match the vector's size.
        EXPECT_EQ(tokenize(c.text, c.delimiters, tokens, c.quote), static_cast<int>(c.tokens.size()))
            << c.text;
        EXPECT_EQ(tokens, c.tokens) << c.text;
    }
}

TEST(StringUtil, SplitKeyValue)
{
    std::string key = "k0", value = "v0";
    EXPECT_TRUE(splitKeyValue("name=value", key, value));
    EXPECT_EQ(key, "name");
    EXPECT_EQ(value, "value");
    EXPECT_TRUE(splitKeyValue("key=\"a=b\"", key, value));
    EXPECT_EQ(key, "key");
    EXPECT_EQ(value, "a=b");

    // Input with more than one '=', with none, with nothing at all, or with an empty key is
    // refused, and on refusal key and value keep their previous contents.
    for (const char* bad : {"a=b=c", "no equals sign", "", "=only"}) {
        key = "k0";
        value = "v0";
        EXPECT_FALSE(splitKeyValue(bad, key, value)) << bad;
        EXPECT_EQ(key, "k0") << bad;
        EXPECT_EQ(value, "v0") << bad;
    }
}

TEST(StringUtil, SplitLinesCases)
{
    // Each line keeps its '\n', and terminateLast appends one to a last line that lacks it. '\r'
    // and '\n' each end a line, so "a\r\nb" yields three lines, the middle one just "\n".
    const struct {
        std::string text;
        bool terminateLast;
        Strings lines;
    } cases[] = {
        {"a\nb", true, {"a\n", "b\n"}},
        {"a\nb", false, {"a\n", "b"}},
        {"a\n", true, {"a\n"}},
        {"a\r\nb", false, {"a\r", "\n", "b"}},  // a CR LF pair splits in two
        {"\n\n", false, {"\n", "\n"}},
        {"", true, {}},
    };
    for (const auto& c : cases) {
        Strings lines{"stale"};
        EXPECT_EQ(splitLines(c.text, lines, c.terminateLast), static_cast<int>(c.lines.size()));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(StringUtil, JoinStrings)
{
    EXPECT_EQ(joinStrings({"a", "b", "c"}, ','), "a,b,c");
    // A separator of char 255 joins with nothing in between; two empty strings joined with '/'
    // still give the one separator.
    EXPECT_EQ(joinStrings({"a", "b", "c"}, static_cast<char>(255)), "abc");
    EXPECT_EQ(joinStrings({"a"}, ','), "a");
    EXPECT_EQ(joinStrings({}, ','), "");
    EXPECT_EQ(joinStrings({"", ""}, '/'), "/");
}

TEST(StringUtil, TrimTrailingWhitespaceRemovesOnlySpaceCrLf)
{
    // Tabs are kept: in "x \t " only the last space goes, and the tab then stops the trim.
    const struct {
        std::string in, out;
    } cases[] = {
        {" x \r\n", " x"},
        {"\r\n", ""},
        {"x\t", "x\t"},
        {"x \t ", "x \t"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        trimTrailingWhitespace(text);
        EXPECT_EQ(text, c.out);
    }
}

TEST(StringUtil, SplitPathCases)
{
    // The parts are drive, directory with its separators, name, and the extension taken from the
    // last dot of the name. A dot in the directory, as in "a.b/c", is not an extension, and a
    // missing part is an empty string.
    const struct {
        std::string path;
        Strings parts;
    } cases[] = {
        {"C:\\dir\\name.ext", {"C:", "\\dir\\", "name", ".ext"}},
        {"text/english.txt", {"", "text/", "english", ".txt"}},
        {"name", {"", "", "name", ""}},
        {"a.b/c", {"", "a.b/", "c", ""}},
        {"dir/archive.tar.gz", {"", "dir/", "archive.tar", ".gz"}},
        {"/", {"", "/", "", ""}},
        {"", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        Strings parts{"stale"};
        splitPath(c.path, parts);
        EXPECT_EQ(parts, c.parts) << c.path;
    }

    Strings parts;
    // A 300-character name comes back cut to 255 characters, while the extension still gets its
    // own part.
    splitPath(std::string(300, 'n') + ".ext", parts);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[2], std::string(255, 'n'));
}

TEST(StringUtil, CaseInsensitiveCompares)
{
    // strcmpNoCase returns exactly -1, 0 or 1, and a string that is a prefix of the other sorts
    // first; compareNoCase below is checked only by sign.
    EXPECT_EQ(strcmpNoCase("Hello", "hELLO"), 0);
    EXPECT_EQ(strcmpNoCase("abc", "abd"), -1);
    EXPECT_EQ(strcmpNoCase("abd", "ABC"), 1);
    EXPECT_EQ(strcmpNoCase("ab", "abc"), -1);
    EXPECT_EQ(strcmpNoCase("abc", "ab"), 1);
    EXPECT_EQ(strcmpNoCase("", ""), 0);

    EXPECT_EQ(compareNoCase("Vehicles", "VEHICLES"), 0);
    EXPECT_LT(compareNoCase("apple", "Banana"), 0);
    EXPECT_GT(compareNoCase("b", "A"), 0);
    EXPECT_LT(compareNoCase("ab", "abc"), 0);
    EXPECT_GT(compareNoCase("abc", "AB"), 0);
}

TEST(StringUtil, InPlaceEdits)
{
    std::string text = "Mixed Case 1";
    toLowerCase(text);
    EXPECT_EQ(text, "mixed case 1");
    toUpperCase(text);
    EXPECT_EQ(text, "MIXED CASE 1");

    std::string path = "a\\b\\c";
    replaceChar(path, '\\', '/');
    EXPECT_EQ(path, "a/b/c");

    std::string chars = "a-b_c-d";
    removeChars(chars, "-_");
    EXPECT_EQ(chars, "abcd");
    std::string one = "a-b-c";
    removeChar(one, '-');
    EXPECT_EQ(one, "abc");
}

} // namespace
