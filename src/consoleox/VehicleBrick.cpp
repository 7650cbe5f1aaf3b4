/*
 * Provides the holo box tiles for vehicle and chassis class files. Each constructor wraps the file
 * in a VM proxy, names the brick as the brick prefix plus the path, and reads the class name,
 * description, chassis model and category from the script. isLegal asks the scenario manager to
 * authorise the chassis class and every component the script lists. drawSelf loads the chassis
 * texture on the first draw, then draws the highlight and the tile. A click or drag start selects
 * the brick with a MajorChange event. A drag also passes the path to DragHelper and installs a
 * cursor functor that draws a copy of the brick under the mouse.
 */
#include "consoleox/VehicleBrick.h"

#include <vector>

#include "consoleox/Loading.h"
#include "consoleox/ScenarioScreenManager.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/DragHelper.h"
#include "consoleui/GuiDrawer.h"
#include "event/EventTypes.h"
#include "graphics/TextureManager.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "vm/ChassisVM.h"
#include "vm/Qelfunc.h"
#include "vm/VMProxy.h"
#include "vm/VehicleVM.h"

namespace {
// Alpha 0 to 1 becomes 0 to 255, so 0.5 gives 127.
Color whiteWithAlpha(float alpha) { return Color(255, 255, 255, static_cast<int>(alpha * 255.0f)); }
} // namespace

bool getVehicleCategory(const std::string& path, std::string& category)
{
    std::vector<std::string> parts;
    splitPath(path, parts);
    std::vector<std::string> dirs;
    // The second part from splitPath is split at '/' or '\'. For {"Vehicles","Hover"}, the
    // category is "Hover".
    tokenize(parts.size() > 1 ? parts[1] : std::string(), "/\\", dirs);
    category.clear();
    if (dirs.empty() || compareNoCase(dirs[0], "Vehicles") != 0) {
        ErrorLog::error("getVehicleCategory(%s): Identifier(\"Vehicles\") == dirs[0]\n", path.c_str());
        return true;
    }
    if (dirs.size() > 1)
        category = dirs[1];
    return true;
}

bool getFileBaseName(const std::string& path, std::string& name)
{
    std::vector<std::string> parts;
    splitPath(path, parts);
    // If splitPath yields fewer than three parts, the name is empty.
    name = parts.size() > 2 ? parts[2] : std::string();
    return true;
}

VehicleBrick::VehicleBrick(const std::string& path)
    : VehicleBrick(RCPtr<VMProxy>(new VMProxyFor<VehicleVM>(path, "VehicleSystemObject")))
{
    drawFrameIfLoading();
}

VehicleBrick::VehicleBrick(const RCPtr<VMProxy>& proxy) : HoloBoxBrick(proxy)
{
    // The drag cursor later looks the brick up under this same prefix-plus-path name.
    setName(brickPrefix() + mPath);
    initFromScript();
}

ChassisBrick::ChassisBrick(const std::string& path)
    : VehicleBrick(RCPtr<VMProxy>(new VMProxyFor<ChassisVM>(path, "PhysicalComponentSystemObject")))
{
}

bool VehicleBrick::initFromScript()
{
    // Without a class name, nothing else is read and the brick reports failure.
    if (!readClassName(nullptr))
        return false;
    readDescription(nullptr);
    auto* vm = dynamic_cast<VehicleVM*>(getVM());
    if (vm == nullptr) {
        // Not a vehicle machine: the brick is left out like one whose class does not load.
        ErrorLog::error("VehicleBrick::initFromScript(%s): vm\n", mPath.c_str());
        // Dropping the proxy leaves the brick without a machine.
        mProxy = RCPtr<VMProxy>();
        return false;
    }
    mChassisModelName = vm->getChassisModelName();
    // The result is ignored because the function always returns true.
    getVehicleCategory(mPath, mCategory);
    // The tile shows the chassis, which designs share: the quick help names the vehicle.
    setHelpText(mClassName);
    return true;
}

bool VehicleBrick::isLegal()
{
    auto* vm = dynamic_cast<VehicleVM*>(getVM());
    if (vm == nullptr)
        return false;
    ScenarioScreenManager* rules = ScenarioScreenManager::getInstance();
    // The chassis class is checked first, so a disallowed chassis fails before any component is
    // looked at.
    if (!rules->isComponentAuthorized(vm->getChassisClassName(), *vm))
        return false;
    Qelfunc<std::string> components(vm, nullptr, std::string());
    if (!components.call("specifyComponents"))
        return true; // judged by its chassis alone
    std::vector<std::string> classes;
    // The result is a blank-separated class list, so "Gun Radar" is checked as two classes.
    tokenize(components.result(), " ", classes);
    for (const std::string& cls : classes)
        if (!rules->isComponentAuthorized(cls, *vm))
            return false;
    return true;
}

void VehicleBrick::drawSelf()
{
    if (mChassisTile.getTexture() == nullptr && !mTextureTried) {
        // Tried once: a missing texture is reported once, not every frame.
        mTextureTried = true;
        std::string textureName;
        auto* vm = dynamic_cast<VehicleVM*>(getVM());
        if (vm != nullptr && vm->getChassisProperty("getTextureName", textureName)) {
            mChassisTile.setTexture(TextureManager::getTexture(TextureManager::loadTexture(textureName)));
            if (mChassisTile.getTexture() == nullptr)
                ErrorLog::error("VehicleBrick::drawSelf(%s): texture != NULL\n", textureName.c_str());
        }
    }
    glTable().glScalef(mXScale, mXScale, mZScale);
    if (mHighlighted)
        GuiDrawer().drawRect(0.0f, 0.0f, getWidth(), getHeight(), whiteWithAlpha(getAlpha()), false, 4);
    if (mChassisTile.getTexture() != nullptr)
        mChassisTile.draw(whiteWithAlpha(getAlpha()), getWidth(), getHeight(), 0.0f);
}

void VehicleBrick::select()
{
    // The event carries the class name, then a newline, then the description.
    event::Event change(event::MajorChange, getName());
    change.s = mClassName + "\n" + mDescription;
    sendEvent(change, true);
}

bool VehicleBrick::handleComponentEvent(const event::Event& event)
{
    // Events for other components are passed on untouched by returning false.
    if (!isMine(event))
        return false;
    switch (event.type) {
    case event::MouseClickLeft: select(); return true;
    case event::MouseDragLeftStart:
        select();
        startVehicleDrag(getName(), mPath);
        return true;
    case event::MouseDragLeftComplete:
    // A finished or cancelled drag removes the cursor picture.
    case event::MouseDragLeftCancel: DraggedTileCarrier::getInstance().clear(); return true;
    default: return false;
    }
}

void VehicleBrick::startVehicleDrag(const std::string& brickName, const std::string& path)
{
    // The Nop event only carries the path in s to whoever receives the drop.
    event::Event drag(event::Nop);
    drag.s = path;
    DragHelper::getInstance().startValidDrag(brickName, drag);
    // The functor finds the brick by prefix plus path, so if no brick with that name is in the
    // component tree, the cursor draws nothing.
    DraggedTileCarrier::getInstance().setCursorFunctor(
        RCPtr<DrawCursorFunctor>(new VehicleBrickDrawCursorFunctor(brickPrefix() + path)));
}

void VehicleBrick::endVehicleDrag() { DraggedTileCarrier::getInstance().clear(); }

VehicleBrickDrawCursorFunctor::VehicleBrickDrawCursorFunctor(const std::string& name)
{
    VehicleBrick* found = nullptr;
    if (!ComponentTree::getInstance().componentPtrWithName(name, found)) {
        ErrorLog::error("VehicleBrickDrawCursorFunctor(%s): vb\n", name.c_str());
        return;
    }
    // The brick is copied so the cursor can move and unhighlight it without changing the tile in
    // the box. The half sizes are truncated to whole units.
    mBrick = RCPtr<VehicleBrick>(new VehicleBrick(*found));
    mHalfWidth = static_cast<int32_t>(found->getWidth() * 0.5f);
    mHalfHeight = static_cast<int32_t>(found->getHeight() * 0.5f);
}

void VehicleBrickDrawCursorFunctor::drawCursor(float x, float y)
{
    if (!mBrick)
        return;
    // The copy is centred on the mouse. With a width of 64 at x 100, its X becomes 68, and y is
    // used along Z.
    mBrick->setPosition(CoordFrame(x - static_cast<float>(mHalfWidth), 0.0f, y - static_cast<float>(mHalfHeight),
                                   math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    mBrick->setHighlighted(false);
    mBrick->draw();
}
