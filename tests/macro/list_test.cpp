// Zumbrelo::List: building, finding by tag and kind, sharing of cells, points.

#include <sstream>

#include "MacroTestSupport.h"
#include "macro/List.h"
#include "macro/Printer.h"

using namespace Zumbrelo;

namespace {

std::string printed(const List& list)
{
    std::ostringstream out;
    // print returns the number of characters it wrote, which must equal the length of the text.
    const int32_t n = list.print(out);
    EXPECT_EQ(static_cast<size_t>(n), out.str().size());
    return out.str();
}

} // namespace

TEST_F(MacroTest, ListBuildingAppendsEveryKind)
{
    List list;
    list.addString("name", "rover");
    list.addString("none", nullptr);
    list.addValue("plain");
    list.addInt("count", -3);
    list.addChar("c", 'x');
    list.addChar("nul", '\0');
    list.addFloat("f", 0.1);
    list.addFloat("big", 1234567.0);
    list.addBool("yes", true);
    list.addList("empty", List());
    // A null string and a NUL character both print as "". Floats are stored as text with six
    // significant digits, so 1234567.0 becomes "1.23457e+06". true prints as 1, and an empty list
    // prints as nil.
    EXPECT_EQ(printed(list), "(name => \"rover\", none => \"\", \"plain\", count => -3, c => \"x\", nul => \"\", "
                             "f => \"0.1\", big => \"1.23457e+06\", yes => 1, empty => nil)");
}

TEST_F(MacroTest, ListReadingMatchesTagsAndKinds)
{
    List list;
    list.addString("speed", "12");
    list.addInt("Speed  ", 7);
    list.addString("speed", "second");
    list.addFloat("ratio", 2.5);
    List sub;
    sub.addInt("early", 3);
    list.addList("sub", sub);
    sub.addInt("late", 4); // appended after linking: seen through the parent as well

    std::string text;
    int32_t n = 0;
    // Tags match regardless of case. The integer item between the two strings is skipped because
    // it is not a string.
    EXPECT_TRUE(list.getString("SPEED", text));
    EXPECT_EQ(text, "12"); // the first string item of that tag
    EXPECT_TRUE(list.getInt("speed", n));
    // A lookup that fails clears its output: n becomes 0 and text becomes empty. A missing bool
    // reads as false.
    EXPECT_EQ(n, 7); // tag with trailing spaces, integer item only
    EXPECT_FALSE(list.getInt("ratio", n));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(list.getString("missing", text));
    EXPECT_EQ(text, "");
    float f = 0;
    list.getFloat("ratio", f);
    EXPECT_FLOAT_EQ(f, 2.5f);
    bool b = true;
    list.getBool("nothing", b);
    EXPECT_FALSE(b);

    List got;
    ASSERT_TRUE(list.getList("sub", got));
    EXPECT_TRUE(got.getInt("late", n));
    EXPECT_EQ(n, 4);
    // A list obtained through getList is read-only.
    EXPECT_TRUE(got.readOnly());

    // Iterators step over one kind, whatever the tags.
    std::string seen;
    for (ListIterator it = list.beginStrings(); it != list.end(); it.nextString()) {
        seen += it.getString() + ";";
    }
    // The float 2.5 is visited as a string item, in line with floats being stored as text.
    EXPECT_EQ(seen, "12;second;2.5;");
    EXPECT_EQ(list.beginInts().getInt(), 7);
    EXPECT_EQ(list.findString("").getString(), "12"); // an empty name matches any tag
    // findList returns the very chain that sub heads, not a copy of it.
    EXPECT_EQ(list.findList("sub").getList().head(), sub.head());
}

TEST_F(MacroTest, NilItemsCountAsEmptyLists)
{
    List list;
    list.addList("empty", List());
    List got;
    got.addInt("stale", 1);
    // A nil item reads as an empty list: the get succeeds and replaces got's earlier item.
    EXPECT_TRUE(list.getList("empty", got));
    EXPECT_EQ(got.head(), nullptr);
    EXPECT_FALSE(list.getList("absent", got));
}

TEST_F(MacroTest, CopiesShareCells)
{
    List a;
    a.addInt("one", 1);
    // Copying a List shares its chain, so an append through either one is seen by both.
    List b(a);
    b.addInt("two", 2);
    int32_t n = 0;
    EXPECT_TRUE(a.getInt("two", n)); // the same chain of cells
    EXPECT_EQ(n, 2);
}

TEST_F(MacroTest, PointsAsTaggedSubLists)
{
    ZumbPointList list;
    // A point is stored as a tagged sub-list with x, y and z items. A missing point reads as the
    // origin.
    list.addPoint("at", math::Point(1.5f, -2.0f, 0.25f));
    EXPECT_EQ(printed(list), "(\n    at => (x => \"1.5\", y => \"-2\", z => \"0.25\")\n)");
    math::Point p;
    list.getPoint("at", p);
    EXPECT_EQ(p, math::Point(1.5f, -2.0f, 0.25f));
    list.getPoint("missing", p);
    EXPECT_EQ(p, math::Point(0, 0, 0));
}

TEST_F(MacroTest, ReadFileOfAScalarFindsNothing)
{
    List list;
    std::ostringstream messages;
    // A file holding a single scalar reads as success, but no items are found. A file holding only
    // nil is refused and leaves the list empty.
    EXPECT_TRUE(list.readFile(write("five.wst", "5\n"), messages));
    EXPECT_EQ(messages.str(), "");
    EXPECT_TRUE(list.beginInts() == list.end());
    EXPECT_TRUE(list.findInt(nullptr) == list.end());

    EXPECT_FALSE(list.readFile(write("nil.wst", "nil"), messages));
    EXPECT_EQ(list.head(), nullptr);
}
