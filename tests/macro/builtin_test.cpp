// Built-in functions and operators, one expression per row: the text generated for its value.

#include "RunnerTestSupport.h"

namespace {

// One expression and the exact text its value generates, compared byte for byte.
struct Row {
    const char* expression;
    std::string expected;
};

class BuiltinTest : public RunnerTest {
protected:
    // Each call writes and runs a new template that generates just this value. A non-zero result
    // reports the run's messages.
    std::string valueOf(const std::string& expression)
    {
        const int32_t result = runText("%gen(v => (" + expression + "));\n");
        EXPECT_EQ(result, 0) << expression << "\n" << runMessages();
        return output();
    }

    void check(const std::vector<Row>& rows)
    {
        // Each row is a separate run, so one failing row does not stop the rest.
        for (const Row& row : rows) {
            EXPECT_EQ(valueOf(row.expression), row.expected) << row.expression;
        }
    }
};

TEST_F(BuiltinTest, TextPaddingAndCutting)
{
    // Padding is aligned to the far end of the result: left("ab", 5, "xy") fills positions 3 to 5
    // from the tail of "xyxy", giving "yxy". An empty pad falls back to spaces. The minus sign of
    // -5 stays in front of the zeroes.
    check({
        {"left(\"ab\", 5, \"xy\")", "abyxy"},
        {"right(\"ab\", 5, \"xy\")", "xyxab"},
        {"left(\"abcdef\", 3)", "abc"},
        {"right(\"abcdef\", 3)", "def"},
        {"left(\"ab\", 4)", "ab  "},
        {"right(\"ab\", 4, \"\")", "  ab"},
        {"left(\"ab\", 9, \"xyz\")", "abzxyzxyz"},
        {"right(\"ab\", 9, \"xyz\")", "xyzxyzxab"},
        {"right(-5, 4, \"0\")", "-005"},
        {"right(width => 3, string => 7, pad => \"0\")", "007"},
        {"spaces(3)", "   "},
        {"zeroes(2)", "00"},
        {"high(2)", "\xFF\xFF"},
        {"length(low(3))", "3"},
        {"trim(\"abxyxy\", \"xy\")", "ab"},
        {"trim(\"ab   \")", "ab"},
        {"trim(12)", "12"},
        {"upper(\"abC1\")", "ABC1"},
        {"lower(\"AbC\")", "abc"},
        {"upper(5)", "5"},
        {"unquote(\"'it''s'\")", "it's"},
    });
}

TEST_F(BuiltinTest, SearchingAndSubstringsAreOneBased)
{
    // Positions are 1-based: searching from 3 skips the "an" at 2 and finds the one at 4. A start
    // of 0 acts as 1, no match gives nil, and a substring running past the end is cut short.
    check({
        {"find(\"banana\", \"an\", 3)", "4"},
        {"find(\"banana\", \"an\")", "2"},
        {"find(\"banana\", \"an\", 0)", "2"},
        {"isnil(find(\"abc\", \"abcd\"))", "1"},
        {"isnil(find(\"banana\", \"nab\"))", "1"},
        {"isnil(find(\"banana\", \"na\", 6))", "1"},
        {"substr(\"hello\", 2, 3)", "ell"},
        {"substr(\"hello\", 9)", ""},
        {"substr(\"hello\", 0, 2)", "he"},
        {"substr(\"hello\", 4, 10)", "lo"},
        {"substr(start => 4, string => \"hello\")", "lo"},
    });
}

TEST_F(BuiltinTest, BinaryPackedAndZonedNumbers)
{
    // bin defaults to two big-endian bytes, so 258 is 01 02. unbin keeps only the last four bytes:
    // 02 03 04 05 is 33752069. pack writes digits then a sign nybble, and too small a width keeps
    // the low digits, so 12345 in 2 bytes is 34 5C. zone also keeps the low digits, so 123456 in 4
    // places is 3456.
    check({
        {"bin(258)", std::string("\x01\x02", 2)},
        {"bin(258, 1)", "\x02"},
        {"bin(1, 6)", std::string("\0\0\0\0\0\x01", 6)},
        {"bin(-2, 3)", "\xFF\xFF\xFE"},
        {"unbin(bin(258))", "258"},
        {"unbin(x\"0102030405\")", "33752069"},
        {"unbin(x\"FFFFFFFF\")", "-1"},
        {"pack(123, 3, 0)", std::string("\x00\x12\x3C", 3)},
        {"unpack(pack(123, 3, 0), 0)", "123"},
        {"unbin(pack(-5, 2, 1))", "1293"}, // 05 0D: a carriage return would not print as itself
        {"unpack(pack(-5, 2, 1), 1)", "-5"},
        {"pack(12345, 2)", std::string("\x34\x5C", 2)},
        {"pack(0, 1)", "\x0C"},
        {"length(pack(5, 0))", "0"},
        {"zone(123, 5, 0)", "00123"},
        {"zone(-123, 5, 0)", "0012\x23"},
        {"unzone(zone(-123, 5, 0))", "-123"},
        {"zone(12, 4, 1)", "0120"},
        {"unzone(\"0120\", 1)", "12"},
        {"zone(123456, 4)", "3456"},
    });
}

TEST_F(BuiltinTest, ListsAndTypes)
{
    // dot and sort match tags regardless of case, so "b" finds B, and a sorts before B before c.
    // Indexing past the end gives nil.
    check({
        {"length(\"abc\")", "3"},
        {"length(nil)", "0"},
        {"length(7)", "1"},
        {"length(1 .. 4)", "2"},
        {"length(object => (1, 2, 3))", "3"},
        {"length((1, 2, 3))", "1"}, // parentheses inside a call are plain: three arguments
        {"type(1) & type(\"a\") & type(1 .. 2) & type(object => (1, 2))", "ISRL"},
        {"isnil(type(nil))", "1"},
        {"isnil(nil)", "1"},
        {"isnil(0)", ""},
        {"first((1, 2, 3))", "1"},
        {"first(\"x\")", "x"},
        {"rest(list => (1, 2, 3))", "(2, 3)"},
        {"isnil(rest(list => (a => 1)))", "1"},
        {"tag(list => (a => 1, b => 2))", "a"},
        {"taglist(list => (a => 1, b => 2, 3))", "(a, b, )"},
        {"dot((a => 1, B => 2), \"b\")", "2"},
        {"isnil(dot(5, \"b\"))", "1"},
        {"el(\"k\", 5)", "(k => 5)"},
        {"cons(1, (2, 3))", "(1, 2, 3)"},
        {"cons(1, 2)", "(1, 2)"},
        {"tcons(\"t\", 1, nil)", "(t => 1)"},
        {"listcat((1, 2), 3, nil, (a => 4, 5))", "(1, 2, 3, a => 4, 5)"},
        {"listcat(=> 7)", "(7)"},
        {"sort(list => (c => 1, a => 2, B => 3))", "(a => 2, B => 3, c => 1)"},
        {"sort(5)", "5"},
        {"(a => 1, b => 2).B", "2"},
        {"(10, 20, 30)(2)", "20"},
        {"(1 .. 5)(2)", "5"},
        {"isnil((10, 20)(3))", "1"},
    });
}

TEST_F(BuiltinTest, OperatorsAndComparisons)
{
    // A string compares equal to a number it converts to, and trailing blanks are ignored, but
    // case is not. Division truncates toward zero and % takes the dividend's sign: -7/2 is -3 and
    // -7%2 is -1. Addition wraps at 32 bits. NOT of "" gives 1, so "" counts as false.
    check({
        {"\"12\" = 12", "1"},
        {"isnil(\"abc\" = 5)", "1"},
        {"\"abc\" != 5", "1"},
        {"\"abc\" = \"abc  \"", "1"},
        {"isnil(\"Abc\" = \"abc\")", "1"},
        {"\"Abc\" < \"abc\"", "1"},
        {"(1 .. 5) = 3", "1"},
        {"isnil((1 .. 5) = 6)", "1"},
        {"(1, 2, 3) = 2", "1"},
        {"7 / 2 & \",\" & -7 / 2 & \",\" & -7 % 2", "3,-3,-1"},
        {"2147483647 + 1", "-2147483648"},
        {"\"\" & 5", "5"},
        {"type(\"\" & 5)", "I"},
        {"isnil(NOT 1) & (NOT \"\")", "11"},
        {"0 OR \"x\"", "1"},
    });
}

TEST_F(BuiltinTest, EnvironmentCounterAndTrace)
{
    ::setenv("ZMB_TEST_VAR", "from the environment", 1);
    ::setenv("ZMB_TEST_VARIABLE_LONG", "hidden", 1);
    EXPECT_EQ(valueOf("getenv(\"ZMB_TEST_VAR\")"), "from the environment");
    // This name is 22 characters long, over the limit the trailing comment gives, so getenv yields
    // nil although the variable is set.
    EXPECT_EQ(valueOf("isnil(getenv(\"ZMB_TEST_VARIABLE_LONG\"))"), "1"); // 20 characters or more
    EXPECT_EQ(valueOf("isnil(getenv(\"ZMB_TEST_UNSET\"))"), "1");

    // The counter runs on across runs.
    const int32_t first = std::stoi(valueOf("sysndx()"));
    // Two calls in one run follow the previous run's value by 1 and 2, so the counter is not reset
    // per run.
    EXPECT_EQ(valueOf("sysndx() & \",\" & sysndx()"), std::to_string(first + 1) + "," + std::to_string(first + 2));

    // a is nil and b is 2, the value given to the first trace call.
    EXPECT_EQ(runText("%LOCAL a, b;\n%a := trace(2);\n%b := trace(0);\n%gen(=> (isnil(a), b));\n"), 0);
    EXPECT_EQ(output(), "12");
}

TEST_F(BuiltinTest, ListAppendAssignment)
{
    // Appending a list adds its items, so y's tagged item joins x while y itself stays unchanged,
    // and a plain value is added as one item.
    EXPECT_EQ(runText("%LOCAL x := (1, 2), y := (a => 3);\n%x ,= y;\n%x ,= 4;\n%gen(=> (x, y));\n"), 0);
    EXPECT_EQ(output(), "(1, 2, a => 3, 4)(a => 3)");
}

TEST_F(BuiltinTest, ListItemsBuiltFromVariablesReferToThem)
{
    // The item refers to v rather than copying it, so reassigning v to 5 later shows through both
    // l.a and l.
    EXPECT_EQ(runText("%LOCAL v := 1, l;\n%l := (a => v, b => 2);\n%v := 5;\n%gen(=> (l.a, l));\n"), 0);
    EXPECT_EQ(output(), "5(a => 5, b => 2)");
}

TEST_F(BuiltinTest, ConditionalLineEnds)
{
    // ceol writes a line feed only after something other than a line feed; digits count.
    EXPECT_EQ(runText("%gen(\"a\" & ceol & ceol & \"b\" & eol & ceol & \"c\");\n%gen(7);\n%gen(ceol);\n"), 0);
    // The second ceol after "a" and the one after eol write nothing. The last ceol follows "7"
    // from an earlier gen and so writes a line feed.
    EXPECT_EQ(output(), "a\nb\nc7\n");
}

TEST_F(BuiltinTest, VconsKeepsTheVariable)
{
    EXPECT_EQ(runText("%LOCAL v := 1, l, c;\n%l := vcons(\"t\", v, nil);\n%c := tcons(\"t\", v, nil);\n"
                      "%v := 2;\n%gen(=> (l, c));\n"),
              0);
    // vcons keeps the variable, so l shows v's later value 2, while tcons took the value 1 when it
    // was called.
    EXPECT_EQ(output(), "(t => 2)(t => 1)");
}

TEST_F(BuiltinTest, ConversionAndPackedErrorsStopTheRun)
{
    // Each row must fail at run time with result -1. Its first message line must match exactly,
    // the abort message must follow, and the run must generate no output at all.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"unpack(\"12\")", "Zumbrelo execute error: invalid packed number \"12\"\n"},
        {"unzone(\"1a3\")", "Zumbrelo execute error: invalid digit in zoned number \"1a3\"\n"},
        {"unzone(\"1:\")", "Zumbrelo execute error: invalid last digit in zoned number \"1:\"\n"},
        {"unzone(\"1\" & x\"43\")", "Zumbrelo execute error: invalid sign nybble in zoned number \"1C\"\n"},
        {"length(7) + \"1 2\"", "Zumbrelo execute error:  attempting to convert string \"1 2\" to integer\n"},
        {"1 / length(nil)", "Zumbrelo execute error: attempted division by zero\n"},
        {"1 % length(nil)", "Zumbrelo execute error: attempted modulus by zero\n"},
        {"upper(string => (1, 2)) & \"x\"", "Zumbrelo execute error: invalid string value (1, 2)\n"},
    };
    for (const auto& [expression, error] : rows) {
        EXPECT_EQ(runText("%gen(v => (" + expression + "));\n"), -1) << expression;
        const std::string m = runMessages();
        // The comparison covers the first message line up to and including its line feed.
        EXPECT_EQ(m.substr(0, m.find('\n') + 1), error) << expression;
        EXPECT_NE(m.find("Zumbrelo error:  Code generation aborted.\n"), std::string::npos) << m;
        EXPECT_EQ(output(), "");
    }
}

} // namespace
