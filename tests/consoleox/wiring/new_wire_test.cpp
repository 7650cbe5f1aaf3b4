// New wires pulled from tile to tile on the wiring panel, with the built-in defaults and
// the rules of a test-written "text/wiredefaults.txt"; dropped logical components.
#include "WiringTestSupport.h"

#include "consoleox/LogCompBrick.h"

#include <sstream>

namespace {

using wiringtest::Ref;
using wiringtest::WiringTest;
using Names = std::vector<std::string>;

// Fixture with a logical Timer dropped at panel (0, 0) and a physical MediumEngine placed at
// (1000, 0), with only the timer selected; a tile drag makes a wire only while exactly one tile is
// selected.
class NewWireTest : public WiringTest {
protected:
    void SetUp() override
    {
        WiringTest::SetUp();
        timer = dropLogical("Timer", 0, 0);
        engine = placePhysical("MediumEngine", 1000, 0);
        timer->setSelected(true);
    }
    // A drag from inside the timer's tile to inside the engine's: the new wire or null.
    LogicalWire* pullWire()
    {
        // Counting wires before the drag lets a failed drag return null instead of an older wire.
        const int32_t before = design->getNumWires();
        // Panel points (50, 60) and (1100, 130) lie inside the timer tile at x 0 and the engine
        // tile at x 1000, so the wire's ends are tile-local (50, 60) and (100, 130).
        last = drag(tile(timer), 50, 60, tile(engine), 1100, 130);
        // This relies on the new wire being appended last in the design's wire list.
        return design->getNumWires() > before ? design->getWire(design->getNumWires() - 1) : nullptr;
    }

    Ref timer;
    Ref engine;
    // Event names logged by the latest drag, kept so each test can check the sequence or its last
    // entry.
    Names last;
};

TEST_F(NewWireTest, WithoutTheFileAWireTakesTheFirstEventAndWritableProperty)
{
    LogCapture log;
    LogicalWire* wire = pullWire();
    ASSERT_NE(wire, nullptr);
    // No defaults file has been written yet, so the open fails and is logged, and the wire is
    // still made from the built-in defaults.
    EXPECT_TRUE(log.contains("WiringPanel: couldn't open text/wiredefaults.txt"));
    EXPECT_EQ(wire->getName(), "Wire1");
    EXPECT_EQ(wire->getSourceEvent(), "expired");
    EXPECT_EQ(wire->getDestProp(), "throttle");
    // A new wire starts with the destination property's current value.
    EXPECT_EQ(wire->getValue(), engine->findProperty("throttle")->getValue());
    EXPECT_EQ(wire->getWireType(), 's');
    EXPECT_EQ(wire->getCtime(), 0);
    // Where the drag began in the source tile and ended in the destination tile.
    EXPECT_FLOAT_EQ(wire->getSourceX(), 50.0f);
    // The destination x is tile-local: drag end 1100 minus the engine's panel x 1000 gives 100.
    EXPECT_FLOAT_EQ(wire->getDestX(), 100.0f);
    EXPECT_FLOAT_EQ(wire->getDestY(), 130.0f);
    // The new wire becomes the selection.
    EXPECT_EQ(last, (Names{"WiringStartTileDragUI 50,60", "RequestChangeWiringSelection",
                           "WiringCompletedNewWireUI 100,130", "WiringSelectionNotify s=: : : Wire1 "}));
    // The last part of the selection notification, after the physical and logical id lists, holds
    // wire names, here Wire1.
    EXPECT_TRUE(wire->isSelected());
    EXPECT_FALSE(timer->isSelected());

    // The stored record is the wire as made.
    std::ostringstream printed;
    wire->toList().print(printed);
    const std::string record = printed.str();
    // Each name must appear somewhere in the printed record; the stream output is shown on
    // failure.
    for (const std::string part : {"Wire1", "expired", "throttle"})
        EXPECT_NE(record.find(part), std::string::npos) << record;

    // A second wire gets the next name; the reverse direction has no event to start from.
    timer->setSelected(true);
    // Selecting the timer alone again is needed, because the new wire took the selection and a
    // drag with two selections fails.
    wire->setSelected(false);
    EXPECT_EQ(pullWire()->getName(), "Wire2");
    engine->setSelected(true);
    timer->setSelected(false);
    last = drag(tile(engine), 1100, 130, tile(timer), 50, 60);
    // Only the final event name is checked; a failed drag ends with WiringFailedTileDragUI.
    EXPECT_EQ(last.back(), "WiringFailedTileDragUI");
}

TEST_F(NewWireTest, RulesRefineTheDefaultsAndTheExactRuleHasTheLastWord)
{
    struct Case {
        const char* name;
        const char* file;
        const char* destProp;
        char type;
        const char* sourceProp;
    };
    // The rule lines are written in file order. Later entries refine earlier ones, but an exact
    // Timer/MediumEngine rule overrides them. A four-token rule gives a set wire ('s'). A fifth
    // token gives the source property to copy ('c'), and a fifth '*' keeps the type already
    // chosen. For "nothing,armed" the wire ends up copying armed.
    const Case cases[] = {
        {"exact copy rule", "Timer/MediumEngine * throttle delay\n", "throttle", 'c', "delay"},
        {"four-token exact rule sets", "Timer * * * delay\nTimer MediumEngine * *\n", "throttle", 's', ""},
        {"fifth star keeps the type", "Timer * * * delay\nTimer MediumEngine * * *\n", "throttle", 'c', "delay"},
        {"exact choice wins", "* MediumEngine * stop\nTimer/MediumEngine * throttle *\n", "throttle", 's', ""},
        {"destination rule", "* MediumEngine * stop\n", "stop", 's', ""},
        {"star source beside a star class", "* MediumEngine * * *\n", "throttle", 's', ""},
        {"destination rule copies", "* MediumEngine * * nothing,armed\n", "throttle", 'c', "armed"},
    };
    for (const Case& c : cases) {
        // Each case rewrites the file before its drag, so no rule carries over from the case
        // before.
        writeDefaults(std::string(c.file));
        timer->setSelected(true);
        LogicalWire* wire = pullWire();
        ASSERT_NE(wire, nullptr) << c.name;
        EXPECT_EQ(wire->getDestProp(), c.destProp) << c.name;
        EXPECT_EQ(wire->getWireType(), c.type) << c.name;
        EXPECT_EQ(wire->getSourceProp(), c.sourceProp) << c.name;
        EXPECT_EQ(wire->getValue(), engine->findProperty(c.destProp)->getValue()) << c.name;
        // The wire is deleted so the next case's pullWire again appends one wire and names it
        // afresh.
        design->deleteWire(*wire);
    }
}

TEST_F(NewWireTest, BadLinesAndBadRulesAreLoggedAndTheWireStays)
{
    writeDefaults(std::string("' comment / with / many / tokens / here\n"
                              "Timer * tick *\r\n"
                              "* MediumEngine * throttle\n"
                              "Timer/MediumEngine tick throttle interval   \n"
                              "\n"
                              "bogus line\n"
                              "Timer * expired *\n"));
    LogCapture log;
    LogicalWire* wire = pullWire();
    ASSERT_NE(wire, nullptr);
    EXPECT_TRUE(log.contains("WiringPanel: bogus line in text/wiredefaults.txt:\nbogus line\n"));
    EXPECT_TRUE(log.contains("WiringPanel: duplicate key in text/wiredefaults.txt, ignoring:\nTimer * expired *\n"));
    EXPECT_TRUE(log.contains("WiringPanel::completeTileDrag(): bad wiredefaults rule 'Timer/*/tick/*'"));
    EXPECT_TRUE(log.contains(
        "WiringPanel::completeTileDrag(): bad wiredefaults rule 'Timer/MediumEngine/tick/throttle/interval'"));
    EXPECT_FALSE(log.contains("comment"));
    // The comment, blank and bogus lines add nothing, and the last line is dropped as a duplicate,
    // leaving the three rule lines between them.
    EXPECT_EQ(WireDefaults::getInstance().size(), 3u);
    EXPECT_EQ(wire->getSourceEvent(), "expired");
    EXPECT_EQ(wire->getDestProp(), "throttle");
    // Both tick rules are logged as bad when the wire is completed, but they don't stop it: the
    // built-in expired/throttle choice stands.
    EXPECT_EQ(wire->getWireType(), 's'); // the exact rule's source property failed: no copy
}

TEST_F(NewWireTest, DroppedComponentsGetUniqueNamesAndTheSelection)
{
    // The holo box's brick of the Timer class, in the tree beside the panel.
    RCPtr<LogCompBrick> brick(new LogCompBrick("Components/Logical/Timer.vmf"));
    // The brick must be in the component tree, since the drop names it only by getName() and the
    // panel looks it up by that name.
    tree->getCurrentRoot()->getCurrentMode()->addComponent(RCPtr<ConsoleComponent>(brick.get()));
    // Removing the timer from SetUp leaves the two drops below as the only logical proxies, so
    // they are named Timer1 and Timer2.
    design->deleteLogicalProxy(*design->getLogicalProxy(0));
    Names seen;
    for (int n = 0; n < 2; ++n) {
        // The query-drop step puts the panel into drag mode 4 before each completed drop.
        aimed(event::MouseDragLeftQueryDrop, "WiringPanel", 400, 500, 0, event::DragComponentTile);
        EXPECT_EQ(panel->getDragMode(), 4);
        seen = inject(event::Event(event::MouseDragLeftComplete, "DragHelper", "WiringPanel", pixelX(400),
                                   pixelY(500), 0, event::DragComponentTile, 0.0f, brick->getName()));
    }
    ASSERT_EQ(design->getNumLogicalProxies(), 2);
    EXPECT_EQ(design->getLogicalProxy(0)->getName(), "Timer1");
    LogicalProxy& second = *design->getLogicalProxy(1);
    EXPECT_EQ(second.getName(), "Timer2");
    // Each drop makes a fresh proxy with its own id, not the brick's own proxy.
    EXPECT_NE(second.getId(), brick->getProxy().getId());
    // The drop point (400, 500) less half of a 250-unit tile gives (275, 375).
    EXPECT_FLOAT_EQ(second.getPanelX(), 275.0f); // centred on the drop point
    EXPECT_FLOAT_EQ(second.getPanelY(), 375.0f);
    EXPECT_TRUE(second.isSelected());
    EXPECT_FALSE(design->getLogicalProxy(0)->isSelected());
    EXPECT_EQ(panel->getDragMode(), 0);
    EXPECT_TRUE(panel->hasFocus());
    EXPECT_EQ(seen, (Names{"RequestChangeWiringSelection", "LogicalComponentAdded s=Timer1 Timer i=2",
                           "GoManagerChangeNotify", "WiringDropLogicalCompUI",
                           "WiringSelectionNotify s=: : " + std::to_string(second.getId()) + " : "}));

    // A drop whose brick name names no logical brick is logged and ignored.
    LogCapture log;
    inject(event::Event(event::MouseDragLeftComplete, "DragHelper", "WiringPanel", pixelX(400), pixelY(500), 0,
                        event::DragComponentTile, 0.0f, "LogicalBrick.Nobody"));
    // An unknown brick name only logs; the proxy count stays at 2.
    EXPECT_TRUE(log.contains("Couldn't find component of correct type with name: [LogicalBrick.Nobody]"));
    EXPECT_EQ(design->getNumLogicalProxies(), 2);
}

} // namespace
