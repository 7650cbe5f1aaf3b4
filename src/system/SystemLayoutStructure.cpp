// The layout natives that open roots, choose modes, descend into nested regions and move
// the translation: the layout cursor.

#include "consoleui/ComponentTree.h"
#include "system/NativeSupport.h"
#include "system/SystemLayout.h"
#include "util/ErrorLog.h"
#include "vm/StackOpsX.h"
#include "vm/VirtualMachine.h"

using natives::SysReturnValue;

namespace SystemLayout {

namespace {

// The one cursor for every layout script; other files reach it only through cursor().
LayoutCursor sCursor;

void createRoot(VirtualMachine& machine, bool mouseRoot)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // The name is stored before the root is made, so even a duplicate name becomes
    // currentRootName.
    sCursor.currentRootName = ops.popString();
    internalCreateRoot(sCursor.currentRootName, mouseRoot);
}

// Logs with the calling native's name, so each failure line names the native that was called.
bool requireRegion(const char* native)
{
    if (sCursor.currentRegion)
        return true;
    ErrorLog::error("SystemLayout::sys_%s(): !!currentRegion\n", native);
    return false;
}

} // namespace

LayoutCursor& cursor() { return sCursor; }

// Assigns a fresh LayoutCursor: null region and mode, empty stacks, zero translation and an empty
// root name.
void resetCursor() { sCursor = LayoutCursor(); }

void internalCreateRoot(const std::string& rootName, bool mouseRoot)
{
    ComponentTree& tree = ComponentTree::getInstance();
    // A duplicate name is logged and addRoot is not called for it.
    if (tree.hasRoot(rootName))
        ErrorLog::error("SystemLayout::internalCreateRoot(): Root with name %s already exists!\n", rootName.c_str());
    else if (!tree.addRoot(rootName, mouseRoot))
        ErrorLog::error("SystemLayout::internalCreateRoot(%s): success\n", rootName.c_str());
    // After a duplicate name this is the root that was current before.
    if (RCPtr<ScreenRegion> root = tree.getCurrentRoot())
        sCursor.currentRegion = root;
    // Every root start moves the translation back to the origin, but the three stacks keep
    // whatever they held.
    sCursor.currentTranslation = math::Point(0.0f, 0.0f, 0.0f);
}

void sys_createRoot(VirtualMachine& machine) { createRoot(machine, true); }
void sys_createNonMouseRoot(VirtualMachine& machine) { createRoot(machine, false); }

void sys_finalizeRoot(VirtualMachine& machine)
{
    // Only the region is cleared; currentMode, the stacks and the translation keep their values.
    StackOpsX(machine.getStackOps()).popDiscard();
    ComponentTree::getInstance().setAlpha(1.0f);
    sCursor.currentRegion = RCPtr<ScreenRegion>();
}

void sys_setRootActiveState(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    const bool active = ops.popBool();
    // The result is computed before the SysReturnValue is built, so the script gets it at
    // construction.
    const bool changed = ComponentTree::getInstance().setRootActive(name, active);
    SysReturnValue<bool> result(ops, changed);
    if (!changed)
        ErrorLog::error("SystemLayout::sys_setRootActiveState(): Couldn't find root with name %s.\n", name.c_str());
}

void sys_setRegionMode(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    if (!requireRegion("setRegionMode"))
        return;
    // The mode is read back from the region rather than looked up by name, so currentMode is
    // whatever mode the region made current.
    sCursor.currentRegion->setModeNamed(name);
    sCursor.currentMode = sCursor.currentRegion->getCurrentMode();
}

void sys_pushScreenRegion(VirtualMachine& machine)
{
    StackOpsX(machine.getStackOps()).popDiscard();
    if (!requireRegion("pushScreenRegion"))
        return;
    // A region with no chosen mode has no sub-region to descend into.
    if (!sCursor.currentMode) {
        ErrorLog::error("SystemLayout::sys_pushScreenRegion(): !!currentMode\n");
        return;
    }
    // Region and mode are always pushed together, so both stacks keep the same depth.
    sCursor.screenRegionStack.push(sCursor.currentRegion);
    sCursor.regionModeStack.push(sCursor.currentMode);
    // The new region comes from the current mode, and currentMode is cleared. The script must call
    // setRegionMode in the sub-region before it adds widgets.
    sCursor.currentRegion = sCursor.currentMode->getOrCreateSubRegion();
    sCursor.currentMode = RCPtr<RegionMode>();
}

void sys_popScreenRegion(VirtualMachine& machine)
{
    StackOpsX(machine.getStackOps()).popDiscard();
    // After finalizeRoot the region is null, so a pop fails here even if the stacks still hold
    // entries.
    if (!requireRegion("popScreenRegion"))
        return;
    if (sCursor.screenRegionStack.empty()) {
        ErrorLog::error("SystemLayout::sys_popScreenRegion(): screenRegionStack.size() > 0\n");
        return;
    }
    if (sCursor.regionModeStack.empty()) {
        ErrorLog::error("SystemLayout::sys_popScreenRegion(): regionModeStack.size() > 0\n");
        return;
    }
    sCursor.currentRegion = sCursor.screenRegionStack.top();
    sCursor.screenRegionStack.pop();
    sCursor.currentMode = sCursor.regionModeStack.top();
    sCursor.regionModeStack.pop();
}

void sys_pushTranslation(VirtualMachine& machine)
{
    StackOpsX(machine.getStackOps()).popDiscard();
    // Pushing saves a copy and leaves the current translation as it is, so later translate calls
    // add on top of it.
    sCursor.translationStack.push(sCursor.currentTranslation);
}

void sys_popTranslation(VirtualMachine& machine)
{
    StackOpsX(machine.getStackOps()).popDiscard();
    if (sCursor.translationStack.empty()) {
        ErrorLog::error("SystemLayout::sys_popTranslation(): !translationStack.empty()\n");
        return;
    }
    sCursor.currentTranslation = sCursor.translationStack.top();
    sCursor.translationStack.pop();
}

void sys_loadIdentityTranslation(VirtualMachine& machine)
{
    StackOpsX(machine.getStackOps()).popDiscard();
    sCursor.currentTranslation = math::Point(0.0f, 0.0f, 0.0f);
}

void sys_translate(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t x = ops.popInt();
    const int32_t z = ops.popInt();
    // Only x and z change; y keeps its value. From the origin, translate(10, 5) twice gives (20,
    // 0, 10).
    sCursor.currentTranslation.x += static_cast<float>(x);
    sCursor.currentTranslation.z += static_cast<float>(z);
}

void sys_prepareForDisplay(VirtualMachine& machine)
{
    StackOpsX(machine.getStackOps()).popDiscard();
    ComponentTree::getInstance().prepareForDisplay();
}

} // namespace SystemLayout
