// Logical wires: validating setters, choosers, names of missing parts, descriptions, records.
#include "LogCapture.h"
#include "WiringTestSupport.h"
#include "util/ErrorLog.h"

using designtest::DesignTest;

// Each test gets an owner holding engine1 and timer1; TearDown clears the current WireOwner
// because some tests set it.
class WireTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        engine = &owner.add(engineProxy("engine1"));
        timer = &owner.add(timerProxy("timer1"));
    }
    void TearDown() override
    {
        WireOwner::setCurrent(nullptr);
        DesignTest::TearDown();
    }

    wiringtest::TestOwner owner;
    ComponentProxy* engine = nullptr;
    ComponentProxy* timer = nullptr;
};

TEST_F(WireTest, ValidatingSettersKeepTheOldName)
{
    LogicalWire& wire = owner.wire("w1", *timer, *engine);
    // A new wire defaults to a copy wire ('c') whose tag sits halfway, at 0.5.
    EXPECT_EQ(wire.getWireType(), 'c');
    EXPECT_FLOAT_EQ(wire.getTagPosition(), 0.5f);
    EXPECT_TRUE(wire.setSourceEvent("tick"));
    LogCapture capture;
    // A refused name returns false, logs which component lacks it, and leaves the earlier value in
    // place.
    EXPECT_FALSE(wire.setSourceEvent("boom"));
    EXPECT_EQ(wire.getSourceEvent(), "tick");
    EXPECT_TRUE(capture.contains("LogicalWire::setSourceEvent(boom): component Timer has no such event"));
    EXPECT_TRUE(wire.setSourceProp("b"));
    // Timer has the property b but not speed, so only the first succeeds.
    EXPECT_FALSE(wire.setSourceProp("speed"));
    EXPECT_TRUE(capture.contains("LogicalWire::setSourceProp(speed): component Timer has no such property"));
    EXPECT_EQ(wire.getSourceProp(), "b");

    EXPECT_TRUE(wire.setDestProp("speed"));
    EXPECT_EQ(wire.getWireType(), 'c');
    EXPECT_EQ(wire.getSourceProp(), "b");
    // A destination property of type 'n' makes the copy wire a set wire.
    EXPECT_TRUE(wire.setDestProp("fire"));
    // Turning into a set wire also clears the source property, which a set wire does not read.
    EXPECT_EQ(wire.getWireType(), 's');
    EXPECT_EQ(wire.getSourceProp(), "");
    EXPECT_FALSE(wire.setDestProp("nothing"));
    EXPECT_EQ(wire.getDestProp(), "fire");

    wire.setWireType('c');
    wire.setSourceProp("a");
    // Setting the same type again keeps the source property; only the switch to 's' clears it.
    wire.setWireType('c');
    EXPECT_EQ(wire.getSourceProp(), "a");
    wire.setWireType('s');
    EXPECT_EQ(wire.getSourceProp(), "");
}

TEST_F(WireTest, ChoosersPreferWhatNoOtherWireUses)
{
    const std::vector<std::string> candidates = {"a", "b", "c"};
    owner.wire("other1", *timer, *engine).setSourceProp("a");
    LogicalWire& wire = owner.wire("new", *timer, *engine);
    EXPECT_TRUE(wire.chooseSourceProp(candidates));
    // a is taken by other1, so the first free candidate, b, is chosen.
    EXPECT_EQ(wire.getSourceProp(), "b");

    owner.wire("other2", *timer, *engine).setSourceProp("b");
    owner.wire("other3", *timer, *engine).setSourceProp("c");
    LogicalWire& last = owner.wire("last", *timer, *engine);
    EXPECT_TRUE(last.chooseSourceProp(candidates));
    EXPECT_EQ(last.getSourceProp(), "a"); // all taken: the first

    // The wire itself does not count as another; a candidate the component lacks is skipped.
    LogicalWire& events = owner.wire("events", *timer, *engine);
    // missing is skipped because Timer lacks it, and alarm is the first candidate that no other
    // wire uses.
    EXPECT_TRUE(events.chooseSourceEvent({"missing", "alarm", "tick"}));
    EXPECT_EQ(events.getSourceEvent(), "alarm");
    // This wire's own use of alarm does not make it taken, so the choice stays alarm.
    EXPECT_TRUE(events.chooseSourceEvent({"alarm", "tick"}));
    EXPECT_EQ(events.getSourceEvent(), "alarm");
    // No candidates, or none the component has, gives false.
    EXPECT_FALSE(events.chooseSourceEvent({}));
    EXPECT_FALSE(events.chooseSourceEvent({"missing"}));

    // Wires of another component do not count.
    owner.wire("dest1", *timer, *engine).setDestProp("speed");
    LogicalWire& toTimer = owner.wire("toTimer", *engine, *timer);
    // dest1 uses speed on the engine, not on the timer, so the first candidate, a, is still free.
    EXPECT_TRUE(toTimer.chooseDestProp({"a", "b"}));
    EXPECT_EQ(toTimer.getDestProp(), "a");
    LogicalWire& toEngine = owner.wire("toEngine", *timer, *engine);
    EXPECT_TRUE(toEngine.chooseDestProp({"speed", "label"}));
    // speed is already the engine's destination on dest1, so label is chosen.
    EXPECT_EQ(toEngine.getDestProp(), "label");
}

TEST_F(WireTest, MissingComponentsAreNamedCantFind)
{
    // No component has id 987654, so the destination is named CantFind987654 for its name, its
    // class, its record and its description.
    LogicalWire wire(timer->getId(), 987654, &owner);
    EXPECT_EQ(wire.getSourceName(), "timer1");
    EXPECT_EQ(wire.getSourceClass(), "Timer");
    EXPECT_EQ(wire.getDestName(), "CantFind987654");
    EXPECT_EQ(wire.getDestClass(), "CantFind987654");
    // Without a component there are no properties to check against, so the setter refuses.
    EXPECT_FALSE(wire.setDestProp("speed"));
    std::string destObj;
    wire.toList().getString("destObj", destObj);
    EXPECT_EQ(destObj, "CantFind987654");
    EXPECT_NE(wire.getDescription().find("'dcomp'=CantFind987654"), std::string::npos);
}

TEST_F(WireTest, ColoursAndDescriptions)
{
    LogicalWire& wire = owner.wire("w", *timer, *engine);
    // A wire without a colour (0) matches every colour asked for.
    EXPECT_TRUE(wire.matchesWireColor(0));
    EXPECT_TRUE(wire.matchesWireColor(5));
    wire.setWireColor(3);
    // A coloured wire matches 0 and its own colour only: 3 matches, 4 does not.
    EXPECT_TRUE(wire.matchesWireColor(0));
    EXPECT_TRUE(wire.matchesWireColor(3));
    EXPECT_FALSE(wire.matchesWireColor(4));

    // The description key follows the wire: copy by default, fire for a destination of type 'n',
    // set once the destination takes a value.
    EXPECT_EQ(wire.getDescription().rfind("[WIRE_DESC_COPY]", 0), 0u);
    wire.setDestProp("fire");
    EXPECT_EQ(wire.getDescription().rfind("[WIRE_DESC_FIRE]", 0), 0u);
    wire.setDestProp("label");
    wire.setValue("go");
    const std::string set = wire.getDescription();
    EXPECT_EQ(set.rfind("[WIRE_DESC_SET]", 0), 0u);
    EXPECT_NE(set.find("'value'=go"), std::string::npos);
    EXPECT_NE(set.find("'scomp'=timer1"), std::string::npos);
}

TEST_F(WireTest, RecordsReadBackEqual)
{
    LogicalWire& wire = owner.wire("w1", *timer, *engine);
    wire.setSourceEvent("tick");
    wire.setSourceProp("b");
    wire.setDestProp("speed");
    wire.setValue("3");
    wire.setDontcare("keep me");
    wire.setPanelOffsets(1.5f, -2.0f, 30.0f, 0.25f);
    wire.setWireColor(7);
    wire.setCtime(1234);

    WireOwner::setCurrent(&owner);
    // The current WireOwner must be set before reading, since the read wire takes its owner from
    // it.
    const Zumbrelo::List record = designtest::roundTrip(wire.toList());
    LogicalWire read(record);
    EXPECT_EQ(read.getOwner(), &owner);
    // The time is not read back as 1234 but falls between 0 and 3000, so it is reset before the
    // records are compared.
    EXPECT_GE(read.getCtime(), 0);
    EXPECT_LE(read.getCtime(), 3000);
    read.setCtime(1234);
    EXPECT_EQ(designtest::listText(read.toList()), designtest::listText(wire.toList()));
    EXPECT_EQ(read.getId(), wire.getId());

    // No colour: no item, and a record without it reads colour 0.
    wire.setWireColor(0);
    const Zumbrelo::List plain = wire.toList();
    // A wire without a colour writes no wirecolor item at all.
    EXPECT_EQ(plain.findInt("wirecolor"), plain.end());
    EXPECT_EQ(LogicalWire(plain).getWireColor(), 0);
}

TEST_F(WireTest, ReadingKeepsTypeAndSourceProp)
{
    Zumbrelo::List record;
    record.addString("wireType", "s");
    record.addString("sourceProp", "b");
    record.addString("sourceObj", "ignored");
    // The time is given as text here, not as an integer.
    record.addString("ctime", "5");
    WireOwner::setCurrent(&owner);
    const LogicalWire read(record);
    EXPECT_EQ(read.getWireType(), 's');
    EXPECT_EQ(read.getSourceProp(), "b");
    EXPECT_FALSE(read.isSelected());
    EXPECT_FLOAT_EQ(read.getTagPosition(), 0.5f);
    const LogicalWire empty{Zumbrelo::List()};
    // A record without wireType leaves the type at '\0', not at the copy default.
    EXPECT_EQ(empty.getWireType(), '\0');
}

TEST_F(WireTest, MatchersFindWiresByComponentAndAttribute)
{
    LogicalWire& a = owner.wire("a", *timer, *engine);
    a.setSourceEvent("tick");
    a.setDestProp("speed");
    // A matcher applies the given getter to the wire and compares the result with the value.
    EXPECT_TRUE(WireMatches<std::string>(&WireSourceEvent::get, "tick")(a));
    EXPECT_FALSE(WireMatches<std::string>(&WireDestProp::get, "tick")(a));
    EXPECT_TRUE(WireMatches<int32_t>(&WireDestCompID::get, engine->getId())(a));
    WireConnectsCompAttr connects(WireMatches<int32_t>(&WireSourceCompID::get, timer->getId()),
                                  WireMatches<std::string>(&WireSourceEvent::get, "alarm"));
    // No wire from the timer carries the event alarm; after setAttribute("tick") wire a matches.
    EXPECT_FALSE(owner.anyWire(connects));
    connects.setAttribute("tick");
    EXPECT_TRUE(owner.anyWire(connects));
    OtherWireConnectsCompAttr other(a, WireMatches<int32_t>(&WireSourceCompID::get, timer->getId()),
                                    WireMatches<std::string>(&WireSourceEvent::get, "tick"));
    // Wire a is excluded as the "other" wire, and no other wire uses tick, so nothing matches.
    EXPECT_FALSE(owner.anyWire(other));
    LogicalWire b = a;
    EXPECT_TRUE(SetSourceEvent::apply(b, "alarm"));
    // The apply helpers go through the validating setters, so an unknown property returns false.
    EXPECT_FALSE(SetDestProp::apply(b, "zzz"));
    EXPECT_EQ(LogicalWire::ProxyNameFunctor()(*engine), "engine1");
    EXPECT_EQ(LogicalWire::ProxyClassFunctor()(*engine), "Engine");
}
