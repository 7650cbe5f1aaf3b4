// Key characters, DirectInput key names and the "bind" / "unbind" console commands.
#include <gtest/gtest.h>

#include "event/BindCommands.h"
#include "event/KeyTables.h"
#include "event/Keyboard.h"
#include "util/console/ConsoleCommand.h"

using event::DikNameTable;
using event::KeyCharTable;

// lookup and column take (num, caps, shift). Column numbers follow a fixed order, not a sum of
// bits: num+shift is column 4, not 1+2. Letters turn back to lower case when caps and shift are
// both on. Digits and punctuation follow shift only. Numpad keys give a character only with num
// lock and no shift.
TEST(KeyCharTable, RowsByGroupAndColumn)
{
    struct Case {
        int32_t code;
        const char* columns; // the eight columns, '_' for none
    };
    // Column order: none, num, shift, caps, num+shift, num+caps, caps+shift, all.
    const Case cases[] = {
        {0x1E, "aaAAAAaa"}, {0x32, "mmMMMMmm"}, {0x10, "qqQQQQqq"},
        {0x02, "11!1!1!!"}, {0x03, "22@2@2@@"}, {0x28, "''\"'\"'\"\""}, {0x29, "``~`~`~~"}, {0x2B, "\\\\|\\|\\||"},
        {0x35, "//?/?/??"}, {0x0D, "==+=+=++"},
        {0x47, "_7___7__"}, {0x53, "_.___.__"}, {0x52, "_0___0__"},
        {0x37, "********"}, {0x39, "        "}, {0xB5, "////////"}, {0x4A, "--------"},
        {0x1C, "________"}, {0x0E, "________"}, {0x0F, "________"}, {0x9C, "________"}, {0x3B, "________"},
        {0x2A, "________"}, {0x54, "________"},
    };
    const bool flags[8][3] = {{false, false, false}, {true, false, false}, {false, false, true},
                              {false, true, false},  {true, false, true},  {true, true, false},
                              {false, true, true},   {true, true, true}};
    for (const Case& c : cases) {
        for (int col = 0; col < 8; ++col) {
            // A '_' in the table means no character, which is expected as 0.
            const char expected = c.columns[col] == '_' ? 0 : c.columns[col];
            // The column check repeats for every code, because column depends only on the flags.
            EXPECT_EQ(KeyCharTable::column(flags[col][0], flags[col][1], flags[col][2]), col);
            EXPECT_EQ(KeyCharTable::lookup(c.code, flags[col][0], flags[col][1], flags[col][2]), expected)
                << "code " << c.code << " column " << col;
        }
    }
    // Code 0x01 gives 27. Codes outside 0..255 give 0.
    EXPECT_EQ(KeyCharTable::lookup(0x01, false, false, false), 27);
    EXPECT_EQ(KeyCharTable::lookup(-1, false, false, false), 0);
    EXPECT_EQ(KeyCharTable::lookup(256, false, false, false), 0);
}

TEST(DikNameTable, NamesAndCodes)
{
    EXPECT_STREQ(DikNameTable::codeToName(0x1E), "DIK_A");
    // A code offset by 0x100 gives the same name as its low byte.
    EXPECT_STREQ(DikNameTable::codeToName(0x100 + 0x1E), "DIK_A");
    EXPECT_STREQ(DikNameTable::codeToName(0x54), "UNKNOWN DirectInput Key");
    EXPECT_STREQ(DikNameTable::codeToName(0), "UNKNOWN DirectInput Key");
    EXPECT_STREQ(DikNameTable::codeToName(0xDD), "DIK_APPS");
    EXPECT_STREQ(DikNameTable::codeToName(0x9D), "DIK_RCONTROL");

    // -5 is a sentinel: after a failed look-up the test checks that nameToCode left code
    // unchanged.
    int32_t code = -5;
    EXPECT_TRUE(DikNameTable::nameToCode("DIK_NUMPAD1", code));
    EXPECT_EQ(code, 0x4F);
    code = -5;
    // Name look-up is exact, so the lower-case form and a trailing space both fail.
    EXPECT_FALSE(DikNameTable::nameToCode("dik_a", code));
    EXPECT_FALSE(DikNameTable::nameToCode("DIK_A ", code));
    EXPECT_EQ(code, -5);
    // Every named code maps back to its name.
    int named = 0;
    // Round trip over every code 0..255. With named equal to NAME_COUNT, each known name belongs
    // to exactly one code in this range.
    for (int32_t c = 0; c < 256; ++c) {
        const std::string name = DikNameTable::codeToName(c);
        if (name == "UNKNOWN DirectInput Key")
            continue;
        ++named;
        int32_t back = -1;
        EXPECT_TRUE(DikNameTable::nameToCode(name, back));
        EXPECT_EQ(back, c);
    }
    EXPECT_EQ(named, DikNameTable::NAME_COUNT);
}

namespace {

// Splits on single spaces and drops the empty tokens that runs of spaces leave behind. The whole
// token list, command word included, goes to execute, and tokens[0] is used as the command name.
std::string run(const std::string& line)
{
    Keyboard::getInstance(); // registers the commands
    ConsoleCommand::Tokens tokens;
    std::string word;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t end = line.find(' ', pos);
        const std::string token = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (!token.empty())
            tokens.push_back(token);
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return ConsoleCommand::execute(tokens[0], tokens);
}

} // namespace

TEST(BindCommands, RepliesByteForByte)
{
    // Bindings are shared state, so both keys used below are cleared first so the replies do not
    // depend on earlier tests.
    ConsoleCommand::unbindKey(0x1E);
    ConsoleCommand::unbindKey(0x3B);
    const std::string invalidQuery =
        " is not a valid key.  (Examples of valid keys: A, TAB, 1, NUMPAD1, LCONTROL, COMMA)\n";
    const std::string invalid = " is not a valid key.  (Examples of valid keys: A, TAB, 1, NUMPAD1, LCONTROL)\n";
    const std::string bindHelp =
        "Bind [keyname] [string]: bind the key specified by [keyname] to trigger the command [string].\n"
        "Bind [keyname]: show the command bound to the key [keyname]\n";
    const std::string unbindHelp = "Unbind [keyname]: Release any commands bound to the key specified by "
                                   "[keyname].  Try 'help bind' for more information.\n";
    struct Case {
        const char* line;
        std::string reply;
    };
    // The table shows that key names match in any case without the DIK_ prefix. Extra words are
    // joined back with single spaces. A one-word bind asks for the current binding. unbind with a
    // wrong argument count prints its help, and unbinding a key that has no binding replies with
    // nothing.
    const Case cases[] = {
        {"bind", bindHelp},
        {"bind a", "a is not bound to anything.\n"},
        {"bind f1 exec   text/x.cfg", ""},
        {"bind F1", "F1: \"exec text/x.cfg\"\n"},
        {"bind comma", "comma is not bound to anything.\n"},
        {"bind dik_a", "dik_a" + invalidQuery},
        {"bind dik_a x", "dik_a" + invalid},
        {"bind nokey", "nokey" + invalidQuery},
        {"bind NUMPAD1 rem one", ""},
        {"bind numpad1", "numpad1: \"rem one\"\n"},
        {"unbind", unbindHelp},
        {"unbind q r", unbindHelp},
        {"unbind q", ""},
        {"unbind numpad1", ""},
        {"bind numpad1", "numpad1 is not bound to anything.\n"},
        {"unbind nokey", "nokey" + invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.line), c.reply) << c.line;
    EXPECT_TRUE(ConsoleCommand::find("bind")->isListed());
    EXPECT_TRUE(ConsoleCommand::find("unbind")->isListed());
    // Bindings are stored by scan code: F1's text sits under 0x3B.
    EXPECT_EQ(ConsoleCommand::keyBindings().at(0x3B), "exec text/x.cfg");
}

TEST(BindCommands, LongRepliesAreCut)
{
    const std::string longName(2000, 'x');
    // A reply is cut to 1023 characters, whatever the length of the name.
    EXPECT_EQ(run("bind " + longName).size(), 1023u);
}
