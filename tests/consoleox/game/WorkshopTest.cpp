// The vehicle workshop end to end, driven by raw mouse and key events through the real
// component tree, input translator, drag helper and queue on a fake clock, with the
// recording GL table: after "login Ann" the HoverL chassis brick is dragged from the
// vehicle holo box onto slot M_Slot_1_1, an engine brick onto the chassis' placement grid
// (turned by a right click), the design is saved on entering the vehicle screen, the
// placed engine is dragged off the chassis, and the vehicle is renamed and described.
//
// The engine is a class of this test compiled by qelc, its model written with the COB
// writer: a footprint of 3 x 1 cells, so a quarter turn changes where it fits. The HoverL
// is the game's own chassis (two attach grids: the deck and the nose).

#include "KeptFolders.h"
#include "GameScreens.h"

#include "LogCapture.h"
#include "consoleox/ComponentHoloBoxes.h"
#include "consoleox/PhysCompBrick.h"
#include "consoleox/VehiclePreview.h"
#include "consoleox/VehicleScreenManager.h"
#include "consoleox/preview/PreviewTestSupport.h"
#include "consoleui/Console2D.h"
#include "consoleui/DragHelper.h"
#include "consoleui/DropdownList.h"
#include "consoleui/EditField.h"
#include "consoleui/InputEventTranslator.h"
#include "consoleui/Label.h"
#include "consoleui/TextBoxUI.h"
#include "platforms/RecordingGL.h"
#include "util/console/SlowableClock.h"
#include "wiring/WiringState.h"

namespace gamescreens {

namespace {

constexpr int32_t DL = event::MouseDownLeft, UL = event::MouseUpLeft, DR = event::MouseDownRight,
                  UR = event::MouseUpRight, MV = event::MouseMove;
// DirectInput scan codes; typed characters travel in the string payload.
constexpr int32_t kLetter = 30, kEnter = 28, kBackspace = 14, kEnd = 207;

const char* const kEngineClass = "Components/Physical/TestEngine.vmf";
const char* const kEngineBrick = "Brick: Components/Physical/TestEngine.vmf";
const char* const kHoverLBrick = "Brick: Vehicles/HoverL.vmf";

// The preview: its origin (the chassis' origin) in console units, and the size argument
// that gives 2000 console units per model unit (a cell of 0.05 is 10 pixels).
constexpr float kPreviewX = 6000.0f, kPreviewZ = 3000.0f, kPreviewSize = 500.0f;

// The engine, once per process: a body and an attach patch of 0.15 x 0.05 (3 x 1 cells),
// and its class.
void writeEngine()
{
    static bool written = false;
    if (written)
        return;
    written = true;
    CobWriter::Mat plain;
    plain.texture.clear();
    CobWriter model;
    model.mesh(1, 0, "Body", previewtest::quadAt(-0.075f, -0.025f, 0.15f, 0.05f, 0.05f));
    model.material(2, 1, 0, plain);
    model.mesh(3, 0, "AP", previewtest::quadAt(-0.075f, -0.025f, 0.15f, 0.05f, 0.0f));
    model.material(4, 3, 0, plain);
    model.end();
    const std::string dir = worldtest::programDirectory();
    assettest::writeFile(dir + "/models/test_engine.cob", std::string(model.bytes().begin(), model.bytes().end()), 100);
    scenariotest::writeText(dir + "/Components/Physical/TestEngine.qel", R"(class TestEngine extends PhysicalComponent
  public sub init(s as PhysicalComponentSystemObject)
    system = s
  end sub

  public function getDescription() as string
    getDescription = "Test engine, three cells long."
  end function

  public function getModelName() as string
    getModelName = "models/test_engine.cob"
  end function

  public function getGroup() as string
    getGroup = "Drive"
  end function

  public function getPointCost() as integer
    getPointCost = 10
  end function

  public function getWeight() as integer
    getWeight = 50
  end function
end class
)");
    std::string output;
    ASSERT_TRUE(scenariotest::qelc({"Components/Physical/TestEngine.qel"}, output)) << output;
    testsupport::keepFolder(worldtest::programDirectory()); // each test starts from what was written
}

uint32_t& fakeMilliseconds()
{
    static uint32_t ms = 1000;
    return ms;
}

class WorkshopTest : public GameScreensTest {
protected:
    void SetUp() override
    {
        fakeMilliseconds() = 1000;
        EventQueue::setClock(&mClock);
        mDisplay.setSize(800, 600);
        setConsoleDisplay(&mDisplay);
        GameScreensTest::SetUp();
        ErrorLog::setFilter("ew");
    }
    void TearDown() override
    {
        GameScreensTest::TearDown();
        setConsoleDisplay(nullptr);
        EventQueue::setClock(nullptr);
    }

    // The vehicle and component screens' widgets beside the fixture's slot screen, the
    // preview and an engine brick, and places for the widgets the mouse reaches.
    void extendLayout() override
    {
        writeEngine();
        RCPtr<RegionMode> m = ComponentTree::getInstance().getCurrentRoot()->setModeNamed("M");
        auto add = [&](ConsoleComponent* widget, const std::string& name, float x, float z, float w, float h) {
            RCPtr<ConsoleComponent> c(widget);
            c->setName(name);
            c->setPosition(CoordFrame(x, 0.0f, z, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
            c->setSize(w, h);
            m->addComponent(c);
        };
        add(new EditField(2000, 200, 30, "", false), "VehicleName", 300, 2000, 2000, 200);
        add(new TextBoxUI(2000, 800, 30, 4, "", false, true), "VehicleDescription", 300, 2400, 2000, 800);
        for (const char* name : {"DeleteVehicle", "ClearSlot", "DeleteComponent"})
            add(new Button(name, Button::CenterX, Color(13), Color(13), Color(13)), name, 0, 0, 100, 100);
        for (const char* name :
             {"ComponentVehicleNameLabel", "WiringVehicleNameLabel", "CSSNameDescPointsAndWeightLabel"})
            add(new Label("", Label::CenterX, Color(13)), name, 0, 0, 100, 100);
        for (const char* name : {"vehicleHBPickRow", "physHBPickRow"})
            add(new DropdownList(1000, 200, 200, 200, 20, 5), name, 0, 0, 1000, 200);
        add(new PhysicalHoloBox, "physHB", 0, 0, 100, 100);
        add(new EditField(2000, 200, 30, "", false), "PhysCompName", 0, 0, 100, 100);
        add(new TextBoxUI(2000, 800, 30, 4, "", false, true), "PhysCompDescription", 0, 0, 100, 100);
        add(new PhysCompBrick(kEngineClass), kEngineBrick, 3000, 2000, 500, 500);
        // The preview's size stays unset: it answers for its chassis and grid cells only.
        auto* preview = new VehiclePreview(kPreviewSize);
        add(preview, "VehiclePreview", kPreviewX, kPreviewZ, -1, -1);
        mPreview = preview;

        ConsoleComponent* box = ComponentTree::getInstance().componentWithName("vehicleHB");
        ConsoleComponent* slot = ComponentTree::getInstance().componentWithName("M_Slot_1_1");
        ASSERT_TRUE(box != nullptr && slot != nullptr);
        // One row of nine 300-unit cells.
        box->setPosition(CoordFrame(300, 0.0f, 4500, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        box->setSize(2700, 300);
        slot->setPosition(CoordFrame(3000, 0.0f, 4500, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        slot->setSize(900, 340);
    }

    // Raw window events, dispatched with everything they cause; answers the events the
    // recorder saw.
    std::vector<event::Event> mouse(int32_t type, std::pair<int32_t, int32_t> pixel)
    {
        recorder.seen.clear();
        EventQueue::post(event::Event(type, {}, {}, pixel.first, pixel.second));
        drain();
        return recorder.seen;
    }
    void key(int32_t code, const std::string& character = {}, int32_t mod = 0)
    {
        EventQueue::post(event::Event(event::KeyPress, {}, {}, 0, 0, mod, code, 0.0f, character));
        drain();
    }
    // Types the text; a line break is Enter.
    void type(const std::string& text)
    {
        for (char c : text)
            if (c == '\n')
                key(kEnter);
            else
                key(kLetter, std::string(1, c));
    }
    // The first pixel (on a 5-pixel raster) whose component is the named one.
    std::pair<int32_t, int32_t> pixelOver(const std::string& name)
    {
        for (int32_t y = 0; y < 600; y += 5)
            for (int32_t x = 0; x < 800; x += 5) {
                float cx = static_cast<float>(x);
                float cy = static_cast<float>(y);
                pixelToConsole(cx, cy);
                if (componentNameUnderPoint(cx, cy) == name)
                    return {x, y};
            }
        ADD_FAILURE() << "no pixel shows " << name;
        return {0, 0};
    }
    // The window pixel of a point of the chassis' grid plane (x forward, y left).
    static std::pair<int32_t, int32_t> gridPixel(float gx, float gy)
    {
        float x = kPreviewX - gy * 4.0f * kPreviewSize;
        float z = kPreviewZ - gx * 4.0f * kPreviewSize;
        consoleToPixel(x, z);
        return {static_cast<int32_t>(x), static_cast<int32_t>(z)};
    }
    static std::pair<int32_t, int32_t> beside(std::pair<int32_t, int32_t> p) { return {p.first + 15, p.second + 15}; }
    // Presses at one pixel, moves away and on to the other, and releases there; answers the
    // events the release caused.
    std::vector<event::Event> dragAndDrop(std::pair<int32_t, int32_t> from, std::pair<int32_t, int32_t> to)
    {
        mouse(DL, from);
        mouse(MV, beside(from));
        mouse(MV, to);
        return mouse(UL, to);
    }
    // "Type sender s" for the events of the given types, in order.
    static std::vector<std::string> described(const std::vector<event::Event>& seen, const std::vector<int32_t>& types)
    {
        std::vector<std::string> out;
        for (const event::Event& e : seen)
            for (int32_t t : types)
                if (e.type == t)
                    out.push_back(std::string(event::eventName(e.type)) + " " + e.sender + " " + e.s);
        return out;
    }
    // The yellow inner marks the grid draws for a footprint that is being placed.
    int yellowMarks()
    {
        mGL.clear();
        mPreview->getGrid().drawSelf();
        int marks = 0;
        for (const VisibleGrid::Square& s : mPreview->getGrid().getLastSquares())
            marks += s.color.getRed() == 255 && s.color.getGreen() == 255 && s.color.getBlue() == 0 ? 1 : 0;
        return marks;
    }
    WiringState& design() { return MatchMaker::getInstance()->getSlots().at(0).getWiringState(); }

    // Login, the scenario of one user slot, and the slot screen shown.
    void openSlotScreen()
    {
        login("Ann");
        pick("BattleRadioMenu", "Scenarios/s_TestingGround.vmf");
        ASSERT_EQ(MatchMaker::getInstance()->getSlots().size(), 1u);
        EventQueue::post(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "M"));
        drain();
    }

    SlowableClock mClock{[] { return fakeMilliseconds(); }, ClockSettings{}};
    SizedDisplay mDisplay;
    RecordingGL mGL;
    VehiclePreview* mPreview = nullptr;
};

TEST_F(WorkshopTest, AVehicleIsBuiltPlacedSavedRenamedAndDescribedByMouseAndKeys)
{
    LogCapture log;
    openSlotScreen();
    VehicleScreenManager& screen = *VehicleScreenManager::getInstance();
    auto* nameField = find<EditField>("VehicleName");
    auto* description = find<TextBoxUI>("VehicleDescription");

    // 1. The HoverL brick dragged onto the slot: a new design of Ann's, hers to edit.
    dragAndDrop(pixelOver(kHoverLBrick), pixelOver("M_Slot_1_1.slot"));
    EXPECT_EQ(MatchMaker::getInstance()->getCurrentVehicleName(), "Ann_HoverL");
    EXPECT_EQ(nameField->getText(), "Ann_HoverL");
    EXPECT_TRUE(screen.isEditingEnabled());
    EXPECT_TRUE(nameField->isEditable());
    EXPECT_EQ(design().getGridList().getNumGrids(), 2);

    // 2. The engine brick dragged onto the deck: its footprint shows while it fits.
    const auto deck = gridPixel(-0.1f, 0.0f);
    mouse(DL, pixelOver(kEngineBrick));
    mouse(MV, beside(pixelOver(kEngineBrick)));
    mouse(MV, deck);
    EXPECT_EQ(yellowMarks(), 3);
    EXPECT_TRUE(DragHelper::getInstance().hasDropTarget());
    // Along the deck's side it fits facing ahead, three cells long; a right click turns it
    // across, over the edge, where the grid no longer accepts it.
    const auto edge = gridPixel(-0.1f, 0.17f);
    mouse(MV, edge);
    EXPECT_TRUE(DragHelper::getInstance().hasDropTarget());
    mouse(DR, edge);
    mouse(UR, edge);
    mouse(MV, {edge.first + 1, edge.second}); // the next move asks about the turned footprint
    EXPECT_FALSE(DragHelper::getInstance().hasDropTarget());
    // Dropped inside the deck, off the cell raster: it lands on the cells' centre.
    const auto inside = gridPixel(-0.11f, -0.04f);
    mouse(MV, inside);
    EXPECT_TRUE(DragHelper::getInstance().hasDropTarget());
    const std::vector<event::Event> dropped = mouse(UL, inside);
    EXPECT_EQ(described(dropped, {event::PhysicalComponentAdded, event::GoManagerChangeNotify}),
              (std::vector<std::string>{"PhysicalComponentAdded VisibleGrid TestEngine1 TestEngine",
                                        "GoManagerChangeNotify VisibleGrid "}));
    ASSERT_EQ(design().getNumPhysicalProxies(), 1);
    const PhysicalProxy& engine = *design().getPhysicalProxy(0);
    EXPECT_EQ(engine.getFacing(), 'w');
    EXPECT_FLOAT_EQ(engine.getX(), -0.125f);
    EXPECT_FLOAT_EQ(engine.getY(), -0.025f);
    EXPECT_EQ(yellowMarks(), 0);

    // 3. Entering the vehicle screen saves the design: the snapped place and the facing.
    EventQueue::post(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "VehicleMode"));
    drain();
    const std::string state = fileText("Vehicles/Ann/Ann_HoverL.wst");
    EXPECT_NE(state.find("name => \"TestEngine1\""), std::string::npos) << state;
    EXPECT_NE(state.find("facing => \"w\""), std::string::npos) << state;
    EXPECT_NE(state.find("position => (x => \"-0.125\", y => \"-0.025\")"), std::string::npos) << state;
    EXPECT_NE(state.find("group => \"Battle\""), std::string::npos) << "the scenario's category";

    // 4. The placed engine dragged off the chassis stays removed; the placement help shows.
    const std::vector<event::Event> released = dragAndDrop(inside, {790, 590});
    EXPECT_EQ(design().getNumPhysicalProxies(), 0);
    EXPECT_EQ(described(released, {event::HelpSelection}),
              std::vector<std::string>{"HelpSelection Error GridPlacement"});

    // 5. Renamed in the name field: "chassis" is taken, so a unique variant shows.
    mouse(DL, pixelOver("VehicleName"));
    mouse(UL, pixelOver("VehicleName"));
    key(kEnd);
    for (int n = 0; n < 12; ++n)
        key(kBackspace);
    recorder.seen.clear();
    type("chassis");
    key(kEnter);
    const std::string renamed = nameField->getText();
    EXPECT_NE(renamed, "chassis");
    EXPECT_EQ(renamed.rfind("chassis", 0), 0u) << renamed;
    EXPECT_EQ(MatchMaker::getInstance()->getCurrentVehicleName(), renamed);
    EXPECT_EQ(described(recorder.seen, {event::VehicleRenamedUI, event::UserVehicleRenamed}),
              (std::vector<std::string>{"VehicleRenamedUI  ",
                                        "UserVehicleRenamed  Vehicles/Ann/Ann_HoverL.vmf," + renamed}));

    // A description of two lines is stored on one, and comes back when the slot is chosen.
    mouse(DL, pixelOver("VehicleDescription"));
    mouse(UL, pixelOver("VehicleDescription"));
    key(kEnd, {}, event::ModCtrl);
    for (int n = 0; n < 80; ++n)
        key(kBackspace);
    type("line one\nhe said \"hi\"");
    mouse(DL, {790, 590}); // elsewhere: the field loses the focus
    mouse(UL, {790, 590});
    EXPECT_EQ(MatchMaker::getInstance()->getCurrentVehicleDescription(), "line one|he said 'hi'");
    mouse(DL, pixelOver(kHoverLBrick));
    mouse(UL, pixelOver(kHoverLBrick));
    EXPECT_EQ(description->getText().find("he said"), std::string::npos);
    mouse(DL, pixelOver("M_Slot_1_1.slot"));
    mouse(UL, pixelOver("M_Slot_1_1.slot"));
    EXPECT_EQ(description->getText().rfind("line one\nhe said 'hi'", 0), 0u) << description->getText();

    // No step failed quietly on the way.
    for (const char* failed : {"VisibleGrid::", "MatchMaker::", "PhysCompBrick::", "VehicleScreenManager::",
                               "WiringState::", "Assert"})
        EXPECT_EQ(log.text().find(failed), std::string::npos) << failed << "\n" << log.text();
}

} // namespace

} // namespace gamescreens
