// Component properties and attach-point sets.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "attachgrid/AttachPointSet.h"
#include "attachgrid/ComponentProperty.h"
#include "util/ErrorLog.h"

namespace {

// Parses a property string, fails the test when parsing fails and still returns the result.
ComponentProperty parsed(const std::string& text)
{
    ComponentProperty property;
    EXPECT_TRUE(property.readProperty(text)) << text;
    return property;
}

} // namespace

TEST(ComponentProperty, ParsesRangesAndDefaultSteps)
{
    struct Case {
        const char* text;
        const char* min;
        const char* max;
        const char* small;
        const char* big;
    };
    // Fields are name, type, controller, value, min and max, and then optional small and big
    // steps; without steps a span of up to 10 gives 0.1 and 1.0 for floats and 1.0 and 1.0 for
    // integers, while a span of 50 gives 1.0 and 5.0.
    const Case cases[] = {
        {"speed/f/s/0/0/5", "0", "5", "0.1", "1.0"},
        {"speed/f/s/0/0/50", "0", "50", "1.0", "5.0"},
        {"count/i/s/1/0/5", "0", "5", "1.0", "1.0"},
        {"count/i/s/1/0/50", "0", "50", "1.0", "5.0"},
        {"span/f/s/0/-5/5", "-5", "5", "0.1", "1.0"}, // a span of exactly 10 keeps the float steps
        {"on/b/o/0/0/1", "0", "1", "1.0", "1.0"},
        {"gain/f/g/1//0/5/0.5/2/extra", "0", "5", "0.5", "2"}, // "//" is no field
    };
    for (const Case& c : cases) {
        const ComponentProperty p = parsed(c.text);
        EXPECT_EQ(p.getMin(), c.min) << c.text;
        EXPECT_EQ(p.getMax(), c.max) << c.text;
        EXPECT_EQ(p.getSmallStep(), c.small) << c.text;
        EXPECT_EQ(p.getBigStep(), c.big) << c.text;
    }
    const ComponentProperty speed = parsed("speed/f/s/3/0/5");
    EXPECT_EQ(speed.getName(), "speed");
    EXPECT_EQ(speed.getDatatype().letter(), 'f');
    EXPECT_EQ(speed.getController(), 's');
    EXPECT_EQ(speed.getValue(), "3");
    EXPECT_TRUE(speed.isEditable());
    EXPECT_TRUE(speed.isWritable());
}

TEST(ComponentProperty, ReadOnlyNoneAndInitialValues)
{
    // Type 'n' is writable but not editable, and controller 'r' makes a property read-only with an
    // empty value.
    const ComponentProperty fire = parsed("fire/n/n");
    EXPECT_TRUE(fire.isNone());
    EXPECT_TRUE(fire.isWritable());
    EXPECT_FALSE(fire.isEditable());
    const ComponentProperty level = parsed("level/i/r");
    EXPECT_FALSE(level.isWritable());
    EXPECT_EQ(level.getValue(), "");

    const ComponentProperty label = parsed("label/s/t/hello");
    EXPECT_EQ(label.getValue(), "hello");
    EXPECT_TRUE(label.isEditable());

    struct Case {
        const char* text;
        const char* value;
        bool hasInitial;
    };
    // A "$!$" prefix marks a value as no initial value: the rest is kept as the value, but the
    // property is then not editable; "$!7" lacks the prefix and is taken literally.
    for (const Case& c : {Case{"x/i/s/$!$7/0/10", "7", false}, Case{"x/i/s/$!$/0/10", "", false},
                          Case{"x/i/s/$!7/0/10", "$!7", true}}) {
        const ComponentProperty p = parsed(c.text);
        EXPECT_EQ(p.getValue(), c.value) << c.text;
        EXPECT_EQ(p.getHasInitialValue(), c.hasInitial) << c.text;
        EXPECT_EQ(p.isEditable(), c.hasInitial) << c.text;
    }
}

TEST(ComponentProperty, MalformedStringsLogOneLine)
{
    // The filter "ew" lets warnings through so that they are captured; the line at the end sets
    // the filter back to "e".
    ErrorLog::setFilter("ew");
    struct Case {
        const char* text;
        const char* line;
        char datatype;
    };
    // Each malformed string logs one line; the type letter stays '?' when the type is invalid or
    // when the string is too short for its type to be taken, as with "a/f".
    const Case cases[] = {
        {"label/s/t", "PropertySlot::readProperty(label/s/t): Not enough entries in writable property.", 's'},
        {"gain/f/s/1/0", "PropertySlot::readProperty(gain/f/s/1/0): Not enough entries in property string.", 'f'},
        {"a/x/s/1/0/5", "PropertySlot::readProperty(a/x/s/1/0/5): Invalid datatype in property.", '?'},
        {"a/ff/s/1/0/5", "Invalid datatype in property.", '?'},
        {"a/f/q/1/0/5", "PropertySlot::readProperty(a/f/q/1/0/5): Invalid controller type in property.", 'f'},
        {"a/f", "PropertySlot::readProperty(a/f): Not enough entries in property string.", '?'},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        ComponentProperty p;
        EXPECT_FALSE(p.readProperty(c.text)) << c.text;
        EXPECT_TRUE(capture.contains(c.line)) << c.text;
        EXPECT_EQ(p.getDatatype().letter(), c.datatype) << c.text;
    }
    ErrorLog::setFilter("e");
}

TEST(ComponentProperty, SetValueChecksTheRange)
{
    ComponentProperty count = parsed("count/i/s/5/0/10");
    // Without clamping, a value out of range is refused and the old value stays; with clamping it
    // is pulled to the nearer bound.
    EXPECT_FALSE(count.setValue("12", false));
    EXPECT_EQ(count.getValue(), "5");
    EXPECT_TRUE(count.setValue("12", true));
    EXPECT_EQ(count.getValue(), "10");
    EXPECT_TRUE(count.setValue("-1", true));
    EXPECT_EQ(count.getValue(), "0");
    EXPECT_TRUE(count.setValue("99999999999999999999", true)); // no overflow: above the max
    EXPECT_EQ(count.getValue(), "10");
    EXPECT_TRUE(count.setValue("10", false));

    ComponentProperty speed = parsed("speed/f/s/0/0/0.3");
    // The comparison is done in single precision, so "0.3" equals the max and "0.30001" lies above
    // it.
    EXPECT_TRUE(speed.setValue("0.3", false)); // equal in single precision
    EXPECT_FALSE(speed.setValue("0.30001", false));
    ComponentProperty name = parsed("name/s/t/x");
    EXPECT_TRUE(name.setValue("anything", false));
    ComponentProperty flag = parsed("on/b/o/0/0/1");
    // A 'b' property is not checked against its range, so "7" is stored as given.
    EXPECT_TRUE(flag.setValue("7", false));
    EXPECT_EQ(flag.getValue(), "7");
}

TEST(ComponentProperty, CanFeed)
{
    const char letters[] = {'f', 'i', 'b', 's', 'n', '?'};
    // 'f', 'i' and 'b' each feed 'f', 'i', 'b' and 's'; 's' feeds only 's'; 'n' and an invalid
    // type feed nothing.
    const char* const feeds[] = {"fibs", "fibs", "fibs", "s", "", ""}; // what each letter feeds
    for (std::size_t a = 0; a < 6; ++a)
        for (char b : letters)
            EXPECT_EQ(PropertyType(letters[a]).canFeed(PropertyType(b)),
                      std::string(feeds[a]).find(b) != std::string::npos)
                << letters[a] << " -> " << b;
}

TEST(ComponentProperty, RecordRoundTripTakesOnlyTheValue)
{
    const ComponentProperty speed = parsed("speed/f/s/$!$2/0/5");
    // The record holds the type letter, noInit 1 for a "$!$" value and a range list whose first
    // string is the min.
    const Zumbrelo::List record = speed.toList();
    std::string text;
    record.getString("type", text);
    EXPECT_EQ(text, "f");
    int32_t noInit = 0;
    record.getInt("noInit", noInit);
    EXPECT_EQ(noInit, 1);
    Zumbrelo::List range;
    ASSERT_TRUE(record.getList("range", range));
    EXPECT_EQ(range.beginStrings().getString(), "0");

    ComponentProperty other = parsed("speed/f/s/1/0/3");
    // fromList takes only the value from the record, and the receiving property keeps its own
    // range, so "9" is clamped to 3.
    other.fromList(record);
    EXPECT_EQ(other.getValue(), "2");
    Zumbrelo::List outside;
    outside.addString("initialValue", "9");
    other.fromList(outside);
    EXPECT_EQ(other.getValue(), "3"); // clamped to the class's current range
    EXPECT_EQ(other.getMax(), "3");
}

TEST(AttachPointSet, UnitsRoundToTheNearestCell)
{
    struct Case {
        float width;
        int32_t units;
    };
    // Units are width / 0.05 rounded to the nearest cell: 0.27 gives 5 from 5.4 and 0.02 gives 0
    // from 0.4; the halves 0.275 and 0.125 land on 6 and 2, as their single-precision quotients
    // fall on either side of the half.
    for (const Case& c : {Case{0.25f, 5}, Case{0.27f, 5}, Case{0.3f, 6}, Case{0.02f, 0}, Case{0.275f, 6},
                          Case{0.125f, 2}, Case{0.05f, 1}}) {
        AttachPointSet set;
        set.setXWidth(c.width);
        set.setYWidth(c.width);
        EXPECT_EQ(set.getXUnits(), c.units) << c.width;
        EXPECT_EQ(set.getYUnits(), c.units) << c.width;
    }
    EXPECT_FLOAT_EQ(getAttachGridCellSize(), 0.05f);
}

TEST(AttachPointSet, BadWidthIsLoggedAndStored)
{
    LogCapture capture;
    // Widths that are not above 0 are logged but still stored, and units are derived from them
    // anyway.
    AttachPointSet set(0.0f, -0.3f, math::Point());
    EXPECT_EQ(set.getXWidth(), 0.0f);
    EXPECT_EQ(set.getYWidth(), -0.3f);
    EXPECT_EQ(set.getXUnits(), 0);
    EXPECT_EQ(set.getYUnits(), -5);
    EXPECT_TRUE(capture.contains("AttachPointSet::setXWidth(0): width is not above 0"));
    EXPECT_TRUE(capture.contains("AttachPointSet::setYWidth(-0.3): width is not above 0"));
}

TEST(AttachPointSet, RecordKeepsItsUnits)
{
    const AttachPointSet set(0.5f, 0.25f, math::Point(0.1f, -0.2f, 0.3f));
    // A set rebuilt from its own record keeps its widths, units and centre.
    const AttachPointSet copy(set.toList());
    EXPECT_EQ(copy.getXWidth(), 0.5f);
    EXPECT_EQ(copy.getYUnits(), 5);
    EXPECT_FLOAT_EQ(copy.getCenter().z, 0.3f);
    EXPECT_FLOAT_EQ(copy.getCenter().y, -0.2f);

    Zumbrelo::List edited;
    edited.addString("xWidth", "0.5");
    edited.addInt("xUnits", 4);
    // Units stored in the record win over the width: xUnits stays 4 where 0.5 would give 10, and a
    // missing yUnits reads as 0.
    const AttachPointSet stored(edited);
    EXPECT_EQ(stored.getXUnits(), 4);
    EXPECT_EQ(stored.getYUnits(), 0);
}
