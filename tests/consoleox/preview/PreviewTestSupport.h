#pragma once
// Fixture of the vehicle preview tests: the real component tree, queue, drag helper and
// input translation on a fake clock (TreeTest), a preview named "VehiclePreview" in mode
// "Parts" of root "Main", a chassis model with two attach grids written as a model file,
// its design in a WiringState, and links that stand for the workshop: the carrier of the
// dragged component and a brick that starts physical drags the way component bricks do.
//
// Console space: the preview's position is (4000, 3000); its size argument 1000 gives 4000
// console units per model unit, so a 0.05 cell is 200 console units, 20 pixels of the
// 800 x 600 display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeptFolders.h"
#include "consoleui/TreeTestSupport.h"
#include "event/EventTypes.h"
#include "graphics/CobWriter.h"
#include "attachgrid/PhysicalProxy.h"
#include "consoleox/PlacementLinks.h"
#include "consoleox/VehiclePreview.h"
#include "platforms/Mouse.h"
#include "util/assets/asset_test_support.h"
#include "wiring/WiringState.h"
#include "world/StructureBank.h"

namespace previewtest {

// The mouse events the tests send, short.
inline constexpr int32_t DL = event::MouseDownLeft, UL = event::MouseUpLeft, DR = event::MouseDownRight,
                         UR = event::MouseUpRight, MV = event::MouseMove;

inline const char* const CHASSIS_MODEL = "previewtest/chassis.cob";
inline const char* const ENGINE_MODEL = "previewtest/engine.cob";
inline const char* const DRAG_TAG = "Event::DragComponentTile";

// A quad scaled to w x h with its lower corner at (x, y), at height z.
inline CobWriter::Mesh quadAt(float x, float y, float w, float h, float z)
{
    CobWriter::Mesh m = CobWriter::quad();
    m.matrix[0] = w;
    m.matrix[3] = x;
    m.matrix[5] = h;
    m.matrix[7] = y;
    m.matrix[11] = z;
    return m;
}

// The chassis: a body 0.8 long and 0.6 wide around the origin, a low grid of 6 x 4 cells
// around the origin (height 0.1) and a high one of 3 x 2 cells ahead of it (height 0.2).
// The engine: a small body.
inline void writeModels()
{
    static bool written = false;
    if (written)
        return;
    written = true;
    const std::string& program = consoletest::programDirectory();
    // Drawn models need a texture; the attach patches have none and are not drawn.
    CobWriter::Mat green;
    green.texture = "txbs_outline.tga";
    green.rgba[0] = 0.0f;
    green.rgba[1] = 0.8f;
    green.rgba[2] = 0.0f;
    CobWriter::Mat patch;
    patch.texture.clear();
    CobWriter chassis;
    chassis.mesh(1, 0, "Body", quadAt(-0.4f, -0.3f, 0.8f, 0.6f, 0.0f));
    chassis.material(2, 1, 0, green);
    chassis.mesh(3, 0, "AP", quadAt(-0.15f, -0.1f, 0.3f, 0.2f, 0.1f));
    chassis.material(5, 3, 0, patch);
    chassis.mesh(4, 0, "AP", quadAt(0.2f, -0.05f, 0.15f, 0.1f, 0.2f));
    chassis.material(6, 4, 0, patch);
    chassis.end();
    assettest::writeFile(program + "/" + CHASSIS_MODEL, std::string(chassis.bytes().begin(), chassis.bytes().end()),
                         100);
    CobWriter engine;
    engine.mesh(1, 0, "Body", quadAt(-0.05f, -0.025f, 0.1f, 0.05f, 0.0f));
    engine.material(2, 1, 0, green);
    engine.end();
    assettest::writeFile(program + "/" + ENGINE_MODEL, std::string(engine.bytes().begin(), engine.bytes().end()), 100);
    testsupport::keepFolder(consoletest::programDirectory()); // each test starts from what was written
}

// An engine as its brick's catalogue proxy: a footprint of 2 x 1 cells.
inline PhysicalProxy engineProxy()
{
    PhysicalProxy p;
    p.setClassName("Engine");
    p.setName("Engine1");
    p.setDescription("Pushes");
    p.setPointCost(10);
    p.setWeight(50);
    p.setModelName(ENGINE_MODEL);
    p.setAttachPointSet(AttachPointSet(0.1f, 0.05f, math::Point()));
    return p;
}

// The workshop's side: the current design, the carrier and the physical cursor.
class FakeLinks : public PlacementLinks {
public:
    CSSWiringState* currentState() override { return state; }
    bool isComponentDrag(const event::Event& e) override { return e.s == DRAG_TAG; }
    PhysicalProxy carriedProxy() override { return carried; }
    void clearCarrier() override
    {
        carried = PhysicalProxy();
        calls.push_back("clearCarrier");
    }
    void startPhysicalDrag(const PhysicalProxy& proxy, VisibleGrid& grid, ConsoleComponent& initiator) override
    {
        carried = proxy;
        // A drag from a brick carries a fresh copy.
        if (!componentNamesMatch(initiator.getName(), grid.getName()))
            carried.assignNewId();
        cursor = true;
        calls.push_back("startPhysicalDrag " + initiator.getName());
        event::Event drag(event::Nop);
        drag.s = DRAG_TAG;
        drag.sender = initiator.getName();
        DragHelper::getInstance().startValidDrag(initiator.getName(), drag);
    }
    void rotateDraggedFacing() override
    {
        const char next[] = {'n', 'w', 's', 'e'};
        for (int k = 0; k < 4; ++k)
            if (carried.getFacing() == next[k]) {
                carried.setFacing(next[(k + 1) % 4]);
                break;
            }
        calls.push_back("rotateDraggedFacing");
    }
    void clearPhysicalCursor() override
    {
        cursor = false;
        calls.push_back("clearPhysicalCursor");
    }

    CSSWiringState* state = nullptr;
    PhysicalProxy carried;
    bool cursor = false;
    std::vector<std::string> calls;
};

// A physical component brick as far as dragging goes: pulled out, it starts a physical
// drag of its proxy onto the preview's grid through the installed links; the drag's end
// releases the cursor.
class FakeBrick : public ConsoleComponent {
public:
    RCOBJECT_DELETE_SELF()
    explicit FakeBrick(VisibleGrid& grid) : mGrid(grid)
    {
        setName("PhysicalBrick.Engine");
        setPosition(CoordFrame(100.0f, 0.0f, 100.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        setSize(500.0f, 500.0f);
    }
    void drawSelf() override {}
    bool handleComponentEvent(const event::Event& e) override
    {
        if (!isNamed(e.target))
            return false;
        if (e.type == event::MouseDragLeftStart) {
            PlacementLinks::get().startPhysicalDrag(proxy, mGrid, *this);
            return true;
        }
        if (e.type == event::MouseDragLeftComplete || e.type == event::MouseDragLeftCancel)
            PlacementLinks::get().clearPhysicalCursor();
        return false;
    }

    PhysicalProxy proxy = engineProxy();

private:
    VisibleGrid& mGrid;
};

class PreviewTest : public treetest::TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        writeModels();
        PlacementLinks::set(&links);
        Mouse::getInstance()->setDisplay(&display);
        tree->addRoot("Main", true);
        RCPtr<ScreenRegion> root = tree->getCurrentRoot();
        mode = root->setModeNamed("Parts");
        preview = RCPtr<VehiclePreview>(new VehiclePreview(1000.0f));
        preview->setName("VehiclePreview");
        preview->setPosition(CoordFrame(4000.0f, 0.0f, 3000.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        preview->setSize(-1.0f, -1.0f);
        mode->addComponent(preview);
        brick = RCPtr<FakeBrick>(new FakeBrick(preview->getGrid()));
        mode->addComponent(brick);
        tree->setRootActive("Main", true);
        tree->setAlpha(1.0f);
        state = RCPtr<WiringState>(new WiringState);
        PhysicsData* physics = StructureBank::getInstance()->getPhysicsData(CHASSIS_MODEL);
        ASSERT_NE(physics, nullptr);
        state->setGridList(physics->getAPGridList());
        state->setChassisModelName(CHASSIS_MODEL);
        links.state = state.get();
        drain();
    }
    void TearDown() override
    {
        PlacementLinks::set(nullptr);
        Mouse::getInstance()->setDisplay(nullptr);
        TreeTest::TearDown();
    }

    // The window pixel of a grid point.
    static std::pair<int32_t, int32_t> pixelOf(float gx, float gy)
    {
        const float x = 4000.0f - gy * 4000.0f;
        const float z = 3000.0f - gx * 4000.0f;
        return {static_cast<int32_t>(x / 10.0f), static_cast<int32_t>(z / 10.0f)};
    }
    std::vector<std::string> mouseAt(int32_t type, float gx, float gy)
    {
        const auto [x, y] = pixelOf(gx, gy);
        return mouse(type, x, y);
    }
    // Pulls the brick out and moves over the grid point; answers what was dispatched.
    std::vector<std::string> dragBrickTo(float gx, float gy)
    {
        std::vector<std::string> all = mouse(event::MouseDownLeft, 20, 20);
        for (const std::string& s : mouse(event::MouseMove, 40, 40))
            all.push_back(s);
        for (const std::string& s : mouseAt(event::MouseMove, gx, gy))
            all.push_back(s);
        return all;
    }
    // Events whose description starts with the prefix.
    static std::vector<std::string> only(const std::vector<std::string>& seen, const std::string& prefix)
    {
        std::vector<std::string> kept;
        for (const std::string& s : seen)
            if (s.rfind(prefix, 0) == 0)
                kept.push_back(s);
        return kept;
    }

    FakeLinks links;
    RCPtr<RegionMode> mode;
    RCPtr<VehiclePreview> preview;
    RCPtr<FakeBrick> brick;
    RCPtr<WiringState> state;
};

} // namespace previewtest
