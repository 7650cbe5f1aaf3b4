// The event record: type table and name look-ups, ordering, printed form.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "event/Event.h"

using event::Event;

TEST(EventTypes, TableRunsFromNopToNumberOfEvents)
{
    EXPECT_EQ(event::NumberOfEvents, 172);
    // The bound is inclusive, because NumberOfEvents (172) is itself a row. The table therefore
    // holds 173 rows, and each row's id must equal its index.
    for (int32_t id = 0; id <= event::NumberOfEvents; ++id)
        EXPECT_EQ(event::EventTypeTable[id].id, id);
    std::set<std::string> names;
    for (const auto& entry : event::EventTypeTable)
        names.insert(entry.name);
    // 173 distinct names show that no two rows share a name, so looking up a name can only give
    // back one id.
    EXPECT_EQ(names.size(), 173u);

    struct Case {
        int32_t id;
        const char* name;
    };
    // Each sample is checked in both directions, id to name and name back to id, and the samples
    // include both ends of the table.
    for (const Case& c : {Case{0, "Nop"}, Case{25, "KeyPress"}, Case{26, "KeyRelease"}, Case{44, "DoDisplayConsoleString"},
                          Case{122, "ToggleConsole"}, Case{149, "VehiclePhysicalComponentSelectedUI"},
                          Case{171, "DoDeleteText"}, Case{172, "NumberOfEvents"}}) {
        EXPECT_STREQ(eventName(c.id), c.name);
        EXPECT_EQ(eventTypeFromName(c.name), c.id);
    }
}

TEST(EventTypes, LookupsFallBackToNop)
{
    // Ids outside 0..172 on either side map to the Nop row.
    EXPECT_STREQ(eventName(173), "Nop");
    EXPECT_STREQ(eventName(-1), "Nop");
    // Name look-up needs an exact match: a change of case, a trailing space or an empty name all
    // give 0 (Nop).
    EXPECT_EQ(eventTypeFromName("keypress"), 0);
    EXPECT_EQ(eventTypeFromName("KeyPress "), 0);
    EXPECT_EQ(eventTypeFromName(""), 0);
    EXPECT_EQ(event::KeyPress, eventTypeFromName("KeyPress"));
}

TEST(EventRecord, BlankAndConstructedFields)
{
    const Event blank;
    EXPECT_EQ(blank.type, 0);
    EXPECT_EQ(blank.time, -1);
    EXPECT_EQ(blank.mask, 0);
    EXPECT_EQ(blank.f, 0.0f);

    // The asserts below show the argument order: type, sender, target, x, y, mod, i, f, s, mask,
    // time.
    const Event e(event::MouseDownLeft, "snd", "tgt", 1, 2, 3, 4, 5.5f, "str", 6, 7);
    EXPECT_EQ(e.type, 2);
    EXPECT_EQ(e.sender, "snd");
    EXPECT_EQ(e.target, "tgt");
    EXPECT_EQ(e.x, 1);
    EXPECT_EQ(e.y, 2);
    EXPECT_EQ(e.mod, 3);
    EXPECT_EQ(e.i, 4);
    EXPECT_EQ(e.f, 5.5f);
    EXPECT_EQ(e.s, "str");
    EXPECT_EQ(e.mask, 6);
    EXPECT_EQ(e.time, 7);
}

namespace {

// Two events count as equal when neither sorts first. Fields that the ordering skips therefore do
// not make them differ.
bool equivalent(const Event& a, const Event& b)
{
    return !(a < b) && !(b < a);
}

} // namespace

// The compare order is type, x, y, i, f, s, sender, target, time. Each case lowers one field and
// raises a later one, so the earlier field must win.
TEST(EventRecord, OrderingComparesFieldsInTurn)
{
    const Event base(event::KeyPress, "b", "b", 5, 5, 0, 5, 5.0f, "b", 0, 5);
    // Each field alone decides when it differs, even against a larger later field.
    auto lower = [&](auto change) {
        Event low = base;
        change(low);
        return low;
    };
    const std::vector<Event> lowers = {
        lower([](Event& e) { e.type = 1; e.x = 99; }),
        lower([](Event& e) { e.x = 4; e.y = 99; }),
        lower([](Event& e) { e.y = 4; e.i = 99; }),
        lower([](Event& e) { e.i = 4; e.f = 99.0f; }),
        lower([](Event& e) { e.f = 4.0f; e.s = "z"; }),
        lower([](Event& e) { e.s = "a"; e.sender = "z"; }),
        lower([](Event& e) { e.s = ""; }), // a shorter string with an equal common part
        lower([](Event& e) { e.sender = "a"; e.target = "z"; }),
        lower([](Event& e) { e.target = "a"; e.time = 99; }),
        lower([](Event& e) { e.time = 4; }),
    };
    for (const Event& low : lowers) {
        // Streaming low prints the event in the failure message.
        EXPECT_TRUE(low < base) << low;
        EXPECT_FALSE(base < low) << low;
    }
    // Bytes compare unsigned: a high byte sorts after ASCII.
    Event high = base;
    high.s = "\xe9";
    EXPECT_TRUE(base < high);
}

// Traced: a has mod 1 and mask -1. Against b with mod 0 and mask -1, bit 1 lies in both masks, so
// they differ. With b's mask 0 nothing is compared. With b's mask 8, bit 1 drops out. With b's mod
// 8, a&8=0 and b&8=8, so they differ again.
TEST(EventRecord, ModifiersCountOnlyUnderBothMasks)
{
    Event a(event::KeyPress, "", "", 0, 0, 1, 30, 0.0f, "A", -1);
    Event b = a;
    b.mod = 0;
    EXPECT_FALSE(equivalent(a, b)); // both masks hold bit 1
    b.mask = 0;
    EXPECT_TRUE(equivalent(a, b)); // either mask 0: modifiers never differ
    b.mask = 8;
    EXPECT_TRUE(equivalent(a, b)); // only ctrl counts, and neither has it
    b.mod = 8;
    EXPECT_FALSE(equivalent(a, b));
    // Signed comparison of the masked bits.
    Event neg = a;
    // INT32_MIN has only the sign bit set. Under a full mask it stays negative, so it sorts below
    // 1.
    neg.mod = INT32_MIN;
    Event pos = a;
    pos.mod = 1;
    EXPECT_TRUE(neg < pos);

    Event t1 = a;
    Event t2 = a;
    t2.time = 10;
    // Time takes part in the ordering however the masks are set.
    EXPECT_FALSE(equivalent(t1, t2));
}

// Traced from the cases: the name comes first, then only fields that are not at their default, in
// the order x, y, mod, mask, time, sender, target, i, f, s. mod, mask and i are printed as
// unsigned hex, so -1 shows as 0xffffffff. Time 0 is printed because the default is -1. x and y
// are printed as a pair when either one is nonzero. f = -0.0 is left out, and type 400 prints as
// Nop.
TEST(EventRecord, PrintedForm)
{
    struct Case {
        Event event;
        const char* text;
    };
    const Case cases[] = {
        {Event(), "[Event: Nop]"},
        {Event(event::MouseDownLeft, "", "", 100, 50, 0, 0, 0.0f, "", 0, 1500),
         "[Event: MouseDownLeft,x(100),y(50),time(1500)]"},
        {Event(event::KeyPress, "", "", 0, 0, 0, 30, 0.0f, "a", -1, -1), "[Event: KeyPress,mask(0xffffffff),i(0x1e),s(a)]"},
        {Event(event::MouseMove, "", "", 0, 5), "[Event: MouseMove,x(0),y(5)]"},
        {Event(event::DoSetValue, "from", "to", 0, 0, 9, -1, 2.5f, "v", 0, 0),
         "[Event: DoSetValue,mod(0x9),time(0),sender(from),target(to),i(0xffffffff),f(2.5),s(v)]"},
        {Event(event::DoSetValue, "", "to", 0, 0, 0, 0, -0.0f), "[Event: DoSetValue,target(to)]"},
        {Event(400), "[Event: Nop]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.event.toString(), c.text);

    // The stream goes back to decimal after each hex number.
    std::ostringstream out;
    // After mod(0xff) is printed, the 10 comes out as "10", which shows the stream is back in
    // decimal.
    out << Event(event::KeyPress, "", "", 0, 0, 255) << 10;
    EXPECT_EQ(out.str(), "[Event: KeyPress,mod(0xff)]10");
}
