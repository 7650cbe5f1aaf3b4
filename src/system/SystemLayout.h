#pragma once
// The layout natives: a layout script builds the menu console's component tree through
// them, one call after the other. Between calls they keep the layout cursor: the region and
// mode that receive the next widgets, the stacks that save them while a nested region is
// filled, and the translation added to every widget position.
//
// A layout script's faults (unbalanced pushes and pops, a mode chosen with no open root, a
// duplicate root) fail only that native: one error line, the cursor unchanged.

#include <cstdint>
#include <stack>
#include <string>

#include "consoleui/ScreenRegion.h"
#include "event/Event.h"
#include "util/math/Vector.h"

class ConsoleComponent;
class VirtualMachine;
class VmData;

namespace SystemLayout {

struct LayoutCursor {
    RCPtr<ScreenRegion> currentRegion; // null before the first root and after finalizeRoot
    RCPtr<RegionMode> currentMode;     // null at start and right after pushScreenRegion
    std::stack<RCPtr<ScreenRegion>> screenRegionStack;
    std::stack<RCPtr<RegionMode>> regionModeStack;
    math::Point currentTranslation{0.0f, 0.0f, 0.0f};
    std::stack<math::Point> translationStack;
    std::string currentRootName;
};

// The cursor shared by every layout script; it lives as long as the program.
LayoutCursor& cursor();
// Empties the cursor (tests; the game never resets it as a whole).
void resetCursor();

void internalCreateRoot(const std::string& rootName, bool mouseRoot);
// Fills the event from the EventBinding object's nine getters, called in the machine;
// answers the type of its source event name (0 for a name the table does not have).
int32_t bindEvent(VirtualMachine& machine, const VmData& binding, event::Event& event);

void sys_createRoot(VirtualMachine& machine);
void sys_createNonMouseRoot(VirtualMachine& machine);
void sys_finalizeRoot(VirtualMachine& machine);
void sys_setRootActiveState(VirtualMachine& machine);
void sys_setRegionMode(VirtualMachine& machine);
void sys_pushScreenRegion(VirtualMachine& machine);
void sys_popScreenRegion(VirtualMachine& machine);
void sys_pushTranslation(VirtualMachine& machine);
void sys_popTranslation(VirtualMachine& machine);
void sys_loadIdentityTranslation(VirtualMachine& machine);
void sys_translate(VirtualMachine& machine);
void sys_prepareForDisplay(VirtualMachine& machine);

// The step shared by the create natives: name, position (the cursor's translation plus
// (x, 0, z)), size, then into the current mode. Without a current mode, or when sizing
// fails, one error line of the native and the component is dropped; answers whether it
// was placed.
bool placeComponent(const char* native, const RCPtr<ConsoleComponent>& component, const std::string& name, float x,
                    float z, float sizeX, float sizeZ);

void sys_createTestRectangle(VirtualMachine& machine);
void sys_createDumbText(VirtualMachine& machine);
void sys_createLabel(VirtualMachine& machine);
void sys_createEditField(VirtualMachine& machine);
void sys_createRadioMenu(VirtualMachine& machine);
void sys_addRadioMenuItem(VirtualMachine& machine);
void sys_createButton(VirtualMachine& machine);
void sys_createVCScrollBar(VirtualMachine& machine);
void sys_createVCColor(VirtualMachine& machine);
void sys_createDropdown(VirtualMachine& machine);
void sys_createTextBox(VirtualMachine& machine);
void sys_createCommandConsole(VirtualMachine& machine);
void sys_createVCSlider(VirtualMachine& machine);
void sys_createVCAngle(VirtualMachine& machine);
void sys_createVCRange(VirtualMachine& machine);
void sys_createVCButton(VirtualMachine& machine);
void sys_createOrnamentation(VirtualMachine& machine);
void sys_addLineToOrnamentation(VirtualMachine& machine);
void sys_addRectToOrnamentation(VirtualMachine& machine);
void sys_createHolobox(VirtualMachine& machine);
void sys_createVehicleSlot(VirtualMachine& machine);
void sys_createWiringPanel(VirtualMachine& machine);
void sys_createVehiclePreview(VirtualMachine& machine);
void sys_createVehiclePIP(VirtualMachine& machine);
void sys_createComponentPIP(VirtualMachine& machine);
void sys_createWiringPIP(VirtualMachine& machine);
void sys_createScenarioPIP(VirtualMachine& machine);
void sys_createLoadingIndicator(VirtualMachine& machine);

void sys_bindPreEvent(VirtualMachine& machine);
void sys_bindPostEvent(VirtualMachine& machine);
void sys_bindModeEvent(VirtualMachine& machine);
void sys_bindWatchEvent(VirtualMachine& machine);
void sys_setDisabledState(VirtualMachine& machine);
void sys_setConsoleMode(VirtualMachine& machine);
void sys_setConsoleModeInactive(VirtualMachine& machine);
void sys_bindHelp(VirtualMachine& machine);

} // namespace SystemLayout
