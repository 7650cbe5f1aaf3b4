// Obsolete parts on reload: components, events and properties that are gone drop their
// wires with a log line, a console message and a help selection.
#include "LogCapture.h"
#include "WiringTestSupport.h"
#include "event/EventHandler.h"
#include "event/EventQueue.h"
#include "util/ErrorLog.h"
#include "wiring/Obsolete.h"

using designtest::DesignTest;

class ObsoleteTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        EventQueue::clear();
        EventQueue::registerHandler(&recorder, 2);
        engine = &owner.add(engineProxy("engine1"));
        timer = &owner.add(timerProxy("timer1"));
    }
    void TearDown() override
    {
        EventQueue::clear();
        DesignTest::TearDown();
    }
    // Dispatches what keepWire posted.
    void drain()
    {
        while (EventQueue::processDueEvents() > 0) {
        }
    }

    wiringtest::TestOwner owner;
    Obsolete obsolete;
    wiringtest::Recorder recorder;
    ComponentProxy* engine = nullptr;
    ComponentProxy* timer = nullptr;
};

TEST_F(ObsoleteTest, WiresOfARemovedClassAreDeleted)
{
    // The removed class's component was not loaded: only its stored id remains in the wire.
    obsolete.componentNotFound("OldSensor");
    LogicalWire from(424242, engine->getId(), &owner);
    from.setName("w1");
    LogCapture capture;
    EXPECT_FALSE(obsolete.keepWire(from));
    EXPECT_TRUE(capture.contains(
        "Wire w1 from CantFind424242. to engine1. deleted because component CantFind424242 is obsolete"));
    drain();
    ASSERT_EQ(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen[0].type, event::DoDisplayConsoleString);
    EXPECT_EQ(recorder.seen[0].i, 8);
    EXPECT_NE(recorder.seen[0].s.find("[OBSOLETE_COMPONENT]"), std::string::npos);
    EXPECT_NE(recorder.seen[0].s.find("'compclass'=CantFind424242"), std::string::npos);
    EXPECT_EQ(recorder.seen[1].type, event::HelpSelection);
    EXPECT_EQ(recorder.seen[1].sender, "DeletedWires");
    EXPECT_EQ(recorder.seen[1].s, "DeletedWires");

    LogicalWire to(timer->getId(), 424243, &owner);
    to.setSourceEvent("tick");
    EXPECT_FALSE(obsolete.keepWire(to));

    LogicalWire fine(timer->getId(), engine->getId(), &owner);
    EXPECT_TRUE(obsolete.keepWire(fine));
}

TEST_F(ObsoleteTest, LostEventsAndProperties)
{
    obsolete.eventGone("Timer", "lost");
    obsolete.propertyGone("Timer", "gone");
    obsolete.propertyGone("Engine", "oldprop");

    // Wires read from records name the gone parts (the validating setters would refuse them).
    WireOwner::setCurrent(&owner);
    auto withFields = [&](const char* type, const char* event, const char* sourceProp, const char* destProp) {
        Zumbrelo::List r;
        r.addString("name", "x");
        r.addString("wireType", type);
        r.addString("sourceEvent", event);
        r.addString("sourceProp", sourceProp);
        r.addString("destProp", destProp);
        r.addInt("sourceID", timer->getId());
        r.addInt("destID", engine->getId());
        return LogicalWire(r);
    };
    LogCapture capture;
    EXPECT_FALSE(obsolete.keepWire(withFields("s", "lost", "", "speed")));
    EXPECT_TRUE(capture.contains("deleted because component Timer's event lost is obsolete"));
    EXPECT_TRUE(obsolete.keepWire(withFields("s", "tick", "", "speed")));
    // The lost property as a copy wire's source: deleted; a set wire naming it: kept.
    EXPECT_FALSE(obsolete.keepWire(withFields("c", "tick", "gone", "speed")));
    EXPECT_TRUE(capture.contains("deleted because component Timer's property gone is obsolete"));
    EXPECT_TRUE(obsolete.keepWire(withFields("s", "tick", "gone", "speed")));
    EXPECT_FALSE(obsolete.keepWire(withFields("s", "tick", "", "oldprop")));
    EXPECT_TRUE(capture.contains("deleted because component Engine's property oldprop is obsolete"));
    drain();
    int props = 0;
    for (const Event& e : recorder.seen)
        props += e.s.find("[OBSOLETE_PROP]") == 0 && e.s.find("'badprop'=") != std::string::npos ? 1 : 0;
    EXPECT_EQ(props, 2);
    WireOwner::setCurrent(nullptr);
}

TEST_F(ObsoleteTest, BothSidesObsoleteReportTheSourceOnly)
{
    obsolete.componentNotFound("Gone");
    LogicalWire wire(1111111, 2222222, &owner);
    LogCapture capture;
    EXPECT_FALSE(obsolete.keepWire(wire));
    EXPECT_TRUE(capture.contains("component CantFind1111111 is obsolete"));
    EXPECT_FALSE(capture.contains("CantFind2222222 is obsolete"));
    drain();
    EXPECT_EQ(recorder.seen.size(), 2u);
}

TEST_F(ObsoleteTest, ThreeWiresGiveThreeMessagesAndThreeHelpSelections)
{
    obsolete.componentNotFound("Gone");
    for (int k = 0; k < 3; ++k) {
        LogicalWire wire(3333333 + k, engine->getId(), &owner);
        EXPECT_FALSE(obsolete.keepWire(wire));
    }
    drain();
    int messages = 0;
    int help = 0;
    for (const Event& e : recorder.seen) {
        messages += e.type == event::DoDisplayConsoleString && e.i == 8 ? 1 : 0;
        help += e.type == event::HelpSelection && e.sender == "DeletedWires" && e.s == "DeletedWires" ? 1 : 0;
    }
    EXPECT_EQ(messages, 3);
    EXPECT_EQ(help, 3);
}

TEST_F(ObsoleteTest, ARemovedClassWhoseComponentStillLoadedCountsAsMissing)
{
    // A class reported gone while one of its components is in the design (a physical
    // record read without its physical catalogue entry) is treated as missing.
    obsolete.componentNotFound("Timer");
    LogicalWire wire(timer->getId(), engine->getId(), &owner);
    EXPECT_FALSE(obsolete.keepWire(wire));
}
