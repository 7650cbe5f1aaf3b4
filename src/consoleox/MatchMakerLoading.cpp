// The match maker's vehicle loading: the player's vehicles and bare chassis, the scenario's
// default vehicles, private copies, costs, names, saving and parking a slot.

#include <set>
#include <sstream>

#include "attachgrid/ProxyFinder.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/UserRecord.h"
#include "consoleox/VehicleSlot.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "graphics/PhysicsData.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/assets/PackedFile.h"
#include "vm/ChassisVM.h"
#include "vm/Qelfunc.h"
#include "vm/VMProxy.h"
#include "world/StructureBank.h"

namespace {

// The file name of a path without folder and extension.
std::string baseNameOf(const std::string& path)
{
    // Returns empty when splitPath yields fewer than three parts; callers log that and carry on
    // with the empty name.
    std::vector<std::string> parts;
    splitPath(path, parts);
    return parts.size() > 2 ? parts[2] : std::string();
}

void logError(const std::string& line)
{
    // Written only when the error log's 'e' channel is enabled.
    if (ErrorLog::isEnabled('e'))
        ErrorLog::writeLine(line);
}

} // namespace

void displayConsoleText(const std::string& text)
{
    // Empty text posts nothing, so callers can hand over collected messages without checking them
    // first.
    if (!text.empty())
        EventQueue::post(event::Event(event::DoDisplayConsoleString, {}, {}, 0, 0, 0, 0, 0.0f, text));
}

bool MatchMaker::loadSlot(const std::string& name, int32_t type)
{
    // While a slot is parked by suspendCurrentSlot nothing may be loaded; dropSuspendedSlot or
    // resumeCurrentSlot lifts this.
    if (mSlotSuspended) {
        ErrorLog::error("MatchMaker::loadSlot(%s): A slot has been cleared temporarily, cannot do anything "
                        "significant.\n",
                        name.c_str());
        return false;
    }
    if (currentSlotRecord() == nullptr) {
        ErrorLog::error("MatchMaker::loadSlot(%s): You must make a slot current before loading it.\n", name.c_str());
        return false;
    }
    // The proxy accepts either a full vehicle or a bare chassis; which one it got is told apart
    // below by the VM's type.
    RCPtr<VMProxy> proxy(new VMVehicleOrChassisProxy(name));
    if (!proxy->ensureLoaded()) {
        ErrorLog::error("MatchMaker::loadSlot(%s): Vehicle couldn't be loaded.\n", name.c_str());
        return false;
    }
    currentSlotRecord()->vehicleType = type;
    // The slot's previous design is saved, if changed, before anything below replaces it.
    saveSlotIfDirty(currentSlotRecord());
    // A copy is needed when any slot's design, this one's included, already has the same base
    // name, and always for tutorial vehicles.
    const bool mustCopy = nameClashes(name) || type == TutorialVehicle;
    const bool bareChassis = dynamic_cast<ChassisVM*>(proxy->getVM()) != nullptr;
    bool editable = false;
    if (bareChassis) {
        const std::string base = baseNameOf(name);
        if (base.empty())
            ErrorLog::error("MatchMaker::loadSlot(%s): no chassis name in the path\n", name.c_str());
        const std::string user = UserRecord::getInstance()->getCurrentUserName();
        std::string desired = user + "_" + base;
        // Example: user p1 and chassis file TankChassis give p1_TankChassis, and erasing the 7
        // letters of the first "Chassis" leaves p1_Tank, which makeUniqueVehicleName may still
        // alter.
        const std::size_t chassisWord = desired.find("Chassis");
        if (chassisWord != std::string::npos)
            desired.erase(chassisWord, 7);
        const std::string newName = makeUniqueVehicleName(base, desired);
        const std::string description = "Created by " + user + ", based on " + base + ".";
        // A new design built on the chassis; its result decides whether the slot is editable.
        editable = currentSlotRecord()->getWiringState().newVehicle(base, newName, description);
        EventQueue::post(event::Event(event::VehicleCreatedUI, {}, {}, 0, 0, 0, 0, 0.0f, base));
    } else {
        // True only when the vehicle's state loaded into the slot's design; a default vehicle
        // gives false and stays read-only.
        editable = loadAndUpdateCost(*proxy);
        EventQueue::post(event::Event(event::VehicleLoadedUI));
    }
    MatchSlot* record = currentSlotRecord();
    record->editable = editable;
    record->filled = true;
    record->compileFailed = false;
    // Copying needs an editable design, so without one the slot is emptied and the load fails.
    if (mustCopy) {
        if (!editable) {
            logError("MatchMaker::loadSlot(" + name + "): Can't copy/rename without wst file.\n");
            clearSlot(record);
            return false;
        }
        copyCurrentVehicle(name);
        record->vehicleType = UserVehicle;
        // The proxy is rebuilt from the copy's class path so the fields below come from the
        // renamed vehicle, not the source.
        proxy = RCPtr<VMProxy>(new VMProxyFor<VehicleVM>(record->getWiringState().myClassGamePath(),
                                                         "VehicleSystemObject"));
    }
    auto* vehicle = dynamic_cast<VehicleVM*>(proxy->getVM());
    if (vehicle == nullptr) {
        logError("MatchMaker::loadSlot tried to load a VM, but failed.");
        clearSlot(record);
        return false;
    }
    // The chassis model is set before setUpChassisGrids, which returns early while it is empty.
    record->chassisModel = vehicle->getChassisModelName();
    record->getWiringState().setChassisModelName(record->chassisModel);
    record->vehicleName = vehicle->getLoadedClassName();
    if (bareChassis)
        setUpChassisGrids();
    return true;
}

bool MatchMaker::loadAndUpdateCost(VMProxy& proxy)
{
    MatchSlot* record = currentSlotRecord();
    if (record == nullptr) {
        ErrorLog::error("MatchMaker::loadAndUpdateCost(): no current slot\n");
        return false;
    }
    auto* vehicle = dynamic_cast<VehicleVM*>(proxy.getVM());
    std::ostringstream problems;
    // The design loaded from the vehicle, so costs are recounted from it and the slot counts as
    // editable.
    if (vehicle != nullptr && record->getWiringState().loadFromVehicle(*vehicle, &problems)) {
        recomputeCost();
        return true;
    }
    displayConsoleText(problems.str());
    if (vehicle == nullptr)
        return false;
    // A vehicle without a state file (a default vehicle) names its components itself.
    Qelfunc<std::string> components(vehicle, nullptr, std::string());
    // The script function returns space-separated component names; a vehicle without it yields
    // false with no components added.
    if (!components.call("specifyComponents"))
        return false;
    std::vector<std::string> names;
    tokenize(components.result(), " ", names);
    for (const std::string& name : names) {
        const ComponentProxy* found = ProxyFinder::getInstance()->findProxy(name);
        if (found == nullptr) {
            if (ErrorLog::isEnabled('w'))
                ErrorLog::writeLine("MatchMaker::loadAndUpdateCost(" + vehicle->getLoadedClassName() +
                                    "): can't find component " + name);
            continue;
        }
        event::Event e;
        fillComponentAddedEvent(*found, e);
        // Handled synchronously rather than posted to the queue, so every component is applied
        // before this function returns.
        EventQueue::processEvent(e);
    }
    // Returns false even after adding components: loadSlot reads the result as editable, and a
    // default vehicle isn't.
    return false;
}

void MatchMaker::recomputeCost()
{
    // Null while a slot is suspended or when none is current.
    CSSWiringState* css = getCurrentCSSWS();
    if (css == nullptr) {
        ErrorLog::error("MatchMaker::recomputeCost(): no design in the current slot\n");
        return;
    }
    // Each physical and then each logical component of the design is replayed as a component-added
    // event, handled synchronously.
    for (int32_t i = 0; i < css->getNumPhysicalProxies(); ++i) {
        if (const PhysicalProxy* proxy = css->getPhysicalProxy(i)) {
            event::Event e;
            fillComponentAddedEvent(*proxy, e);
            EventQueue::processEvent(e);
        }
    }
    // Counting the costs reads the design: it stays as loaded.
    const WSMWiringState* wsm = getCurrentWSMWS();
    if (wsm == nullptr)
        return;
    for (int32_t i = 0; i < wsm->getNumLogicalProxies(); ++i) {
        if (const LogicalProxy* proxy = wsm->getLogicalProxy(i)) {
            event::Event e;
            fillComponentAddedEvent(*proxy, e);
            EventQueue::processEvent(e);
        }
    }
}

bool MatchMaker::loadAIVehicle(const std::string& name, int32_t type)
{
    // The slot keeps the name of a default that fails, so the Go button can say which.
    const auto failed = [this, &name] {
        // Without a current slot there is nowhere to record the name, and only false is returned.
        if (MatchSlot* record = currentSlotRecord())
            record->failedDefault = name;
        return false;
    };
    // The scenario's own folder is tried first, then kDefaultVehicleFolder; the PackedFile only
    // probes that the file opens and lives just for this block.
    std::string path = mScenarioDirectory + name;
    {
        PackedFile file;
        if (!file.open(path)) {
            path = std::string(kDefaultVehicleFolder) + name;
            if (!file.open(path)) {
                logError("Can't open VMF file for AI vehicle " + name);
                displayConsoleText("Opponent " + name + " is missing: this scenario cannot start.\n");
                return failed();
            }
        }
    }
    RCPtr<VMProxy> proxy(new VMProxyFor<VehicleVM>(path, "VehicleSystemObject"));
    if (!proxy->ensureLoaded()) {
        logError("Can't load VMF file for AI vehicle " + name);
        displayConsoleText("Opponent " + name + " does not load: this scenario cannot start.\n");
        return failed();
    }
    // Checked after loading, so a missing slot is logged without failedDefault being set.
    if (currentSlotRecord() == nullptr) {
        logError("Can't load vehicle " + name + ", no current slot");
        return false;
    }
    currentSlotRecord()->vehicleType = type;
    // Its result is ignored: the slot is set non-editable just below.
    loadAndUpdateCost(*proxy);
    MatchSlot* record = currentSlotRecord();
    record->editable = false;
    record->filled = true;
    record->compileFailed = false;
    record->owner = "CPU";
    // The full path that opened above, not a class name, so the arena loads exactly that file.
    record->vehicleName = path;
    // A successful load clears any name left by an earlier failure, so getFailedDefault skips this
    // slot.
    record->failedDefault.clear();
    if (auto* vehicle = dynamic_cast<VehicleVM*>(proxy->getVM()))
        record->chassisModel = vehicle->getChassisModelName();
    return true;
}

bool MatchMaker::nameClashes(const std::string& path) const
{
    // Compares the path's base name with the design name of every slot, the current one included;
    // slots without a design never match.
    const std::string base = baseNameOf(path);
    for (const MatchSlot& record : mSlots)
        if (record.wiringState && record.wiringState->getName() == base)
            return true;
    return false;
}

std::string MatchMaker::makeUniqueVehicleName(const std::string& avoid, const std::string& desired)
{
    MatchSlot* record = currentSlotRecord();
    // Returns the marker text NOCURRENTSLOT instead of a name when no slot is current.
    if (record == nullptr)
        return "NOCURRENTSLOT";
    // The names to avoid: the given one plus every other slot's design name; the current slot's
    // own name is not in the set.
    std::set<std::string> taken{avoid};
    for (const MatchSlot& other : mSlots)
        if (&other != record && other.wiringState)
            taken.insert(other.wiringState->getName());
    return record->getWiringState().makeUniqueVehicleName(taken, desired);
}

void MatchMaker::renameWidgetEntry()
{
    MatchSlot* record = currentSlotRecord();
    // Points the slot widget at the design's new class path after a copy or rename.
    if (record != nullptr && record->slotComponent != nullptr)
        record->slotComponent->setCurrentVehicleName(record->getWiringState().myClassGamePath());
}

bool MatchMaker::copyCurrentVehicle(const std::string& path)
{
    MatchSlot* record = currentSlotRecord();
    if (record == nullptr)
        return false;
    const std::string base = baseNameOf(path);
    if (base.empty())
        ErrorLog::error("MatchMaker::copyCurrentVehicle(%s): no vehicle name in the path\n", path.c_str());
    // The copy gets a name unlike the source's base name and every other slot's design.
    const bool copied = record->getWiringState().copyVehicle(makeUniqueVehicleName(base, base));
    if (copied)
        renameWidgetEntry();
    return copied;
}

bool MatchMaker::renameCurrentVehicle(const std::string& newName)
{
    MatchSlot* record = currentSlotRecord();
    if (record == nullptr)
        return false;
    const bool renamed = record->getWiringState().renameVehicle(newName);
    if (renamed)
        renameWidgetEntry();
    return renamed;
}

bool MatchMaker::setCurrentDescription(const std::string& text)
{
    MatchSlot* record = currentSlotRecord();
    if (record == nullptr)
        return false;
    record->getWiringState().setDescription(text);
    return true;
}

void MatchMaker::saveSlotIfDirty(MatchSlot* record)
{
    // Null means the current slot; an empty slot has nothing to save.
    if (record == nullptr)
        record = currentSlotRecord();
    if (record == nullptr || !record->filled)
        return;
    std::ostringstream messages;
    // On a successful save the slot now names the saved class path; messages are shown either way.
    if (record->getWiringState().saveIfDirty(messages))
        record->vehicleName = record->getWiringState().myClassGamePath();
    displayConsoleText(messages.str());
}

bool MatchMaker::saveAllEditableVehicles()
{
    std::ostringstream messages;
    bool result = true;
    for (MatchSlot& record : mSlots) {
        // Only filled, editable slots are saved, so scenario defaults are skipped.
        if (!record.filled || !record.editable)
            continue;
        // A failed save marks that slot and makes the result false, but the loop goes on with the
        // remaining slots.
        if (record.getWiringState().saveIfDirty(messages)) {
            record.vehicleName = record.getWiringState().myClassGamePath();
        } else {
            result = false;
            record.compileFailed = true;
        }
    }
    displayConsoleText(messages.str());
    return result;
}

int32_t MatchMaker::matchDefinitelyReady()
{
    const int32_t readiness = getMatchReadiness();
    if (readiness != 0)
        return readiness;
    // Saving is only tried when the match is otherwise ready; a save failure reports 2, the same
    // code as an unfilled slot.
    return saveAllEditableVehicles() ? 0 : 2;
}

void MatchMaker::suspendCurrentSlot()
{
    MatchSlot* record = currentSlotRecord();
    if (record == nullptr)
        return;
    // The copy shares the design through its counted reference, so clearing the slot next does not
    // lose it.
    mSuspendedSlot = *record;
    clearSlot(record);
    mSlotSuspended = true;
}

void MatchMaker::resumeCurrentSlot()
{
    // Restores into whichever slot is current now; with none current the parked vehicle is
    // dropped.
    if (MatchSlot* record = currentSlotRecord())
        record->copyVehicleFrom(mSuspendedSlot);
    dropSuspendedSlot();
}

void MatchMaker::dropSuspendedSlot()
{
    mSuspendedSlot = MatchSlot();
    mSlotSuspended = false;
}

void MatchMaker::setUpChassisGrids()
{
    MatchSlot* record = currentSlotRecord();
    // Runs only when a chassis model is known; the design's grid list then comes from that model's
    // physics data.
    if (record == nullptr || record->chassisModel.empty())
        return;
    PhysicsData* physics = StructureBank::getInstance()->getPhysicsData(record->chassisModel);
    if (physics == nullptr) {
        ErrorLog::error("MatchMaker::setUpChassisGrids(): no physics data for chassis model %s\n",
                        record->chassisModel.c_str());
        return;
    }
    if (CSSWiringState* css = getCurrentCSSWS()) {
        css->setGridList(physics->getAPGridList());
        css->setChassisModelName(record->chassisModel);
    }
}
