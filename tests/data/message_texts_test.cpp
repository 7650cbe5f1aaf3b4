// The shipped message file: every key the game raises is there, written so that the loader
// reads it as written, and its texts name only the arguments the key is raised with.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "ShippedData.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"

namespace {

struct MessageKey {
    const char* key;
    std::set<std::string> arguments;
};

// Every key with the arguments it is raised with. WRONG_ARG_COUNT is also raised with a
// fourth argument, "class", but not always: its text must do without it.
const std::vector<MessageKey> MessageKeys = {
    // Compile errors
    {"MISSING_CLASS", {"classname", "filename"}},
    {"INTERFACE_USES_PRIVATE_CLASS", {"class", "member", "type"}},
    {"SYNTAX_ERROR", {"line", "near", "errortext", "filename"}},
    {"UNDECLARED_VARIABLE", {"line", "found", "filename"}},
    {"MISSING_CALL", {"line", "found", "filename"}},
    {"MISSING_expectRParen", {"line", "found", "filename"}},
    {"PARSER_ERRORONE", {"line", "found", "expected", "filename"}},
    {"PARSER_ERROR", {"line", "found", "expected", "filename"}},
    {"CANT_CALL_SUPER_INIT_HERE", {"class", "proc"}},
    {"CANT_CALL_INIT", {}},
    {"CANNOT_REOPEN_CLASS", {"classname"}},
    {"CANNOT_EXTEND_SELF", {"classname"}},
    {"DUPLICATE_NAME", {"name"}},
    {"INVALID_ARRAY_SIZE", {"type", "name"}},
    {"UNDEFINED_CLASS", {"classname"}},
    {"NONVAR_USED_AS_VAR", {"badsym"}},
    {"UNDEFINED_VAR", {"badsym"}},
    {"INCOMPATIBLE_ASSIGNMENT", {"lefttype", "righttype"}},
    {"WRONG_ARG_COUNT", {"procname", "found", "needs"}},
    {"INVALID_EXEC", {"type"}},
    {"STEP_CANT_BE_ZERO", {}},
    {"INVALID_EXIT", {"type"}},
    {"ILLEGAL_CONDITION_TYPE", {"type"}},
    {"INCOMPATIBLE_TYPES", {"operator"}},
    {"INVALID_SIGN_CHANGE", {}},
    {"INVALID_INDEX_TYPE", {"type", "name"}},
    {"VAR_NOT_ARRAY", {"name"}},
    {"CANT_USE_PRIVATE_MEMBER", {"member"}},
    {"BAD_SUPER", {"name"}},
    {"NEW_WITHOUT_INIT_ARGS", {"class"}},
    {"INVALID_LEFT_OF_DOT", {"badsym"}},
    {"CANT_CALL_DESTROY", {}},
    {"CLASS_NAME_IS_TYPE", {"classname"}},
    {"INTEGER_OUT_OF_RANGE", {"literal"}},
    {"SUPER_HANDLER", {"procname"}},
    // Components, properties and wires
    {"COMP_DESC", {"name"}},
    {"COMP_DESC_ADDPROP", {"prev", "prop"}},
    {"PROP_DESC_STR", {"name", "value"}},
    {"PROP_DESC_NUM", {"name", "value"}},
    {"WIRE_DESC_SET", {"value", "dprop", "dcomp", "sprop", "event", "scomp"}},
    {"WIRE_DESC_FIRE", {"value", "dprop", "dcomp", "sprop", "event", "scomp"}},
    {"WIRE_DESC_COPY", {"value", "dprop", "dcomp", "sprop", "event", "scomp"}},
    {"ACTIVATE_LABEL", {}},
    {"SET_LABEL", {}},
    {"CURRENT_VEHICLE_FLYOVER", {"status", "name"}},
    {"PREV_VEHICLE_FLYOVER", {"status", "name"}},
    {"NEXT_VEHICLE_FLYOVER", {"status", "name"}},
    // Vehicle files
    {"CANTOPENSAVEFILE", {"name"}},
    {"CANT_LOAD_VEHICLE", {"name"}},
    {"OBSOLETE_COMPONENT", {"wire", "scompname", "sevent", "dcompname", "dprop", "compclass"}},
    {"OBSOLETE_EVENT", {"wire", "scompname", "sevent", "dcompname", "dprop", "compclass"}},
    {"OBSOLETE_PROP", {"wire", "scompname", "sevent", "dcompname", "dprop", "compclass", "badprop"}},
    // Help and the heads-up display
    {"HELPFAILURE", {"helpname"}},
    {"SLOWMOTION", {}},
    // Holo box rows: the chassis, the scenario categories, the component groups
    {"Chassis", {}},
    {"Tutorial", {}},
    {"Race", {}},
    {"Sports", {}},
    {"Battle", {}},
    {"Misc", {}},
    {"Drive", {}},
    {"Weapons", {}},
    {"Sensors", {}},
    {"Timers", {}},
    {"Logic", {}},
    {"Math", {}},
    {"Control", {}},
};

struct Entry {
    std::string line; // as written, trailing blanks removed
    std::string text;
    int count = 0;
};

// The file's entries as the loader splits them, each with the line it came from.
std::map<std::string, Entry> entriesOfShippedFile()
{
    std::vector<std::string> lines;
    splitLines(shipped::read("text/english.txt"), lines, false);
    std::map<std::string, Entry> entries;
    for (std::string line : lines) {
        trimTrailingWhitespace(line);
        std::string key;
        std::string text;
        if (line.empty() || !splitKeyValue(line, key, text))
            continue;
        Entry& entry = entries[key];
        entry.line = line;
        entry.text = text;
        ++entry.count;
    }
    return entries;
}

TEST(MessageTexts, EveryKeyIsFoundAndNamesOnlyItsArguments)
{
    shipped::useAsProgramDirectory();
    XMsg::unloadMessages();
    ASSERT_TRUE(XMsg::loadMessages());
    const auto entries = entriesOfShippedFile();
    LogCapture log;

    for (const MessageKey& message : MessageKeys) {
        SCOPED_TRACE(message.key);
        EXPECT_NE(XMsg(message.key).str(), std::string("[") + message.key + "] ");
        const auto found = entries.find(message.key);
        ASSERT_NE(found, entries.end());
        const Entry& entry = found->second;
        EXPECT_EQ(entry.count, 1);
        // Read back exactly as written: no blanks around "=", no quotes the loader drops.
        EXPECT_EQ(entry.line, message.key + ("=" + entry.text));
        EXPECT_FALSE(entry.text.empty());

        // Between two "%" stands an argument's name; outside them, text that is no
        // argument's name (the loader would put the value in its place).
        std::vector<std::string> pieces;
        std::size_t start = 0;
        for (std::size_t percent; (percent = entry.text.find('%', start)) != std::string::npos;
             start = percent + 1)
            pieces.push_back(entry.text.substr(start, percent - start));
        pieces.push_back(entry.text.substr(start));
        ASSERT_EQ(pieces.size() % 2, 1u) << "an unpaired % in: " << entry.text;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i % 2 == 1)
                EXPECT_TRUE(message.arguments.count(pieces[i])) << "%" << pieces[i] << "% is no argument";
            else
                EXPECT_FALSE(message.arguments.count(pieces[i])) << "plain text '" << pieces[i] << "'";
        }
    }
    EXPECT_FALSE(log.contains("not found"));
}

TEST(MessageTexts, TheFileHoldsNoKeyThatIsNeverRaised)
{
    std::set<std::string> known;
    for (const MessageKey& message : MessageKeys)
        known.insert(message.key);
    for (const auto& [key, entry] : entriesOfShippedFile())
        EXPECT_TRUE(known.count(key)) << "unknown key or a note holding '=': " << entry.line;
}

} // namespace
