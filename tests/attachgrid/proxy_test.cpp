// Component proxies: accessors, descriptions, records written and read against a catalogue.
#include "DesignTestSupport.h"
#include "LogCapture.h"
#include "attachgrid/ObsoleteCollector.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"

using designtest::DesignTest;

// Adds nothing to DesignTest; each test builds its proxies with the fixture's engineProxy() and
// timerProxy() helpers and compares against its catalogue.
class ProxyTest : public DesignTest {};

TEST_F(ProxyTest, KindsAnswerTheirOwnOperations)
{
    PhysicalProxy engine = engineProxy();
    LogicalProxy timer = timerProxy();
    EXPECT_EQ(engine.getType(), 'P');
    EXPECT_EQ(timer.getType(), 'L');
    EXPECT_EQ(engine.getWeight(), 30);
    // A logical proxy ignores setWeight: after setting 9, getWeight still answers 0.
    timer.setWeight(9);
    EXPECT_EQ(timer.getWeight(), 0);
    EXPECT_EQ(engine.getAddedEventType(), event::PhysicalComponentAdded);
    EXPECT_EQ(engine.getRemovedEventType(), event::PhysicalComponentRemoved);
    EXPECT_EQ(timer.getAddedEventType(), event::LogicalComponentAdded);
    EXPECT_EQ(timer.getRemovedEventType(), event::LogicalComponentRemoved);
    // Facing letters map to angles counter-clockwise from north: n is 0, w is 90, s is 180 and e
    // is 270 degrees.
    for (auto [facing, angle] : {std::pair{'n', 0.0f}, {'w', 90.0f}, {'s', 180.0f}, {'e', 270.0f}}) {
        engine.setFacing(facing);
        EXPECT_EQ(engine.getFacingAngle(), angle);
    }
    // The clone keeps the id and the model name, and equals() also compares names, because
    // renaming only the copy makes them unequal.
    const std::unique_ptr<ComponentProxy> copy = engine.clone();
    EXPECT_EQ(copy->getId(), engine.getId());
    EXPECT_EQ(static_cast<PhysicalProxy&>(*copy).getModelName(), "engine.cob");
    EXPECT_TRUE(copy->equals(engine));
    copy->setName("other");
    EXPECT_FALSE(copy->equals(engine));

    const int32_t id = engine.getId();
    // assignNewId() hands out an id different from the old one, and two default-constructed
    // proxies also get distinct ids.
    EXPECT_NE(engine.assignNewId(), id);
    EXPECT_NE(PhysicalProxy().getId(), PhysicalProxy().getId());
    // A proxy counts as placed only once setPanelPosition has been called.
    EXPECT_FALSE(engine.isPlaced());
    engine.setPanelPosition(1.0f, 2.0f);
    EXPECT_TRUE(engine.isPlaced());
}

TEST_F(ProxyTest, PropertiesAndEvents)
{
    PhysicalProxy engine = engineProxy();
    ASSERT_EQ(engine.getNumProperties(), 3);
    EXPECT_EQ(engine.getPropertyAt(0).getName(), "speed");
    EXPECT_EQ(engine.findProperty("fire")->getDatatype().letter(), 'n');
    // Property lookup by name is case-sensitive: "Speed" does not find "speed".
    EXPECT_EQ(engine.findProperty("Speed"), nullptr);
    EXPECT_TRUE(engine.hasWritableProperty());
    EXPECT_EQ(engine.getEventIndex("stop"), 1);
    EXPECT_EQ(engine.getEventIndex("go"), -1);

    LogCapture capture;
    // An out-of-range event index returns an empty string and logs the index together with the
    // proxy's event count, here 2.
    EXPECT_EQ(engine.getEventNum(-1), "");
    EXPECT_TRUE(capture.contains("ComponentProxy::getEventNum(-1): Index probably invalid (this proxy has only 2 events)."));

    // A string that fails to parse stays, undefined, and is not counted.
    engine.setPropertiesFromString("  a/x/s  b/i/r ");
    // Both entries are stored but only one is counted. The remaining defined property, b, is not
    // writable, so hasWritableProperty turns false.
    EXPECT_EQ(engine.properties().size(), 2u);
    EXPECT_EQ(engine.getNumProperties(), 1);
    EXPECT_FALSE(engine.hasWritableProperty());

    LogicalProxy timer = timerProxy();
    PhysicalProxy readOnly = engineProxy();
    readOnly.setPropertiesFromString("level/i/r");
    // readOnly has only its non-writable level property, so the timer can feed nothing into it. A
    // default LogicalProxy feeds nothing, even to a timer.
    EXPECT_TRUE(timer.canFeedAnyOf(engineProxy())); // integer feeds the float speed
    EXPECT_FALSE(timer.canFeedAnyOf(readOnly));
    EXPECT_FALSE(LogicalProxy().canFeedAnyOf(timer));
}

TEST_F(ProxyTest, NegativePointCostIsLoggedAndStored)
{
    LogCapture capture;
    PhysicalProxy engine = engineProxy();
    // A negative cost is kept exactly as given; the only effect is the logged message naming the
    // component class.
    engine.setPointCost(-4);
    EXPECT_EQ(engine.getPointCost(), -4);
    EXPECT_TRUE(capture.contains("ComponentProxy::setPointCost(-4): Engine has a negative point cost"));
}

TEST_F(ProxyTest, DescriptionTextAddsEditableProperties)
{
    // Without message texts, each message is its key with its arguments.
    const std::string text = engineProxy("e1").getDescriptionText();
    // The add-property section appears because the engine has editable properties. speed gets the
    // numeric description, label the string one, and fire, with datatype 'n', is left out.
    EXPECT_NE(text.find("[COMP_DESC_ADDPROP]"), std::string::npos);
    EXPECT_NE(text.find("PROP_DESC_NUM"), std::string::npos);  // speed
    EXPECT_NE(text.find("PROP_DESC_STR"), std::string::npos);  // label
    EXPECT_EQ(text.find("'name'=fire"), std::string::npos);    // not editable

    PhysicalProxy readOnly = engineProxy("e2");
    // With neither property editable, the whole add-property section is dropped from the
    // description.
    readOnly.setPropertiesFromString("level/i/r fire/n/n");
    EXPECT_EQ(readOnly.getDescriptionText().find("COMP_DESC_ADDPROP"), std::string::npos);
}

TEST_F(ProxyTest, RecordsReadBackEqual)
{
    // Every field a record carries is set away from its default, so the round trip checks each
    // one.
    PhysicalProxy engine = engineProxy("left engine");
    engine.setFacing('e');
    engine.setHeight(0.25f);
    engine.setPosition(0.5f, -0.75f);
    engine.setPanelPosition(120.0f, -40.5f);
    engine.getProperty("speed")->setValue("2.5", false);
    engine.getProperty("label")->setValue("hi", false);

    const Zumbrelo::List record = designtest::roundTrip(engine.toList());
    ObsoleteCollector obsolete;
    // Reading takes description, point cost and attach points from the catalogue, not from the
    // record.
    const PhysicalProxy read(record, obsolete);
    // A class that still matches the catalogue reports nothing obsolete.
    EXPECT_TRUE(obsolete.isEmpty());
    EXPECT_EQ(designtest::listText(read.toList()), designtest::listText(engine.toList()));
    EXPECT_EQ(read.getDescription(), "An engine"); // from the catalogue
    EXPECT_EQ(read.getPointCost(), 10);
    EXPECT_EQ(read.getAttachPointSet().getXUnits(), 2);

    LogicalProxy timer = timerProxy("t");
    timer.setPanelPosition(0.0f, 0.0f); // a record always reads back as placed
    const LogicalProxy readTimer(designtest::roundTrip(timer.toList()), obsolete);
    EXPECT_EQ(designtest::listText(readTimer.toList()), designtest::listText(timer.toList()));
}

TEST_F(ProxyTest, ReadingTakesTheCatalogueAndReportsWhatIsGone)
{
    LogicalProxy timer = timerProxy("t");
    timer.getProperty("b")->setValue("9", false);
    // The record is built by hand with placed set to 0, a model name the reader ignores, property
    // b holding 9, an unknown property "gone", and the events tick and lost.
    Zumbrelo::List record;
    record.addString("name", "t");
    record.addString("class", "Timer");
    record.addInt("placed", 0);
    record.addString("model", "ignored.cob");
    Zumbrelo::List properties;
    properties.addList("b", timer.getProperty("b")->toList());
    Zumbrelo::List gone;
    gone.addString("name", "gone");
    gone.addString("initialValue", "1");
    properties.addList("gone", gone);
    record.addList("properties", properties);
    Zumbrelo::List events;
    events.addString("name", "tick");
    events.addString("name", "lost");
    record.addList("events", events);

    ObsoleteCollector obsolete;
    LogCapture capture;
    const LogicalProxy read(record, obsolete);
    EXPECT_TRUE(read.isPlaced());
    // A proxy read from a record gets id 0 rather than a freshly assigned id.
    EXPECT_EQ(read.getId(), 0);
    // Properties missing from the record, a and c, take the catalogue values; b keeps the 9 from
    // the record.
    EXPECT_EQ(read.findProperty("a")->getValue(), "1");
    EXPECT_EQ(read.findProperty("b")->getValue(), "9");
    EXPECT_EQ(read.findProperty("c")->getValue(), "3");
    // The event list comes from the catalogue, so the unknown event "lost" is dropped.
    EXPECT_EQ(read.events(), catalogue.timer().events());
    // The collector keeps one entry per class name. It marks the class as still existing and lists
    // each dropped event and property name, and each drop is also logged.
    const ObsoleteCollector::Entry* entry = obsolete.find("Timer");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->exists);
    EXPECT_EQ(entry->goneEvents, std::set<std::string>{"lost"});
    EXPECT_EQ(entry->goneProperties, std::set<std::string>{"gone"});
    EXPECT_TRUE(capture.contains("Component Timer no longer has event 'lost' -- any wires from this event will be deleted"));
    EXPECT_TRUE(capture.contains(
        "Component Timer no longer has property 'gone' -- any wires to or from this property will be deleted"));
}

TEST_F(ProxyTest, MissingClassesThrowAfterOneReport)
{
    Zumbrelo::List record;
    record.addString("class", "Removed");
    ObsoleteCollector obsolete;
    LogCapture capture;
    // An unknown class is recorded as not existing and logged once before InvalidComponent is
    // thrown.
    EXPECT_THROW(LogicalProxy(record, obsolete), InvalidComponent);
    EXPECT_FALSE(obsolete.find("Removed")->exists);
    EXPECT_TRUE(capture.contains(
        "Component 'Removed' not found while reloading vehicle -- component not loaded, its wires deleted"));

    // A logical class read as a physical component has no physical catalogue proxy.
    Zumbrelo::List timer;
    timer.addString("class", "Timer");
    timer.addString("facing", "n");
    // Reading a logical class as a physical proxy also throws, and records the class as not
    // existing.
    EXPECT_THROW(PhysicalProxy(timer, obsolete), InvalidComponent);
    EXPECT_FALSE(obsolete.find("Timer")->exists);
}

TEST_F(ProxyTest, DamagedFacingBecomesNorth)
{
    Zumbrelo::List damaged;
    // 'q' is not a facing letter, so the reader falls back to 'n' and logs the replacement.
    damaged.addString("facing", "q");
    damaged.addString("class", "Engine");
    ObsoleteCollector obsolete;
    LogCapture capture;
    const PhysicalProxy read(damaged, obsolete);
    EXPECT_EQ(read.getFacing(), 'n');
    EXPECT_TRUE(capture.contains("has facing 'q'; facing 'n' used"));
}

TEST_F(ProxyTest, PropertyIndexOutsideTheListIsReported)
{
    // The vector is static because the hook must be a captureless lambda and cannot capture a
    // local.
    static std::vector<std::string> reports;
    reports.clear();
    // The hook collects the text of each failed check so the test can go on and inspect it.
    ErrorLog::setSuspendHook([](const char*, int, const char* text) { reports.emplace_back(text); });
    PhysicalProxy engine = engineProxy();
    // Index 3 is one past the three properties, so an undefined property is returned instead.
    EXPECT_TRUE(engine.getPropertyAt(3).isUndefined());
    const PhysicalProxy& constEngine = engine;
    EXPECT_TRUE(constEngine.getPropertyAt(-1).isUndefined());
    // The default hook is restored before the ASSERT below, so a failing assertion does not leave
    // the collector installed.
    ErrorLog::setSuspendHook(defaultSuspendHook);
    ASSERT_EQ(reports.size(), 2u);
    // Each report is the text of the failed range check.
    EXPECT_EQ(reports[0], "(0 <= n) && (n < static_cast<int>(mProperties.size()))");
    EXPECT_EQ(engine.getPropertyAt(0).getName(), "speed");
}
