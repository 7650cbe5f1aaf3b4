// Component bricks over fixture classes: what they read from the script, their selection
// events, the decoding of those, their drags and the turning model.

#include "TestBoxes.h"
#include "consoleox/HoloBoxBrick.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/VehicleSlot.h"
#include "wiring/WiringState.h"
#include "consoleox/VehiclePreview.h"

namespace holotest {
namespace {

// physical and logical build a brick straight from a fixture script path, outside any box or tree;
// boxOf returns a filled box in the tree with its fill events already drained.
class BrickTest : public HoloTest {
protected:
    RCPtr<PhysCompBrick> physical(const char* name)
    {
        return RCPtr<PhysCompBrick>(new PhysCompBrick(std::string("HoloFix/Physical/") + name + ".vmf"));
    }
    RCPtr<LogCompBrick> logical(const char* name)
    {
        return RCPtr<LogCompBrick>(new LogCompBrick(std::string("HoloFix/Logical/") + name + ".vmf"));
    }
    // The box of the fixture's logical or physical parts, in the tree.
    RCPtr<FixtureBox> boxOf(const char* dir, const std::set<std::string>& parts)
    {
        RCPtr<FixtureBox> box(new FixtureBox(dir, parts));
        add(box);
        box->populate("");
        drain();
        return box;
    }
};

TEST_F(BrickTest, BricksReadTheirCatalogueProxyFromTheScript)
{
    RCPtr<PhysCompBrick> brick = physical("FixDrive");
    ASSERT_TRUE(brick->hasVMProxy());
    // A brick built alone is named "Brick: " plus its path, unlike the "PhysicalBrick." names that
    // bricks in a box carry.
    EXPECT_EQ(brick->getName(), "Brick: HoloFix/Physical/FixDrive.vmf");
    // Every proxy field below is read from the FixDrive script: class, name, description, texture,
    // cost 7, priority 4, weight 30 and model.
    const PhysicalProxy& proxy = brick->getPhysicalProxy();
    EXPECT_EQ(proxy.getClassName(), "FixDrive");
    EXPECT_EQ(proxy.getName(), "FixDrive1");
    EXPECT_EQ(proxy.getDescription(), "Pushes the vehicle.");
    EXPECT_EQ(proxy.getTextureName(), "holofix.tga");
    EXPECT_EQ(proxy.getPointCost(), 7);
    EXPECT_EQ(proxy.getPriority(), 4);
    EXPECT_EQ(proxy.getWeight(), 30);
    EXPECT_EQ(proxy.getModelName(), "models/holofix.cob");

    RCPtr<LogCompBrick> gate = logical("FixGate");
    EXPECT_EQ(gate->getProxy().getName(), "FixGate1");
    // The logical FixGate proxy has cost 1 and weight 0.
    EXPECT_EQ(gate->getProxy().getPointCost(), 1);
    EXPECT_EQ(gate->getProxy().getWeight(), 0);
}

TEST_F(BrickTest, AFailedPriorityCallGivesZero)
{
    RCPtr<PhysCompBrick> brick = physical("FixWeapon");
    EXPECT_EQ(brick->getProxy().getPriority(), 0);
    // Setting 6 by hand and then rereading the script gives 0 again: the failed priority read
    // replaces the value rather than keeping the earlier one.
    brick->getProxy().setPriority(6);
    brick->initFromScript();
    EXPECT_EQ(brick->getProxy().getPriority(), 0);
    EXPECT_EQ(brick->getProxy().getPointCost(), 9); // the calls before it still count
}

TEST_F(BrickTest, AnUnloadableClassLeavesTheBrickWithoutProxy)
{
    // Broken's class does not load, so the brick has no proxy, is not legal and reports an empty
    // class name.
    RCPtr<PhysCompBrick> brick = physical("Broken");
    EXPECT_FALSE(brick->hasVMProxy());
    EXPECT_FALSE(brick->isLegal());
    EXPECT_EQ(brick->getProxy().getClassName(), "");
    // Clearing the recorded calls first means the glBegin count covers only this one draw.
    gl.clear();
    brick->setAlpha(1.0f);
    brick->draw(); // no model: nothing drawn
    EXPECT_EQ(gl.count("glBegin"), 0);
}

TEST_F(BrickTest, SelectionIsAnnouncedAtOnceThenHelpIsPosted)
{
    RCPtr<PhysCompBrick> brick = physical("FixDrive");
    watcher.seen.clear();
    // ComponentSelected reaches watcher during select itself, while HelpSelection waits in the
    // queue until drainLines.
    brick->select();
    ASSERT_EQ(watcher.seen.size(), 1u); // dispatched at once
    const event::Event& selected = watcher.seen[0];
    EXPECT_EQ(selected.type, event::ComponentSelected);
    EXPECT_EQ(selected.sender, brick->getName());
    // s is the class name (not the proxy name FixDrive1), a newline and the description; i is the
    // point cost 7 and f the weight 30.
    EXPECT_EQ(selected.s, "FixDrive\nPushes the vehicle.");
    EXPECT_EQ(selected.i, 7);
    EXPECT_EQ(selected.f, 30.0f);
    EXPECT_EQ(drainLines({event::HelpSelection}), (std::vector<std::string>{"HelpSelection Component FixDrive 0,0"}));

    RCPtr<LogCompBrick> timer = logical("FixTimer");
    watcher.seen.clear();
    timer->select();
    ASSERT_EQ(watcher.seen.size(), 1u);
    // The logical FixTimer sends weight 0 and point cost 2.
    EXPECT_EQ(watcher.seen[0].f, 0.0f);
    EXPECT_EQ(watcher.seen[0].i, 2);
}

TEST_F(BrickTest, SelectionEventsDecodeIntoTitleAndBody)
{
    struct Case {
        const char* s;
        bool ok;
        const char* title;
        const char* body;
    };
    // The first non-blank line is the title and the next non-blank one the body, later lines
    // ignored; with no body a placeholder is used, and an empty string fails.
    const Case cases[] = {
        {"Engine\nPushes.\nIgnored", true, "Engine", "Pushes."},
        {"Engine", true, "Engine", "<no description provided>"},
        {"", false, "", ""},
        {"\n\nEngine\n\nPushes.", true, "Engine", "Pushes."},
    };
    for (const Case& c : cases) {
        event::Event e(event::ComponentSelected);
        e.s = c.s;
        e.i = 12;
        e.f = 40.7f;
        std::string title, body;
        int32_t points = 0, weight = 0;
        EXPECT_EQ(HoloBoxBrick::getInfo(e, title, body, points, weight), c.ok) << c.s;
        EXPECT_EQ(title, c.title) << c.s;
        EXPECT_EQ(body, c.body) << c.s;
        if (c.ok) {
            EXPECT_EQ(points, 12);
            // f 40.7 comes back as 40 in the int weight, the fraction dropped.
            EXPECT_EQ(weight, 40);
        }
    }
}

TEST_F(BrickTest, DraggingALogicalBrickCarriesItsName)
{
    // An empty logical box renamed WiringPanel sits at z 3000; at 10 units a pixel, mouse y 350 is
    // z 3500, inside its 800-unit height.
    RCPtr<ConsoleComponent> panel(new FixtureBox("Logical", {}));
    panel->setName("WiringPanel");
    panel->setPosition(CoordFrame(0.0f, 0.0f, 3000.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    add(panel);
    RCPtr<FixtureBox> box = boxOf("Logical", files("HoloFix/Logical", {"FixGate", "FixTimer"}));
    // The press at pixel (40, 40) is console (400, 400), in cell 0 of the box, which is FixGate
    // since the sorted file set puts it before FixTimer.
    const std::vector<event::Event> seen = mouse({{event::MouseDownLeft, 40, 40},
                                                  {event::MouseMove, 60, 40},
                                                  {event::MouseMove, 70, 350}});
    const event::Event* query = lastOfType(seen, event::MouseDragLeftQueryDrop);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->i, event::DragComponentTile);
    EXPECT_EQ(query->i, 123);
    EXPECT_EQ(query->s, "LogicalBrick.FixGate");
    // The carrier holds a cursor functor while the drag lasts; the left release clears it.
    EXPECT_TRUE(DraggedTileCarrier::getInstance().getCursorFunctor());
    mouse({{event::MouseUpLeft, 70, 350}});
    EXPECT_FALSE(DraggedTileCarrier::getInstance().getCursorFunctor());
}

TEST_F(BrickTest, DraggingAPhysicalBrickCarriesACopyWithANewId)
{
    // The preview at z 3000 is what the right clicks below name.
    RCPtr<ConsoleComponent> preview(new VehiclePreview(100.0f));
    preview->setName("VehiclePreview");
    preview->setPosition(CoordFrame(0.0f, 0.0f, 3000.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    add(preview);
    RCPtr<FixtureBox> box = boxOf("Physical", files("HoloFix/Physical", {"FixDrive"}));
    RCPtr<HoloBoxBrick> brick = box->findBrickInAllRows("PhysicalBrick.FixDrive");
    auto* drive = dynamic_cast<PhysCompBrick*>(brick.get());
    ASSERT_NE(drive, nullptr);
    // A press and one move over the FixDrive brick start its drag.
    const std::vector<event::Event> seen = mouse({{event::MouseDownLeft, 40, 40}, {event::MouseMove, 60, 40}});
    const event::Event* query = lastOfType(seen, event::MouseDragLeftQueryDrop);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->s, "Event::DragComponentTile");
    // The sender is the dragged brick's name as it stands in the box.
    EXPECT_EQ(query->sender, "PhysicalBrick.FixDrive");
    EXPECT_TRUE(DraggedTileCarrier::isDragEvent(*query));
    EXPECT_TRUE(drive->isDragging());
    const PhysicalProxy carried = DraggedTileCarrier::getInstance().getProxy();
    EXPECT_EQ(carried.getClassName(), "FixDrive");
    // The carried proxy is a copy with an id of its own, not the catalogue brick's.
    EXPECT_NE(carried.getId(), drive->getPhysicalProxy().getId());

    // Four right clicks elsewhere turn the dragged copy once round.
    std::string facings;
    for (int n = 0; n < 4; ++n) {
        event::Event right(event::MouseDownRightNotify);
        right.s = "VehiclePreview";
        event::EventQueue::post(right);
        drain();
        facings += DraggedTileCarrier::getInstance().getProxy().getFacing();
    }
    // Each right click turns the copy a quarter, and the facings after each read w, s, e, then n.
    EXPECT_EQ(facings, "wsen");
    mouse({{event::MouseUpLeft, 60, 40}});
    EXPECT_FALSE(drive->isDragging());
    EXPECT_FALSE(DraggedTileCarrier::getInstance().getCursorFunctor());
}

TEST_F(BrickTest, ADragFromTheGridKeepsTheId)
{
    RCPtr<ConsoleComponent> grid(new FixtureBox("Physical", {}));
    grid->setName("Grid");
    RCPtr<PhysCompBrick> brick = physical("FixDrive");
    // When the grid passed second is also the last argument the id is kept; when the brick is the
    // last argument the carried proxy gets a new id.
    PhysCompBrick::startPhysicalDrag(brick->getPhysicalProxy(), grid.get(), *grid);
    EXPECT_EQ(DraggedTileCarrier::getInstance().getProxy().getId(), brick->getPhysicalProxy().getId());
    PhysCompBrick::startPhysicalDrag(brick->getPhysicalProxy(), grid.get(), *brick);
    EXPECT_NE(DraggedTileCarrier::getInstance().getProxy().getId(), brick->getPhysicalProxy().getId());
    // Clears the carried cursor the two drags left behind.
    PhysCompBrick::clearPhysicalCursor();
}

TEST_F(BrickTest, ADraggedCopyIsNamedUniquelyInTheCurrentDesign)
{
    RCPtr<VehicleSlot> slot(new VehicleSlot(1, 1));
    slot->setName("M_Slot_1_1");
    add(slot);
    MatchMaker& maker = *MatchMaker::getInstance();
    // initSlotsFromString must succeed so that a current design exists to receive the proxy that
    // takes the name FixDrive1.
    ASSERT_TRUE(maker.initSlotsFromString("M 1U-"));
    ASSERT_NE(maker.getCurrentWSMWS(), nullptr);
    LogicalProxy taken;
    taken.setClassName("FixGate");
    taken.setName("FixDrive1");
    maker.getCurrentWSMWS()->addLogicalProxy(taken);
    RCPtr<ConsoleComponent> grid(new FixtureBox("Physical", {}));
    grid->setName("Grid");
    RCPtr<PhysCompBrick> brick = physical("FixDrive");
    PhysCompBrick::startPhysicalDrag(brick->getPhysicalProxy(), grid.get(), *brick);
    const std::string name = DraggedTileCarrier::getInstance().getProxy().getName();
    EXPECT_FALSE(name.empty());
    // The copy avoids FixDrive1 because the design already uses that name, even though the proxy
    // holding it has class FixGate.
    EXPECT_NE(name, "FixDrive1");
    EXPECT_EQ(brick->getPhysicalProxy().getName(), "FixDrive1"); // the catalogue keeps its own
    PhysCompBrick::clearPhysicalCursor();
    // Emptying the slots keeps the MatchMaker singleton from carrying this design into later
    // tests.
    maker.getSlots().clear();
}

TEST_F(BrickTest, AHighlightedBrickTurnsNinetyDegreesPerSecond)
{
    RCPtr<PhysCompBrick> brick = physical("FixDrive");
    brick->setAlpha(1.0f);
    // A fresh brick stands at 35 degrees.
    EXPECT_EQ(brick->getSpinAngle(), 35.0f);
    const float start = clock->getFrameTime();
    brick->setHighlighted(true);
    for (int frame = 0; frame < 40; ++frame) {
        // 40 frames of 100 ms add 4 s to the fake clock; if the frame time gains the full 4 s, 35
        // + 4 x 90 = 395 wraps to 35.
        timer() += 100;
        clock->graphicsTick();
    }
    brick->draw();
    const float turned = (clock->getFrameTime() - start) * 90.0f;
    float expected = 35.0f + turned;
    while (expected > 360.0f)
        expected -= 360.0f;
    EXPECT_NEAR(brick->getSpinAngle(), expected, 0.01f);
    EXPECT_GT(brick->getSpinAngle(), 0.0f);
    EXPECT_LE(brick->getSpinAngle(), 360.0f);
    // Switching the highlight off and on again starts from where it stood.
    brick->setHighlighted(false);
    const float stood = brick->getSpinAngle();
    // 5 s pass while unhighlighted; on highlighting again the angle does not jump by that time.
    timer() += 5000;
    clock->graphicsTick();
    brick->setHighlighted(true);
    brick->draw();
    EXPECT_NEAR(brick->getSpinAngle(), stood, 0.01f);
}

TEST_F(BrickTest, ThePhysicalModelIsFittedIntoTheBrick)
{
    RCPtr<PhysCompBrick> brick = physical("FixDrive");
    brick->setAlpha(1.0f);
    brick->setSize(800.0f, 800.0f);
    brick->setScale(0.5f, 0.5f);
    ASSERT_NE(brick->getModel(), nullptr);
    gl.clear();
    brick->draw();
    // The model is 2 x 1 x 0.5: x limits the fit to 0.9 * 400 / 2.
    bool scaled = false;
    for (const std::string& line : gl.lines())
        scaled = scaled || line == "glScalef(180, 180, 180)";
    EXPECT_TRUE(scaled);
    // The draw records three rotations.
    EXPECT_EQ(gl.count("glRotatef"), 3);
}

} // namespace
} // namespace holotest
