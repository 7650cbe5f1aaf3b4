// The widget natives called on a test machine's stack, as a layout's calls reach them:
// every create native's class, name, position and size, the current-mode check, radio menu
// items, ornament lines and rectangles, and the trace frames naming the widget in building.

#include <optional>
#include <sstream>

#include "LayoutFixture.h"
#include "consoleox/ComponentHoloBoxes.h"
#include "consoleox/VehicleHoloBox.h"
#include "consoleox/VehiclePreview.h"
#include "consoleox/WiringPanel.h"
#include "consoleox/LoadingIndicator.h"
#include "consoleox/ScenarioPIP.h"
#include "consoleox/VehiclePIP.h"
#include "consoleui/AngleDial.h"
#include "consoleui/Button.h"
#include "consoleui/ColorPicker.h"
#include "consoleui/CommandConsole.h"
#include "consoleui/Decorations.h"
#include "consoleui/DropdownList.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/RadioMenu.h"
#include "consoleui/ScrollBar.h"
#include "consoleui/Slider.h"
#include "consoleui/StateButton.h"
#include "consoleui/TextBoxUI.h"
#include "consoleox/VehicleSlot.h"
#include "system/ScreenWidgetStandIn.h"
#include "util/GenericTrace.h"
#include "vm/StackOps.h"

using namespace layouttest;

namespace {

// One argument for a native. kind picks which field the call helper pushes, and a Bool keeps its
// value in i.
struct Arg {
    enum Kind { Int, Float, Bool, Str } kind;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;
};
// These helpers give short literals for argument lists, e.g. I(5) for an integer and S("Go") for a
// string.
Arg I(int32_t v) { return {Arg::Int, v, 0.0f, {}}; }
Arg F(float v) { return {Arg::Float, 0, v, {}}; }
Arg B(bool v) { return {Arg::Bool, v ? 1 : 0, 0.0f, {}}; }
Arg S(const std::string& v) { return {Arg::Str, 0, 0.0f, v}; }

class WidgetNativesTest : public LayoutTest {
protected:
    void SetUp() override
    {
        // The machine is created after the base SetUp has reset the console state.
        LayoutTest::SetUp();
        vm.emplace();
        machine = dynamic_cast<VirtualMachine*>(VmMachine::lookup(vm->getID()));
        ASSERT_NE(machine, nullptr);
    }
    // The machine goes back to the idle pool before the fixture empties it.
    void TearDown() override
    {
        vm.reset();
        LayoutTest::TearDown();
    }
    // Pushes the arguments, last first, and a stand-in `this` on top; calls the native.
    void call(SystemFunction::Handler native, const std::vector<Arg>& args)
    {
        StackOps& s = machine->getStackOps();
        // The depth is taken before pushing, so the check after the call compares against the
        // stack as it was.
        const std::size_t depth = s.size();
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            switch (it->kind) {
            case Arg::Int: s.pushInt(it->i); break;
            case Arg::Float: s.pushFloat(it->f); break;
            case Arg::Bool: s.pushBool(it->i != 0); break;
            case Arg::Str: s.pushString(it->s); break;
            }
        }
        // The 0 is pushed last, so it is on top and is the first value the native pops; the
        // arguments follow in declaration order.
        s.pushInt(0);
        native(*machine);
        // No result: everything popped.
        EXPECT_EQ(s.size(), depth);
    }
    // A root "Console" in mode "Main", translated by (100, 0, 200).
    RegionMode& openMode()
    {
        // Creating the root makes it the cursor's current region, but the mode has to be set on
        // the cursor by hand because the natives read currentMode from it.
        SystemLayout::internalCreateRoot("Console", true);
        SystemLayout::LayoutCursor& c = SystemLayout::cursor();
        c.currentRegion->setModeNamed("Main");
        c.currentMode = c.currentRegion->getCurrentMode();
        // With this translation every create native places a widget at (x+100, 0, z+200); for
        // example, place 10, 20 ends up at 110, 0, 220.
        c.currentTranslation = math::Point(100.0f, 0.0f, 200.0f);
        return *c.currentMode;
    }
    static std::vector<float> placement(const ConsoleComponent& c)
    {
        // Returns x, y, z, width and height, so one expectation checks a whole placement.
        const math::Point& p = c.getPosition().position;
        return {p.x, p.y, p.z, c.getWidth(), c.getHeight()};
    }

    std::optional<TempVm> vm;
    VirtualMachine* machine = nullptr;
};

} // namespace

TEST_F(WidgetNativesTest, CreateNativesBuildNameAndPlaceTheirWidgets)
{
    struct Case {
        const char* label;
        SystemFunction::Handler native;
        std::vector<Arg> args;
        std::function<bool(ConsoleComponent&)> check;
    };
    // These are the name, x, z, width and height that every create native here takes first.
    auto place = [](const char* name, int x, int z, int w, int h) {
        return std::vector<Arg>{S(name), I(x), I(z), I(w), I(h)};
    };
    // Appends the arguments specific to a native after the shared placement ones.
    auto with = [](std::vector<Arg> a, std::vector<Arg> more) {
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    const Case cases[] = {
        {"TestRect", SystemLayout::sys_createTestRectangle, place("TestRect", 10, 20, 300, 400),
         [](ConsoleComponent& c) { return dynamic_cast<TestRectangle*>(&c) != nullptr; }},
        {"Dumb", SystemLayout::sys_createDumbText, with(place("Dumb", 10, 20, 300, 400), {S("hello")}),
         [](ConsoleComponent& c) {
             auto* t = dynamic_cast<DumbText*>(&c);
             return t != nullptr && t->getText() == "hello";
         }},
        {"Lbl", SystemLayout::sys_createLabel,
         with(place("Lbl", 10, 20, 3000, 400), {S("Speed"), I(2), I(1), I(2), I(300)}),
         [](ConsoleComponent& c) {
             // The three integers after the first extra one form the colour; 300 & 255 gives the
             // blue byte 44.
             auto* l = dynamic_cast<Label*>(&c);
             // Colour bytes keep their low 8 bits.
             return l != nullptr && l->getText() == "Speed" && l->getColor() == Color(1, 2, 44);
         }},
        {"Edit", SystemLayout::sys_createEditField,
         with(place("Edit", 10, 20, 3000, 400), {I(12), S("abc"), B(true), B(false)}),
         [](ConsoleComponent& c) { return dynamic_cast<EditField*>(&c) != nullptr && !c.getDrawBorder(); }},
        {"Radio", SystemLayout::sys_createRadioMenu, with(place("Radio", 10, 20, 3000, 2000), {I(20), I(5)}),
         [](ConsoleComponent& c) { return dynamic_cast<RadioMenu*>(&c) != nullptr; }},
        {"Go", SystemLayout::sys_createButton,
         with(place("Go", 10, 20, 1000, 400), {S("Go"), I(5), I(10), I(20), I(30)}),
         [](ConsoleComponent& c) {
             auto* b = dynamic_cast<::Button*>(&c);
             return b != nullptr && b->getText() == "Go";
         }},
        {"Colors", SystemLayout::sys_createVCColor,
         with(place("Colors", 10, 20, 4000, 1000), {I(4), I(255), I(0), I(0)}),
         [](ConsoleComponent& c) {
             auto* v = dynamic_cast<vcColor*>(&c);
             // Four colours give a maximum of 3, one less than the count.
             return v != nullptr && v->getMax() == 3.0f;
         }},
        {"Orn", SystemLayout::sys_createOrnamentation, place("Orn", 10, 20, 300, 400),
         [](ConsoleComponent& c) { return dynamic_cast<Ornamentation*>(&c) != nullptr; }},
        {"Drop", SystemLayout::sys_createDropdown,
         with(place("Drop", 10, 20, 3000, 2000), {I(200), I(150), I(20), I(5)}),
         [](ConsoleComponent& c) { return dynamic_cast<DropdownList*>(&c) != nullptr; }},
        // Booleans popped as integers: 5 is true.
        {"Box", SystemLayout::sys_createTextBox,
         with(place("Box", 10, 20, 3000, 2000), {I(20), I(5), S("abc"), I(5), I(0)}),
         [](ConsoleComponent& c) {
             auto* t = dynamic_cast<TextBoxUI*>(&c);
             return t != nullptr && t->isEditable() && t->getHorizontalBar() != nullptr;
         }},
        {"Slide", SystemLayout::sys_createVCSlider,
         with(place("Slide", 10, 20, 3000, 400), {F(-5), F(5), F(1), F(2), F(0.5f)}),
         [](ConsoleComponent& c) {
             auto* v = dynamic_cast<vcSlider*>(&c);
             // The extra floats are, in order, minimum, maximum, value, big step and small step.
             return v != nullptr && v->getMin() == -5 && v->getMax() == 5 && v->getValue() == 1 &&
                    v->getBigStep() == 2 && v->getSmallStep() == 0.5f;
         }},
        {"Angle", SystemLayout::sys_createVCAngle,
         with(place("Angle", 10, 20, 1000, 1000), {B(true), F(0), F(360), F(90), F(10), F(1)}),
         [](ConsoleComponent& c) {
             auto* v = dynamic_cast<vcAngle*>(&c);
             return v != nullptr && v->getWrap() && v->getMax() == 360 && v->getValue() == 90;
         }},
        {"Range", SystemLayout::sys_createVCRange,
         with(place("Range", 10, 20, 1000, 1000), {F(0), F(360), F(90), F(10), F(1)}),
         [](ConsoleComponent& c) {
             auto* v = dynamic_cast<vcRange*>(&c);
             return v != nullptr && v->getMin() == 0 && v->getMax() == 360;
         }},
        {"State", SystemLayout::sys_createVCButton,
         with(place("State", 10, 20, 400, 400),
              {B(true), I(0), I(2), I(1), I(1), S("a.tga,b.tga,c.tga"), I(10), I(20), I(30)}),
         [](ConsoleComponent& c) {
             auto* v = dynamic_cast<vcButton*>(&c);
             return v != nullptr && v->getValue() == 1 && v->stateTexture(0) != nullptr &&
                    v->stateTexture(2) != nullptr;
         }},
    };
    RegionMode& mode = openMode();
    for (const Case& k : cases) {
        call(k.native, k.args);
        ConsoleComponent* made = mode.findComponentWithName(k.label);
        ASSERT_NE(made, nullptr) << k.label;
        EXPECT_EQ(made->getName(), k.label);
        EXPECT_TRUE(k.check(*made)) << k.label;
        // args[3] and args[4] are the width and height given by place.
        const float w = static_cast<float>(k.args[3].i);
        // A closed drop-down keeps only its top row: its button's height.
        const float h = static_cast<float>(k.label == std::string("Drop") ? k.args[6].i : k.args[4].i);
        // Every case was placed at 10, 20, so every widget sits at (110, 0, 220).
        EXPECT_EQ(placement(*made), (std::vector<float>{110, 0, 220, w, h})) << k.label;
    }
    // The scroll bar pops its orientation second.
    call(SystemLayout::sys_createVCScrollBar, {S("Bar"), B(true), I(-10), I(0), I(100), I(1000)});
    auto* bar = dynamic_cast<vcScrollBar*>(mode.findComponentWithName("Bar"));
    ASSERT_NE(bar, nullptr);
    // -10 + 100 = 90 and 0 + 200 = 200, while the width and height come from the last two
    // arguments.
    EXPECT_EQ(placement(*bar), (std::vector<float>{90, 0, 200, 100, 1000}));
    // Each of the fourteen cases made one widget, plus the scroll bar, for fifteen in all.
    EXPECT_EQ(mode.getComponents().size(), std::size(cases) + 1);
}

TEST_F(WidgetNativesTest, CommandConsoleTakesTheBottomRowOfItsBox)
{
    RegionMode& mode = openMode();
    call(SystemLayout::sys_createCommandConsole,
         {S("Cmd"), I(0), I(1000), I(3000), I(400), I(50), I(50), I(40), I(10)});
    auto* console = dynamic_cast<CommandConsole*>(mode.findComponentWithName("Cmd"));
    ASSERT_NE(console, nullptr);
    // The box's top is at 1000 + 200 = 1200 and it is 400 tall, so its bottom is 1600. The
    // console's height is 50, and 1600 - 50 puts it at 1550.
    EXPECT_EQ(placement(*console), (std::vector<float>{100, 0, 1550, 3000, 50}));
}

TEST_F(WidgetNativesTest, StateButtonNeedsOneTexturePerState)
{
    RegionMode& mode = openMode();
    LogCapture log;
    const std::pair<const char*, const char*> cases[] = {
        {"Three", "a.tga,b.tga,c.tga"}, {"EmptyPiece", "a.tga,,b.tga,c.tga"}, {"Two", "a.tga,b.tga"}};
    // The state range is 0 to 2, so three textures are needed. The empty piece in
    // "a.tga,,b.tga,c.tga" is not counted, which leaves three.
    for (const auto& [name, textures] : cases)
        call(SystemLayout::sys_createVCButton,
             {S(name), I(0), I(0), I(400), I(400), B(true), I(0), I(2), I(0), I(1), S(textures), I(1), I(2), I(3)});
    for (const char* made : {"Three", "EmptyPiece"}) {
        auto* button = dynamic_cast<vcButton*>(mode.findComponentWithName(made));
        ASSERT_NE(button, nullptr) << made;
        for (int state = 0; state <= 2; ++state)
            EXPECT_NE(button->stateTexture(state), nullptr) << made << " " << state;
    }
    // A wrong count is logged and creates nothing.
    EXPECT_EQ(mode.findComponentWithName("Two"), nullptr);
    EXPECT_TRUE(log.contains("Sorry, one of your vcButtons has either too many or too few textures specified."));
    // Only Three and EmptyPiece were created.
    EXPECT_EQ(mode.getComponents().size(), 2u);
}

TEST_F(WidgetNativesTest, RangeOutsideAFullTurnIsReportedAndBuilt)
{
    RegionMode& mode = openMode();
    const char* check = "SystemLayout::sys_createVCRange(): minVal >= 0 && minVal <= 360 && maxVal >= 0 && "
                        "maxVal <= 360 && maxVal > minVal";
    {
        LogCapture log;
        // The range 0 to 360 meets every part of the check, so nothing is logged.
        call(SystemLayout::sys_createVCRange, {S("Full"), I(0), I(0), I(100), I(100), F(0), F(360), F(0), F(1), F(1)});
        EXPECT_FALSE(log.contains(check));
    }
    LogCapture log;
    // Equal bounds of 10 and 10 fail maxVal > minVal. The failure is logged, but the native still
    // builds the widget.
    call(SystemLayout::sys_createVCRange, {S("Flat"), I(0), I(0), I(100), I(100), F(10), F(10), F(10), F(1), F(1)});
    EXPECT_TRUE(log.contains(check));
    EXPECT_NE(dynamic_cast<vcRange*>(mode.findComponentWithName("Flat")), nullptr);
}

TEST_F(WidgetNativesTest, WithoutACurrentModeTheWidgetIsDroppedWithALine)
{
    // The root is created without setting the cursor's mode, so currentMode stays empty.
    SystemLayout::internalCreateRoot("Console", true);
    LogCapture log;
    call(SystemLayout::sys_createLabel, {S("L"), I(0), I(0), I(100), I(100), S("x"), I(0), I(0), I(0), I(0)});
    call(SystemLayout::sys_addLineToOrnamentation,
         {S("Orn"), I(0), I(0), I(1), I(1), F(2.0f), I(0), I(0), I(0)});
    // The ornament native checks the mode before looking up its name, so it logs the same line.
    EXPECT_TRUE(log.contains("SystemLayout::sys_createLabel(): !!currentMode"));
    EXPECT_TRUE(log.contains("SystemLayout::sys_addLineToOrnamentation(): !!currentMode"));
}

TEST_F(WidgetNativesTest, OrnamentPointsAreUntranslated)
{
    RegionMode& mode = openMode();
    call(SystemLayout::sys_createOrnamentation, {S("Orn"), I(0), I(0), I(5000), I(5000)});
    call(SystemLayout::sys_createLabel, {S("NotOrn"), I(0), I(0), I(1000), I(500), S("x"), I(0), I(0), I(0), I(0)});
    // The lowercase "orn" still reaches Orn, and the points 1, 2, 3, 4 stay as given despite the
    // (100, 200) translation.
    call(SystemLayout::sys_addLineToOrnamentation,
         {S("orn"), I(1), I(2), I(3), I(4), F(25.5f), I(10), I(20), I(30)});
    call(SystemLayout::sys_addRectToOrnamentation, {S("Orn"), I(5), I(6), I(7), I(8), I(1), I(2), I(3), I(4),
                                                      S("textures/plate.tga"), F(0.5f), F(2.0f)});
    call(SystemLayout::sys_addRectToOrnamentation,
         {S("Orn"), I(0), I(0), I(1), I(1), I(1), I(2), I(3), I(4), S(""), F(0.0f), F(0.0f)});
    auto* orn = dynamic_cast<Ornamentation*>(mode.findComponentWithName("Orn"));
    ASSERT_NE(orn, nullptr);
    ASSERT_EQ(orn->getLines().size(), 1u);
    const Ornamentation::Line& line = orn->getLines()[0];
    EXPECT_EQ((std::vector<float>{line.x0, line.z0, line.x1, line.z1, line.halfWidth}),
              (std::vector<float>{1, 2, 3, 4, 25.5f}));
    EXPECT_EQ(line.color, Color(10, 20, 30, 255));
    ASSERT_EQ(orn->getRects().size(), 2u);
    const Ornamentation::Rect& rect = orn->getRects()[0];
    EXPECT_EQ((std::vector<float>{rect.x0, rect.z0, rect.x1, rect.z1, rect.scaleX, rect.scaleZ}),
              (std::vector<float>{5, 6, 7, 8, 0.5f, 2.0f}));
    EXPECT_EQ(rect.color, Color(1, 2, 3, 4));
    EXPECT_NE(rect.texture, nullptr);
    EXPECT_EQ(orn->getRects()[1].texture, nullptr);

    // A name that is no ornamentation of the mode: a line, nothing added.
    LogCapture log;
    // NotOrn exists but is a label, and Missing does not exist; each is logged and nothing is
    // added.
    call(SystemLayout::sys_addLineToOrnamentation,
         {S("NotOrn"), I(1), I(2), I(3), I(4), F(1.0f), I(0), I(0), I(0)});
    call(SystemLayout::sys_addRectToOrnamentation,
         {S("Missing"), I(0), I(0), I(1), I(1), I(1), I(2), I(3), I(4), S(""), F(0.0f), F(0.0f)});
    EXPECT_TRUE(log.contains("SystemLayout::sys_addLineToOrnamentation(): orn"));
    EXPECT_TRUE(log.contains("SystemLayout::sys_addRectToOrnamentation(): orn"));
    EXPECT_EQ(orn->getLines().size(), 1u);
}

TEST_F(WidgetNativesTest, RadioMenuItemsAreDispatchedAtOnceToTheNewestRoot)
{
    RegionMode& mode = openMode();
    // The root is made active before the menu exists, so the item event dispatched by
    // addRadioMenuItem reaches it.
    ComponentTree::getInstance().setRootActive("Console", true);
    call(SystemLayout::sys_createRadioMenu, {S("Radio"), I(0), I(0), I(3000), I(2000), I(20), I(5)});
    // The item is applied during the call, so the menu holds it as soon as the native returns.
    call(SystemLayout::sys_addRadioMenuItem, {S("Radio"), S("k=1"), S(" first")});
    auto* menu = dynamic_cast<RadioMenu*>(mode.findComponentWithName("Radio"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->size(), 1);
    // The list splits at the first "=": the rest of the key joins the text.
    EXPECT_EQ(menu->getItemKey(0), "k");
    EXPECT_EQ(menu->getItemText(0), "1= first");
    // A name no component has leaves the event unhandled.
    call(SystemLayout::sys_addRadioMenuItem, {S("Nobody"), S("a"), S("b")});
    EXPECT_EQ(menu->size(), 1);
}

TEST_F(WidgetNativesTest, ATraceDumpInsideTheConstructorNamesTheWidget)
{
    openMode();
    LogCapture log;
    // Twenty rows of eighty columns do not fit a tiny box: the font fitting dumps the trace.
    call(SystemLayout::sys_createTextBox, {S("name"), I(0), I(0), I(100), I(100), I(80), I(20), S(""), I(0), I(1)});
    EXPECT_TRUE(log.contains("can't put 80x20 chars"));
    // The frame naming the native and the widget is on the trace while the constructor runs.
    EXPECT_TRUE(log.containsLine("createTextBox(name)"));
    LogCapture after;
    ErrorLog::dumpTraceBack();
    // After the native returns, a fresh dump no longer shows that frame.
    EXPECT_FALSE(after.contains("createTextBox(name)"));
}

TEST_F(WidgetNativesTest, AStringTraceFrameNamesTheWidgetWhileItLives)
{
    std::ostringstream before;
    printTraceBack(before);
    {
        // The frame is pushed when constructed and popped when destroyed, at the end of this
        // block.
        GenericStringTrace frame("createTextBox(name)");
        std::ostringstream during;
        printTraceBack(during);
        // While the frame lives, the dump is its line followed by the earlier trace.
        EXPECT_EQ(during.str(), "createTextBox(name)\n" + before.str());
    }
    std::ostringstream after;
    printTraceBack(after);
    EXPECT_EQ(after.str(), before.str());
}

TEST_F(WidgetNativesTest, ScreenWidgetsArePlacedByTheirOwnRules)
{
    RegionMode& mode = openMode();
    auto made = [&](const char* name) { return dynamic_cast<ScreenWidgetStandIn*>(mode.findComponentWithName(name)); };
    LogCapture log;

    // Team and slot from the last two of four pieces; an empty piece is no piece.
    call(SystemLayout::sys_createVehicleSlot, {S("A_Slot__2_3"), I(1000), I(-500)});
    auto* slot = dynamic_cast<VehicleSlot*>(mode.findComponentWithName("A_Slot__2_3"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->getContainedSlot().getTeam(), 2);
    EXPECT_EQ(slot->getContainedSlot().getSlot(), 3);
    // The slot takes no size arguments: it is always 900×340. It sits at 1000 + 100 - 270 = 830
    // and -500 + 200 = -300.
    EXPECT_EQ(placement(*slot), (std::vector<float>{830, 0, -300, 900, 340}));
    // "A_Slot_2" has only three pieces, so the native logs and creates nothing.
    call(SystemLayout::sys_createVehicleSlot, {S("A_Slot_2"), I(0), I(0)});
    EXPECT_EQ(mode.findComponentWithName("A_Slot_2"), nullptr);
    EXPECT_TRUE(log.contains("SystemLayout::sys_createVehicleSlot(): Vehicle slot 'A_Slot_2' must be of form "
                             "\"<type>_Slot_<team>_<slot>\".  Slot couldn't be created."));

    // Integer halves truncated toward zero.
    call(SystemLayout::sys_createWiringPIP, {S("Pip1"), S("Preview"), I(10), I(0), I(101), I(40), F(1.5f)});
    call(SystemLayout::sys_createWiringPIP, {S("Pip2"), S("Preview"), I(10), I(0), I(-3), I(-3), F(1.5f)});
    // The PIP is shifted by half its size. For Pip1, x is 110 + 101/2 = 160 and z is 200 + 40/2 =
    // 220. For Pip2, -3/2 is -1, giving 109 and 199.
    EXPECT_EQ(placement(*made("Pip1")), (std::vector<float>{160, 0, 220, 101, 40}));
    EXPECT_EQ(placement(*made("Pip2")), (std::vector<float>{109, 0, 199, -3, -3}));
    // The float argument 1.5 is kept as the text "1.5" after the preview's name.
    EXPECT_EQ(made("Pip1")->getArguments(), (std::vector<std::string>{"Preview", "1.5"}));

    // A bad holo box mode is reported and still builds a vehicle holo box; each box is
    // filled, which announces its content.
    const std::pair<int32_t, char> boxes[] = {{1, 'V'}, {2, 'P'}, {3, 'L'}, {0, 'V'}, {4, 'V'}};
    // Modes 1, 2 and 3 choose vehicle, physical and logical boxes; 0 and 4 fall back to a vehicle
    // box.
    for (const auto& [hbMode, kind] : boxes) {
        const std::string name = "Box" + std::to_string(hbMode);
        call(SystemLayout::sys_createHolobox, {S(name), I(0), I(0), I(10), I(10), I(hbMode)});
        ConsoleComponent* box = mode.findComponentWithName(name);
        ASSERT_NE(box, nullptr) << name;
        const char built = dynamic_cast<VehicleHoloBox*>(box)    ? 'V'
                          : dynamic_cast<PhysicalHoloBox*>(box) ? 'P'
                          : dynamic_cast<LogicalHoloBox*>(box)  ? 'L'
                                                                : '?';
        EXPECT_EQ(built, kind) << name;
        bool announced = false;
        for (const event::Event& e : drain())
            announced = announced || (e.type == event::ContentChange && e.sender == name);
        EXPECT_TRUE(announced) << name;
    }
    EXPECT_TRUE(log.contains("SystemLayout::sys_createHolobox(): Invalid holobox mode 0, must be 1, 2 or 3."));

    // The preview's scaling sets its grid's scale: 4 console units per unit of scaling.
    call(SystemLayout::sys_createVehiclePreview, {S("Preview"), I(5), I(6), I(3)});
    auto* preview = dynamic_cast<VehiclePreview*>(mode.findComponentWithName("Preview"));
    ASSERT_NE(preview, nullptr);
    // The preview takes only a position and a scaling of 3, and its size stays -1×-1. Its grid
    // scale is 3 × 4 = 12.
    EXPECT_EQ(placement(*preview), (std::vector<float>{105, 0, 206, -1, -1}));
    EXPECT_EQ(preview->getGrid().getScale(), 12.0f);

    // A component view needs its wiring panel.
    call(SystemLayout::sys_createComponentPIP, {S("CompPip"), S("Panel"), I(0), I(0), I(10), I(10)});
    // No wiring panel exists yet, so the PIP is not created.
    EXPECT_EQ(made("CompPip"), nullptr);
    EXPECT_TRUE(log.contains("SystemLayout::sys_createComponentPIP(): Couldn't find wiring panel Panel"));
    call(SystemLayout::sys_createWiringPanel, {S("Panel"), I(0), I(0), I(10), I(10)});
    EXPECT_NE(dynamic_cast<WiringPanel*>(mode.findComponentWithName("Panel")), nullptr);
    // The lowercase "panel" still finds the panel made above.
    call(SystemLayout::sys_createComponentPIP, {S("CompPip"), S("panel"), I(0), I(0), I(10), I(10)});
    ASSERT_NE(made("CompPip"), nullptr);

    call(SystemLayout::sys_createLoadingIndicator, {S("Loading"), I(0), I(0), I(10), I(10), I(1), I(2), I(3), I(4),
                                                     I(5), I(6), I(7), I(8), I(9), I(10), I(11), I(12)});
    auto* loading = dynamic_cast<LoadingIndicator*>(mode.findComponentWithName("Loading"));
    ASSERT_NE(loading, nullptr);
    // The twelve integers after the box are three RGBA colours, in the order background, frame and
    // spare.
    EXPECT_EQ(loading->getBackgroundColor(), Color(1, 2, 3, 4));
    EXPECT_EQ(loading->getFrameColor(), Color(5, 6, 7, 8));
    EXPECT_EQ(loading->getSpareColor(), Color(9, 10, 11, 12));
    call(SystemLayout::sys_createVehiclePIP, {S("VPip"), I(0), I(0), I(10), I(10)});
    call(SystemLayout::sys_createScenarioPIP, {S("SPip"), I(1), I(2), I(10), I(20)});
    EXPECT_NE(dynamic_cast<VehiclePIP*>(mode.findComponentWithName("VPip")), nullptr);
    auto* scenario = dynamic_cast<ScenarioPIP*>(mode.findComponentWithName("SPip"));
    ASSERT_NE(scenario, nullptr);
    // Unlike the wiring PIP, the scenario PIP is not shifted by half its size: 1 + 100 = 101 and 2
    // + 200 = 202.
    EXPECT_EQ(placement(*scenario), (std::vector<float>{101, 0, 202, 10, 20}));
}
