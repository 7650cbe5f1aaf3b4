// The layout natives that create widgets in the layout cursor's current mode, fill radio
// menus and ornamentations.

#include <cstdlib>
#include <stdexcept>

#include "consoleox/ComponentHoloBoxes.h"
#include "consoleox/ComponentPIP.h"
#include "consoleox/LoadingIndicator.h"
#include "consoleox/ScenarioPIP.h"
#include "consoleox/VehicleHoloBox.h"
#include "consoleox/VehiclePIP.h"
#include "consoleox/VehiclePreview.h"
#include "consoleox/VehicleSlot.h"
#include "consoleox/WiringPIP.h"
#include "consoleox/WiringPanel.h"
#include "consoleui/AngleDial.h"
#include "consoleui/Button.h"
#include "consoleui/ColorPicker.h"
#include "consoleui/CommandConsole.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Decorations.h"
#include "consoleui/DropdownList.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/RadioMenu.h"
#include "consoleui/ScrollBar.h"
#include "consoleui/Slider.h"
#include "consoleui/StateButton.h"
#include "consoleui/TextBoxUI.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "graphics/TextureManager.h"
#include "system/SystemLayout.h"
#include "util/ErrorLog.h"
#include "util/GenericTrace.h"
#include "util/StringUtil.h"
#include "vm/StackOpsX.h"
#include "vm/VirtualMachine.h"

namespace SystemLayout {

namespace {

// The name, position and size every create native pops first.
struct Placement {
    std::string name;
    float x = 0.0f;
    float z = 0.0f;
    float sizeX = 0.0f;
    float sizeZ = 0.0f;
};

// Pop order: one discarded value, then name, x, z, width and height, each integer turned into a
// float. Natives with more arguments pop them after this.
Placement popPlacement(StackOpsX& ops)
{
    ops.popDiscard();
    Placement p;
    p.name = ops.popString();
    p.x = static_cast<float>(ops.popInt());
    p.z = static_cast<float>(ops.popInt());
    p.sizeX = static_cast<float>(ops.popInt());
    p.sizeZ = static_cast<float>(ops.popInt());
    return p;
}

// The limits, start and steps of the value controls.
struct FloatRange {
    // Popped as floats in the order they are declared.
    float minVal, maxVal, startVal, incVal, snapValue;
};

FloatRange popFloatRange(StackOpsX& ops)
{
    FloatRange r{};
    r.minVal = ops.popFloat();
    r.maxVal = ops.popFloat();
    r.startVal = ops.popFloat();
    r.incVal = ops.popFloat();
    r.snapValue = ops.popFloat();
    return r;
}

Color popColor(StackOpsX& ops)
{
    const int32_t r = ops.popInt();
    const int32_t g = ops.popInt();
    const int32_t b = ops.popInt();
    // Script colors are always opaque; only ornament rects and the loading indicator pop their own
    // alpha.
    return Color(r, g, b, 255);
}

// Builds and places a widget; a font size the widget cannot use (a bad size read from a
// script or data file) fails only this native.
template <class Build>
void create(const char* native, const Placement& p, Build build)
{
    // Only std::range_error is caught; a missing mode is reported inside placeComponent instead.
    try {
        RCPtr<ConsoleComponent> component = build();
        // placeComponent's answer is not used here; its own error line is the only trace of a
        // failure.
        placeComponent(native, component, p.name, p.x, p.z, p.sizeX, p.sizeZ);
    } catch (const std::range_error& e) {
        ErrorLog::error("SystemLayout::sys_%s(): %s\n", native, e.what());
    }
}

// The ornamentation of that name in the current mode, or null after the native's line.
Ornamentation* findOrnamentation(const char* native, const std::string& name)
{
    // Ornaments are looked up only in the current mode, not in the whole tree.
    if (!cursor().currentMode) {
        ErrorLog::error("SystemLayout::sys_%s(): !!currentMode\n", native);
        return nullptr;
    }
    // A component of that name that is not an Ornamentation also gives null.
    auto* orn = dynamic_cast<Ornamentation*>(cursor().currentMode->findComponentWithName(name));
    if (orn == nullptr)
        ErrorLog::error("SystemLayout::sys_%s(): orn\n", native);
    return orn;
}

// traceText("createEditField(", "box") gives "createEditField(box)".
std::string traceText(const char* prefix, const std::string& name) { return prefix + name + ")"; }

} // namespace

bool placeComponent(const char* native, const RCPtr<ConsoleComponent>& component, const std::string& name, float x,
                    float z, float sizeX, float sizeZ)
{
    LayoutCursor& c = cursor();
    // Without a mode the component is never added and is dropped when the caller's pointer goes
    // away.
    if (!c.currentMode) {
        ErrorLog::error("SystemLayout::sys_%s(): !!currentMode\n", native);
        return false;
    }
    component->setName(name);
    const math::Point& t = c.currentTranslation;
    // Position is translation plus offset: translation (100, 0, 50) with x 10 and z 20 places the
    // widget at (110, 0, 70), with axes along x and z.
    component->setPosition(CoordFrame(t.x + x, t.y, t.z + z, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    component->setSize(sizeX, sizeZ);
    c.currentMode->addComponent(component);
    return true;
}

void sys_createTestRectangle(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    create("createTestRectangle", p, [] { return RCPtr<ConsoleComponent>(new TestRectangle()); });
}

void sys_createDumbText(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    const std::string text = ops.popString();
    create("createDumbText", p, [&] { return RCPtr<ConsoleComponent>(new DumbText(text)); });
}

void sys_createLabel(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    const std::string text = ops.popString();
    const int32_t alignment = ops.popInt();
    const Color color = popColor(ops);
    create("createLabel", p, [&] { return RCPtr<ConsoleComponent>(new Label(text, alignment, color)); });
}

void sys_createEditField(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    const int32_t width = ops.popInt();
    const std::string text = ops.popString();
    const bool editable = ops.popBool();
    const bool drawBorder = ops.popBool();
    // The trace object lives until the native returns, so it spans both building and placing.
    GenericStringTrace trace(traceText("createEditField(", p.name));
    create("createEditField", p, [&] {
        // The size goes to the constructor and is set again by placeComponent.
        RCPtr<ConsoleComponent> field(new EditField(p.sizeX, p.sizeZ, width, text, editable));
        field->setDrawBorder(drawBorder);
        return field;
    });
}

void sys_createRadioMenu(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    const int32_t width = ops.popInt();
    const int32_t height = ops.popInt();
    GenericStringTrace trace(traceText("createRadioMenu(", p.name));
    create("createRadioMenu", p,
           [&] { return RCPtr<ConsoleComponent>(new RadioMenu(p.sizeX, p.sizeZ, width, height)); });
}

void sys_addRadioMenuItem(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    const std::string key = ops.popString();
    const std::string item = ops.popString();
    // No lookup: the menu of that name adds the item when it handles the event.
    event::EventQueue::processEvent(event::Event(event::DoAddItem, "", name, 0, 0, 0, 0, 0.0f, key + "=" + item));
}

void sys_createButton(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    const std::string text = ops.popString();
    const int32_t alignment = ops.popInt();
    const Color normal = popColor(ops);
    create("createButton", p, [&] {
        // Only the first color comes from the script; the other two are fixed.
        return RCPtr<ConsoleComponent>(
            new Button(text, alignment, normal, Color(255, 240, 40, 255), Color(192, 128, 0, 255)));
    });
}

void sys_createVCScrollBar(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // The vertical flag sits between name and x on the stack, so popPlacement cannot be used.
    Placement p;
    p.name = ops.popString();
    const bool vertical = ops.popBool();
    p.x = static_cast<float>(ops.popInt());
    p.z = static_cast<float>(ops.popInt());
    p.sizeX = static_cast<float>(ops.popInt());
    p.sizeZ = static_cast<float>(ops.popInt());
    create("createVCScrollBar", p, [&] { return RCPtr<ConsoleComponent>(new vcScrollBar(vertical)); });
}

void sys_createDropdown(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    const float btnWidth = static_cast<float>(ops.popInt());
    const float btnHeight = static_cast<float>(ops.popInt());
    const int32_t width = ops.popInt();
    const int32_t height = ops.popInt();
    GenericStringTrace trace(traceText("createDropdown(", p.name));
    // Kept outside the lambda so that close can run after placing. It is set once the list is
    // built, even when placement then fails.
    RCPtr<DropdownList> made;
    create("createDropdown", p, [&] {
        made = RCPtr<DropdownList>(new DropdownList(p.sizeX, p.sizeZ, btnWidth, btnHeight, width, height));
        return RCPtr<ConsoleComponent>(made.get());
    });
    // Placing sized the box to the open list; closed, the list keeps only its top row, so
    // that it neither covers nor takes the clicks of the widgets below it.
    if (made)
        made->close();
}

void sys_createTextBox(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    const int32_t width = ops.popInt();
    const int32_t height = ops.popInt();
    const std::string text = ops.popString();
    // Popped as integers: any nonzero value is true.
    const bool editable = ops.popInt() != 0;
    const bool wordwrap = ops.popInt() != 0;
    GenericStringTrace trace(traceText("createTextBox(", p.name));
    create("createTextBox", p, [&] {
        return RCPtr<ConsoleComponent>(new TextBoxUI(p.sizeX, p.sizeZ, width, height, text, editable, wordwrap));
    });
}

void sys_createCommandConsole(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    // The placement is copied so it can be changed below without touching the popped values.
    Placement p = popPlacement(ops);
    const float btnWidth = static_cast<float>(ops.popInt());
    const float btnHeight = static_cast<float>(ops.popInt());
    const int32_t width = ops.popInt();
    const int32_t height = ops.popInt();
    // The full box size is saved before p is changed, because the console itself is built with the
    // whole box.
    const float boxX = p.sizeX;
    const float boxZ = p.sizeZ;
    // The command row sits at the bottom of the given box; its results open above it.
    p.z += boxZ - btnHeight;
    p.sizeZ = btnHeight;
    create("createCommandConsole", p, [&] {
        return RCPtr<ConsoleComponent>(new CommandConsole(boxX, boxZ, btnWidth, btnHeight, width, height));
    });
}

void sys_createVCSlider(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    const FloatRange r = popFloatRange(ops);
    create("createVCSlider", p, [&] {
        return RCPtr<ConsoleComponent>(new vcSlider(r.minVal, r.maxVal, r.startVal, r.incVal, r.snapValue));
    });
}

void sys_createVCAngle(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    const bool wraps = ops.popBool();
    const FloatRange r = popFloatRange(ops);
    create("createVCAngle", p, [&] {
        return RCPtr<ConsoleComponent>(new vcAngle(wraps, r.minVal, r.maxVal, r.startVal, r.incVal, r.snapValue));
    });
}

void sys_createVCRange(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    const FloatRange r = popFloatRange(ops);
    // Reported, and the range is built all the same.
    if (!(r.minVal >= 0 && r.minVal <= 360 && r.maxVal >= 0 && r.maxVal <= 360 && r.maxVal > r.minVal))
        ErrorLog::error("SystemLayout::sys_createVCRange(): minVal >= 0 && minVal <= 360 && maxVal >= 0 && "
                        "maxVal <= 360 && maxVal > minVal\n");
    create("createVCRange", p, [&] {
        return RCPtr<ConsoleComponent>(new vcRange(r.minVal, r.maxVal, r.startVal, r.incVal, r.snapValue));
    });
}

void sys_createVCButton(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    const bool wraps = ops.popBool();
    const int32_t minVal = ops.popInt();
    const int32_t maxVal = ops.popInt();
    const int32_t startVal = ops.popInt();
    const int32_t incVal = ops.popInt();
    const std::string textureNames = ops.popString();
    const Color tint = popColor(ops);
    std::vector<std::string> names;
    // Names are split on commas; the count must match the number of states.
    tokenize(textureNames, ",", names);
    // One texture per state; in 64 bits so no script range overflows. A wrong count fails
    // only this native.
    if (static_cast<int64_t>(names.size()) != static_cast<int64_t>(maxVal) - minVal + 1) {
        ErrorLog::error("Sorry, one of your vcButtons has either too many or too few textures specified.\n");
        return;
    }
    create("createVCButton", p, [&] {
        RCPtr<vcButton> button(new vcButton(wraps, minVal, maxVal, startVal, incVal));
        button->setColor(tint);
        for (std::size_t i = 0; i < names.size(); ++i)
            button->setStateTexture(minVal + static_cast<int>(i), names[i]);
        return RCPtr<ConsoleComponent>(button.get());
    });
}

void sys_createVCColor(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    const int32_t n = ops.popInt();
    const Color frame = popColor(ops);
    create("createVCColor", p, [&] {
        RCPtr<vcColor> picker(new vcColor(n));
        picker->setColor(frame);
        return RCPtr<ConsoleComponent>(picker.get());
    });
}

void sys_createOrnamentation(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    create("createOrnamentation", p, [] { return RCPtr<ConsoleComponent>(new Ornamentation()); });
}

void sys_addLineToOrnamentation(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    // The four corners come as integers; the width and color follow.
    const float x0 = static_cast<float>(ops.popInt());
    const float z0 = static_cast<float>(ops.popInt());
    const float x1 = static_cast<float>(ops.popInt());
    const float z1 = static_cast<float>(ops.popInt());
    const float width = ops.popFloat();
    const Color color = popColor(ops);
    // Ornament coordinates are the ornament's own: no translation.
    if (Ornamentation* orn = findOrnamentation("addLineToOrnamentation", name))
        orn->addLine(x0, z0, x1, z1, width, color);
}

void sys_addRectToOrnamentation(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    const float x0 = static_cast<float>(ops.popInt());
    const float z0 = static_cast<float>(ops.popInt());
    const float x1 = static_cast<float>(ops.popInt());
    const float z1 = static_cast<float>(ops.popInt());
    const int32_t r = ops.popInt();
    const int32_t g = ops.popInt();
    const int32_t b = ops.popInt();
    const int32_t a = ops.popInt();
    const std::string textureName = ops.popString();
    const float scaleX = ops.popFloat();
    const float scaleZ = ops.popFloat();
    Ornamentation* orn = findOrnamentation("addRectToOrnamentation", name);
    if (orn == nullptr)
        return;
    graphics::Texture* texture = nullptr;
    // An empty name means the rect is drawn with a null texture and nothing is loaded.
    if (!textureName.empty())
        texture = TextureManager::getTexture(TextureManager::loadTexture(textureName));
    orn->addRect(x0, z0, x1, z1, Color(r, g, b, a), texture, scaleX, scaleZ);
}

} // namespace SystemLayout

// The game screens' own widgets: vehicle slots, holo boxes, the wiring panel, the vehicle
// preview, the picture-in-picture views and the loading indicator.

namespace SystemLayout {

void sys_createHolobox(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    // 2 makes a physical box, 3 a logical one; 1 or any other value makes a vehicle box, the
    // others logged first.
    const int32_t mode = ops.popInt();
    RCPtr<HoloBox> box;
    if (mode == 2) {
        box = RCPtr<HoloBox>(new PhysicalHoloBox);
    } else if (mode == 3) {
        box = RCPtr<HoloBox>(new LogicalHoloBox);
    } else {
        if (mode != 1)
            ErrorLog::error("SystemLayout::sys_createHolobox(): Invalid holobox mode %d, must be 1, 2 or 3.\n", mode);
        box = RCPtr<HoloBox>(new VehicleHoloBox);
    }
    // Populating runs only for a box that was placed, so a dropped box is never filled.
    if (placeComponent("createHolobox", box, p.name, p.x, p.z, p.sizeX, p.sizeZ))
        box->populate("");
}

void sys_createVehicleSlot(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    const float x = static_cast<float>(ops.popInt());
    const float z = static_cast<float>(ops.popInt());
    std::vector<std::string> pieces;
    // "Car_Slot_1_3" splits into four pieces and gives team 1, slot 3. atoi turns a piece without
    // leading digits into 0.
    if (tokenize(name, "_", pieces) != 4) {
        ErrorLog::error("SystemLayout::sys_createVehicleSlot(): Vehicle slot '%s' must be of form "
                        "\"<type>_Slot_<team>_<slot>\".  Slot couldn't be created.\n",
                        name.c_str());
        return;
    }
    const int team = std::atoi(pieces[2].c_str());
    const int slot = std::atoi(pieces[3].c_str());
    // The slot is shifted 270 left of the script's x and always gets the fixed size 900 by 340.
    placeComponent("createVehicleSlot", RCPtr<ConsoleComponent>(new VehicleSlot(team, slot)), name, x - 270.0f, z,
                   900.0f, 340.0f);
}

namespace {

// The widgets made from the plain placement alone (name, x, z, width, height).
template <class Widget>
void createPlaced(VirtualMachine& machine, const char* native)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    // No try block here, unlike create.
    placeComponent(native, RCPtr<ConsoleComponent>(new Widget()), p.name, p.x, p.z, p.sizeX, p.sizeZ);
}

} // namespace

void sys_createWiringPanel(VirtualMachine& machine) { createPlaced<WiringPanel>(machine, "createWiringPanel"); }

void sys_createVehiclePreview(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    const float x = static_cast<float>(ops.popInt());
    const float z = static_cast<float>(ops.popInt());
    const int32_t scaling = ops.popInt();
    // The preview is given size -1 by -1 instead of a script size.
    placeComponent("createVehiclePreview", RCPtr<ConsoleComponent>(new VehiclePreview(static_cast<float>(scaling))),
                   name, x, z, -1.0f, -1.0f);
}

void sys_createVehiclePIP(VirtualMachine& machine) { createPlaced<VehiclePIP>(machine, "createVehiclePIP"); }

void sys_createComponentPIP(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    Placement p;
    p.name = ops.popString();
    const std::string panel = ops.popString();
    p.x = static_cast<float>(ops.popInt());
    p.z = static_cast<float>(ops.popInt());
    p.sizeX = static_cast<float>(ops.popInt());
    p.sizeZ = static_cast<float>(ops.popInt());
    // The view shows the wiring panel's component: without the panel there is nothing to show.
    if (dynamic_cast<WiringPanel*>(ComponentTree::getInstance().componentWithName(panel)) == nullptr) {
        ErrorLog::error("SystemLayout::sys_createComponentPIP(): Couldn't find wiring panel %s\n", panel.c_str());
        return;
    }
    placeComponent("createComponentPIP", RCPtr<ConsoleComponent>(new ComponentPIP(panel)), p.name, p.x, p.z, p.sizeX,
                   p.sizeZ);
}

void sys_createWiringPIP(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    const std::string preview = ops.popString();
    const int32_t x = ops.popInt();
    const int32_t z = ops.popInt();
    const int32_t sizeX = ops.popInt();
    const int32_t sizeZ = ops.popInt();
    const float scaling = ops.popFloat();
    // Integer halves, truncated toward zero, in 64 bits so no script value overflows.
    const auto centre = [](int32_t at, int32_t size) {
        // x 100 with width 51 gives 125. The widget is placed at its centre, unlike the other
        // widgets, which are placed at the given x and z.
        return static_cast<float>(static_cast<int64_t>(at) + size / 2);
    };
    placeComponent("createWiringPIP", RCPtr<ConsoleComponent>(new WiringPIP(preview, scaling)), name, centre(x, sizeX),
                   centre(z, sizeZ), static_cast<float>(sizeX), static_cast<float>(sizeZ));
}

void sys_createScenarioPIP(VirtualMachine& machine) { createPlaced<ScenarioPIP>(machine, "createScenarioPIP"); }

void sys_createLoadingIndicator(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const Placement p = popPlacement(ops);
    Color colors[3];
    // Three colors follow the placement, each popped as r, g, b and a.
    for (Color& color : colors) {
        const int32_t r = ops.popInt();
        const int32_t g = ops.popInt();
        const int32_t b = ops.popInt();
        const int32_t a = ops.popInt();
        color = Color(r, g, b, a);
    }
    placeComponent("createLoadingIndicator", RCPtr<ConsoleComponent>(new LoadingIndicator(colors[0], colors[1], colors[2])),
                   p.name, p.x, p.z, p.sizeX, p.sizeZ);
}

} // namespace SystemLayout
