// Event maps and the event-map file reader.
#include "EventTestSupport.h"
#include "LogCapture.h"
#include "event/EventMap.h"
#include "event/ParseEMap.h"

using eventtest::EventTest;
using eventtest::RecordingHandler;
using event::EventMap;
using event::ParseEMap;

namespace {

// Parses the text into a fresh map, passing "test.map" as the source name, and returns the map by
// value.
EventMap mapOf(const std::string& text)
{
    EventMap map;
    ParseEMap().loadText(text, &map, "test.map");
    return map;
}

// Builds one Binding block: the keyword line, an opening brace, the trigger line, each result line
// and a closing brace, every line ended by \n.
std::string block(const std::string& trigger, const std::vector<std::string>& results = {})
{
    std::string text = "Binding\n{\n" + trigger + "\n";
    for (const std::string& r : results)
        text += r + "\n";
    return text + "}\n";
}

// An F1 press whose last field, the mask, is 0; the tests below show it matching whatever the
// modifiers are.
const std::string F1 = "KeyPress \"\" \"\" 0 0 0 59 0.0 \"\" 0";
const std::string Toggle = "ToggleConsole \"\" \"\" 0 0 0 0 0.0 \"\" 0";

// A key press with the given code, character and modifiers; every other field is empty or zero and
// the time is -1.
Event key(int32_t code, const std::string& s, int32_t mod)
{
    return Event(event::KeyPress, "", "", 0, 0, mod, code, 0.0f, s, -1, -1);
}

} // namespace

TEST(ParseEMap, SplitsIntoPiecesOf127Characters)
{
    const std::string longLine(130, 'x');
    // A line may end in \r\n, a lone \r or \n; the 130-character line comes back as a piece of 127
    // and a piece of 3, which makes five lines in all.
    const auto lines = ParseEMap::splitLines("a\r\nb\rc\n" + longLine + "\nend");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[1], "b"); // cut at the carriage return
    EXPECT_EQ(lines[2], std::string(127, 'x'));
    EXPECT_EQ(lines[3], "xxx");
    EXPECT_EQ(lines[4], "end");
}

TEST(ParseEMap, FieldLinesBecomeEvents)
{
    // The trigger has ten fields plus trailing words, which are ignored; "not a field line" is
    // skipped, so only two results remain; the mask 4294967295 reads as 0xffffffff, and "+7" and
    // "1e1" scan as 7 and 10.
    const EventMap map = mapOf(block("DoSetValue \"snd\" \"tgt\" 1 -2 3 4 2.5 \"str\" 4294967295 trailing words",
                                     {"OpenConsole \"\" \"x\" 0 0 0 0 0 \"\" 0", "not a field line",
                                      "HelpToggle \"\" \"\" 0 0 0 +7 1e1 \"\" 0"}));
    ASSERT_EQ(map.bindings().size(), 1u);
    const auto& [trigger, results] = *map.bindings().begin();
    // The printed form leaves out fields at their defaults, as the OpenConsole result shows by
    // printing only its target.
    EXPECT_EQ(trigger.toString(), "[Event: DoSetValue,x(1),y(-2),mod(0x3),mask(0xffffffff),sender(snd),target(tgt),"
                                  "i(0x4),f(2.5),s(str)]");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results.front().toString(), "[Event: OpenConsole,target(x)]");
    EXPECT_EQ(results.back().i, 7);
    EXPECT_EQ(results.back().f, 10.0f);
}

TEST(ParseEMap, BlockStructure)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t bindings;
        std::size_t results; // of the first binding
    };
    // The keyword must match exactly, so a leading space, a trailing space or lower case keeps a
    // block from being read. In the masks case the two triggers differ only in modifier bits that
    // neither mask covers, so they count as one trigger and the later, empty block replaces the
    // first. A trigger line that fails to scan (nine fields, "5x", an overflowing number) is
    // dropped, and the next field line, Toggle, becomes the trigger with no results.
    const Case cases[] = {
        {"keywords must match exactly", " Binding\n{\n" + F1 + "\n}\nBinding \n{\n" + F1 + "\n}\nbinding\n{\n" + F1 +
                                            "\n}\n", 0, 0},
        {"lines before the brace are skipped", "Binding\nnote\n" + F1 + "\n{\n" + F1 + "\n" + Toggle + "\n}\n", 1, 1},
        {"a brace before any trigger binds a blank trigger", "Binding\n{\n}\n", 1, 0},
        {"the end of the file keeps what was read", "Binding\n{\n" + F1 + "\n" + Toggle + "\n" + Toggle, 1, 2},
        {"the end of the file after the keyword", "Binding\n", 1, 0},
        {"a later equivalent trigger replaces", block(F1, {Toggle}) + block(F1, {Toggle, Toggle}), 1, 2},
        {"masks outside both triggers", block("KeyPress \"\" \"\" 0 0 1 59 0.0 \"\" 2", {Toggle}) +
                                            block("KeyPress \"\" \"\" 0 0 0 59 0.0 \"\" 4", {}), 1, 0},
        {"nine fields do not scan", block("KeyPress \"\" \"\" 0 0 0 59 0.0 \"\"", {Toggle}), 1, 0},
        {"a number that is not one", block("KeyPress \"\" \"\" 0 0 0 5x 0.0 \"\" 0", {Toggle}), 1, 0},
        {"an overflowing number", block("KeyPress \"\" \"\" 0 0 0 99999999999 0.0 \"\" 0", {Toggle}), 1, 0},
    };
    for (const Case& c : cases) {
        const EventMap map = mapOf(c.text);
        // Each case is parsed on its own, and results are counted only for the first binding.
        ASSERT_EQ(map.bindings().size(), c.bindings) << c.name;
        if (c.bindings > 0) {
            EXPECT_EQ(map.bindings().begin()->second.size(), c.results) << c.name;
        }
    }
    // An unknown name gives a Nop event; a blank trigger is Nop with time -1.
    const EventMap unknown = mapOf(block("NoSuchEvent \"\" \"\" 0 0 0 0 0.0 \"\" 0", {"Bogus \"\" \"\" 0 0 0 0 0 \"\" 0"}));
    EXPECT_EQ(unknown.bindings().begin()->first.type, event::Nop);
    EXPECT_EQ(unknown.bindings().begin()->first.time, -1);
    // The result line with an unknown name is kept as a Nop result.
    EXPECT_EQ(unknown.bindings().begin()->second.front().type, event::Nop);
}

TEST(ParseEMap, BadFieldsAreLoggedAndTheLineStillUsed)
{
    LogCapture capture;
    // Unquoted sender, target and string fields are each logged with the check that failed and
    // read as empty, and the line still serves as the trigger.
    const EventMap map = mapOf(block("KeyPress a b 0 0 0 30 0.0 c 0", {Toggle}));
    ASSERT_EQ(map.bindings().size(), 1u);
    const Event& trigger = map.bindings().begin()->first;
    EXPECT_EQ(trigger.sender, "");
    EXPECT_EQ(trigger.target, "");
    EXPECT_EQ(trigger.s, "");
    const std::string text = capture.text();
    EXPECT_NE(text.find("sendStr[0] == '\"'"), std::string::npos);
    EXPECT_NE(text.find("targStr[0] == '\"'"), std::string::npos);
    EXPECT_NE(text.find("sDataStr[0] == '\"'"), std::string::npos);

    // An event name longer than the reader takes fails its line with a log line.
    ErrorLog::setFilter("ew");
    LogCapture longName;
    const EventMap skipped = mapOf(block(std::string(60, 'K') + " \"\" \"\" 0 0 0 0 0.0 \"\" 0", {Toggle}));
    ErrorLog::setFilter("e");
    EXPECT_TRUE(longName.contains("event name of 60 characters skipped"));
    // The next field line becomes the trigger.
    EXPECT_EQ(skipped.bindings().begin()->first.type, event::ToggleConsole);
    EXPECT_TRUE(skipped.bindings().begin()->second.empty());
}

class EventMapTest : public EventTest {};

TEST_F(EventMapTest, MasksChooseTheModifiersThatCount)
{
    // Three triggers: F1 with mask 0, code 60 with mask 31, and ctrl with character "a", whose
    // mask equals its modifier.
    const EventMap map = mapOf(block(F1, {Toggle}) + block("KeyPress \"\" \"\" 0 0 0 60 0.0 \"\" 31", {Toggle}) +
                               block("KeyPress \"\" \"\" 0 0 8 30 0.0 \"a\" 8", {Toggle}));
    struct Case {
        Event event;
        bool matches;
    };
    // Lookups go through the map's own key comparison. Mask 0 ignores every modifier. Under mask
    // 31 caps lock counts and breaks the match. The ctrl-a trigger needs ctrl but ignores alt, and
    // a different character never matches.
    const Case cases[] = {
        {key(59, "", 0), true},
        {key(59, "", event::ModShift | event::ModCtrl | event::ModCapsLock), true},
        {key(60, "", 0), true},
        {key(60, "", event::ModCapsLock), false},
        {key(30, "a", event::ModCtrl), true},
        {key(30, "a", event::ModCtrl | event::ModAlt), true},
        {key(30, "a", 0), false},
        {key(30, "A", event::ModCtrl | event::ModShift), false}, // the character differs
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.bindings().count(c.event), c.matches ? 1u : 0u) << c.event;
}

TEST_F(EventMapTest, HandleEventPostsCopiesAndNeverConsumes)
{
    EventMap map = mapOf(block(F1, {Toggle, "DoSetText \"\" \"\" 0 0 4 0 0.0 \"t\" 0"}));
    // A match posts a copy of each of its two results and still returns false; a key with no
    // binding posts nothing, so two records stay due.
    EXPECT_FALSE(map.handleEvent(key(59, "", 0)));
    EXPECT_EQ(EventQueue::dueCount(), 2);
    EXPECT_FALSE(map.handleEvent(key(58, "", 0)));
    EXPECT_EQ(EventQueue::dueCount(), 2);

    EventMap copy;
    // Copy assignment copies the bindings, and assigning a new map empties them.
    copy = map;
    EXPECT_EQ(copy.bindings().size(), 1u);
    copy = EventMap();
    EXPECT_TRUE(copy.bindings().empty());
}

TEST_F(EventMapTest, LoadsTheGameFile)
{
    // The path is resolved against the program directory that the fixture sets as homeDirectory,
    // where the fixture map with four bindings is stored.
    const EventMap map("text/eventmap1.map");
    EXPECT_EQ(map.bindings().size(), 4u);
}

TEST_F(EventMapTest, MissingOrEmptyFileIsLoggedAndKeepsTheBindings)
{
    // Logged and shown on standard error, never an assertion report (which ends the game).
    static std::vector<std::string> reports;
    reports.clear();
    // The hook is a lambda without captures, so the vector it fills has to be static.
    ErrorLog::setSuspendHook([](const char*, int, const char* text) { reports.emplace_back(text); });
    EventMap map = mapOf(block(F1, {Toggle}));
    LogCapture log;
    testing::internal::CaptureStderr();
    // Both files give the same failure line, written to the log and to standard error, and the
    // bindings already in the map are kept.
    ParseEMap().load("text/missing.map", &map);
    ParseEMap().load("text/empty.map", &map);
    const std::string shown = testing::internal::GetCapturedStderr();
    ErrorLog::setSuspendHook(defaultSuspendHook);
    EXPECT_TRUE(reports.empty());
    for (const char* name : {"text/missing.map", "text/empty.map"}) {
        const std::string line =
            std::string("ParseEMap::load failure: ") + name + " Not a valid file name.  Do you have the right path?\n";
        EXPECT_TRUE(log.contains(line)) << log.text();
        EXPECT_NE(shown.find(line), std::string::npos) << shown;
    }
    EXPECT_EQ(map.bindings().size(), 1u);
}
