// The vehicle files of a wiring state: the state file (".wst"), the generated source
// (".qel") and the compiled class (".vmf"); saving, compiling, loading, renaming.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "event/Event.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "language/QelCompiler.h"
#include "macro/TemplateRunner.h"
#include "util/ErrorLog.h"
#include "util/FileReplace.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"
#include "util/assets/AssetTree.h"
#include "util/math/UniqueID.h"
#include "vm/Qelfunc.h"
#include "vm/VehicleVM.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCodeManager.h"
#include "wiring/Obsolete.h"
#include "wiring/WiringState.h"

namespace {

// One FileContext is shared by every wiring state and built on first use. Each of its callbacks
// may be empty, and the helpers below then fall back to an empty string or to the asset tree's
// base directory.
WiringState::FileContext& fileContext()
{
    static WiringState::FileContext context;
    return context;
}

std::string userName()
{
    return fileContext().userName ? fileContext().userName() : std::string();
}

std::string scenarioCategory()
{
    return fileContext().category ? fileContext().category() : std::string();
}

std::string rootDirectory()
{
    if (fileContext().rootDirectory)
        return fileContext().rootDirectory();
    return AssetTree::getInstance().getBaseDirectory();
}

void postEvent(int32_t type, const std::string& sender, const std::string& text)
{
    EventQueue::post(Event(type, sender, std::string(), 0, 0, 0, 0, 0.0f, text));
}

bool fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

// This replaces the whole context; every path built afterwards uses the new callbacks.
void WiringState::setFileContext(FileContext context)
{
    fileContext() = std::move(context);
}

// For example, user "u" and vehicle "car" give "Vehicles/u/car", and classGamePath adds ".vmf".
// With no user callback the result is "Vehicles//car".
std::string WiringState::vehicleGamePath(const std::string& vehicle)
{
    return "Vehicles/" + userName() + "/" + vehicle;
}

std::string WiringState::classGamePath(const std::string& vehicle)
{
    return vehicleGamePath(vehicle) + ".vmf";
}

// File paths put the root directory in front: with root "/data", sourceFilePath("car") is
// "/data/Vehicles/u/car.qel".
std::string WiringState::vehicleFilePath(const std::string& vehicle)
{
    return rootDirectory() + "/" + vehicleGamePath(vehicle);
}

std::string WiringState::sourceFilePath(const std::string& vehicle)
{
    return vehicleFilePath(vehicle) + ".qel";
}

std::string WiringState::classFilePath(const std::string& vehicle)
{
    return vehicleFilePath(vehicle) + ".vmf";
}

Zumbrelo::List WiringState::toList() const
{
    Zumbrelo::List record;
    // "debugging" is written only when it is on; fromList sets it to false before reading it, so a
    // missing key means off.
    if (mDebugging)
        record.addInt("debugging", 1);
    record.addString("user", userName().c_str());
    record.addString("name", mName.c_str());
    record.addString("extends", mExtends.c_str());
    record.addString("description", mDescription.c_str());
    // "user" and "group" come from the file context at save time, and fromList reads neither back.
    record.addString("group", scenarioCategory().c_str());
    Zumbrelo::List dontcare;
    dontcare.addString("userconst", mUserConst.c_str());
    dontcare.addString("vehicledata", mVehicleData.c_str());
    dontcare.addString("userinit", mUserInit.c_str());
    dontcare.addString("uservars", mUserVars.c_str());
    record.addList("dontcarelist", dontcare);
    Zumbrelo::List components;
    // Components and wires are stored as sublists keyed by their names. The same record is also
    // the input of code generation in save.
    for (int32_t i = 0; i < getNumProxies(); ++i)
        if (const ComponentProxy* proxy = getProxy(i))
            components.addList(proxy->getName().c_str(), proxy->toList());
    record.addList("components", components);
    Zumbrelo::List wires;
    for (const LogicalWire& wire : mWires)
        wires.addList(wire.getName().c_str(), wire.toList());
    record.addList("wires", wires);
    record.addList("gridlist", mGrids.toList());
    return record;
}

// Components and grids are read before wires, because keepWire needs the owner's components loaded
// to look them up.
void WiringState::fromList(const Zumbrelo::List& record)
{
    // A state read from a record counts as matching its files (1), not as needing a save (2).
    mDirty = 1;
    record.getString("name", mName);
    record.getString("extends", mExtends);
    record.getString("description", mDescription);
    mDebugging = false;
    record.getBool("debugging", mDebugging);
    Zumbrelo::List dontcare;
    if (record.getList("dontcarelist", dontcare)) {
        dontcare.getString("userconst", mUserConst);
        dontcare.getString("vehicledata", mVehicleData);
        dontcare.getString("userinit", mUserInit);
        dontcare.getString("uservars", mUserVars);
    }
    // Each wire's record constructor takes this state as its owner from here until the reset at
    // the end.
    WireOwner::setCurrent(this);
    Obsolete obsolete;
    mGrids.clearGrids();
    mLogicalProxies.clear();

    Zumbrelo::List components;
    if (record.getList("components", components)) {
        for (auto it = components.beginLists(); it != components.end(); it.nextList()) {
            const Zumbrelo::List item = it.getList();
            std::string type;
            // Only component records of type "L" become proxies here.
            if (!item.getString("type", type) || type != "L")
                continue;
            try {
                // A component that throws InvalidComponent is skipped, and the rest still load.
                mLogicalProxies.emplace_back(item, obsolete);
            } catch (const InvalidComponent&) {
                // Reported to the collector; the others load.
            }
        }
    }
    Zumbrelo::List gridlist;
    // The grids report to the same collector, so their obsolete parts count toward the summary
    // line below.
    if (record.getList("gridlist", gridlist))
        mGrids.fromList(gridlist, obsolete);
    if (!obsolete.isEmpty())
        ErrorLog::error("Found obsolete component, event or property for vehicle %s\n", mName.c_str());

    mWires.clear();
    Zumbrelo::List wires;
    if (record.getList("wires", wires)) {
        for (auto it = wires.beginLists(); it != wires.end(); it.nextList()) {
            LogicalWire wire(it.getList());
            // Each wire is built first and then judged; a dropped wire is reported by keepWire and
            // not kept.
            if (obsolete.keepWire(wire))
                mWires.push_back(std::move(wire));
        }
    }
    // The wires hold their owner; a stale reference to this state must not outlive it.
    WireOwner::setCurrent(nullptr);
}

// Every component and wire gets a fresh unique id, and each wire's ends are moved to the new ids
// of their components.
void WiringState::renumberIds()
{
    std::map<int32_t, int32_t> oldToNew;
    for (int32_t i = 0; i < getNumProxies(); ++i) {
        ComponentProxy* proxy = getProxy(i);
        if (proxy == nullptr) {
            ErrorLog::suspend(__FILE__, __LINE__, "prox");
            continue;
        }
        // For example, if proxies 5 and 9 get 101 and 102, a wire 5→9 becomes 101→102, and a wire
        // to id 7, which has no proxy, gets 0 at that end.
        const int32_t fresh = getNextUniqueID();
        oldToNew[proxy->getId()] = fresh;
        proxy->setId(fresh);
    }
    for (int32_t i = 0; i < getNumWires(); ++i) {
        LogicalWire* wire = getWire(i);
        wire->setId(getNextUniqueID());
        // A wire to a component that did not load keeps no id of another component.
        auto source = oldToNew.find(wire->getSourceCompID());
        auto dest = oldToNew.find(wire->getDestCompID());
        wire->setSourceCompID(source != oldToNew.end() ? source->second : 0);
        wire->setDestCompID(dest != oldToNew.end() ? dest->second : 0);
    }
}

// basePath has no extension; ".wst" is added here. When the file does not read, the method returns
// false with mDirty 0 and the state's other fields as they were, and the reason goes to errors.
bool WiringState::load(const std::string& basePath, std::ostream& errors)
{
    const std::string path = basePath + ".wst";
    ErrorLog::info("WiringState::load() trying to load %s\n", path.c_str());
    mDirty = 0;
    Zumbrelo::List record;
    if (!record.readFile(path, errors))
        return false;
    fromList(record);
    ErrorLog::info("WiringState::load() successfully loaded %s\n", path.c_str());
    // Renumbering comes after fromList, so only the wires that survived get new ids.
    renumberIds();
    return true;
}

// The name, chassis class and description are taken from the running vehicle even when no design
// file is found.
bool WiringState::loadFromVehicle(VehicleVM& vm, std::ostream* problems)
{
    mName = vm.getName();
    mExtends = vm.getChassisClassName();
    mDebugging = false;
    // When the vehicle's getDescription call does not succeed, the previous description stays.
    Qelfunc<std::string> description(&vm, nullptr, std::string());
    if (description.call("getDescription"))
        mDescription = description.result();
    const std::string path = vm.getLoadedClassName();
    // An empty class name, or one ending in ')', is not taken as a file path, so no state file is
    // looked for.
    if (path.empty() || path.back() == ')') {
        mDirty = 0; // not one of the user's class files
        return false;
    }
    std::filesystem::path base(path);
    base.replace_extension();
    // For example, class "Vehicles/u/car.vmf" with root "/data" gives basePath
    // "/data/Vehicles/u/car"; an absolute class path only loses its extension.
    const std::string basePath =
        base.is_absolute() ? base.string() : rootDirectory() + "/" + base.generic_string();
    std::ostringstream reasons;
    const bool loaded = load(basePath, reasons);
    mDirty = loaded ? 1 : 0;
    // A class without a state file (a default vehicle) has nothing more to say; a state
    // file that does not read is a damaged design, and it is said which and why.
    std::error_code ignored;
    if (!loaded && std::filesystem::exists(basePath + ".wst", ignored)) {
        std::string reason = reasons.str();
        // Trailing line ends are stripped so that the reason fits inside the one-line messages.
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
            reason.pop_back();
        if (reason.empty())
            reason = "it is not a vehicle design";
        ErrorLog::error("WiringState::loadFromVehicle(%s): the design %s.wst could not be read: %s\n", mName.c_str(),
                        base.generic_string().c_str(), reason.c_str());
        if (problems != nullptr)
            *problems << "The design " << base.generic_string() << ".wst is damaged (" << reason
                      << "): the vehicle runs, but its parts and wiring cannot be edited.\n";
    }
    return loaded;
}

// Parent directories are created first and any failure there is ignored; the replace then fails
// and is reported. The file is written with mode 0644.
bool WiringState::writeUserFile(const std::string& path, const std::string& text, std::ostream& errors)
{
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::string reason;
    if (util::replaceFileContents(path, text, &reason, 0644) == util::ReplaceResult::Replaced)
        return true;
    errors << XMsg("CANTOPENSAVEFILE", xargHelper<std::string>("name", path)).str() << '\n';
    errors.flush();
    ErrorLog::error("WiringState::save() can't save to %s\n", path.c_str());
    return false;
}

bool WiringState::save(std::ostream& errors)
{
    // Only state 2 writes anything; states 0 and 1 return true at once.
    if (mDirty != 2) {
        ErrorLog::info("WiringState::save() for %s -- not dirty, skipping save\n", mName.c_str());
        return true;
    }
    ErrorLog::info("WiringState::save() trying to save %s\n", myGamePath().c_str());
    const Zumbrelo::List record = toList();
    std::ostringstream state;
    record.print(state);
    state << '\n';
    // The state file is written before code generation. When a write fails, the method returns
    // with mDirty still 2.
    if (!writeUserFile(myFilePath() + ".wst", state.str(), errors))
        return false;

    // The source is generated in memory and written only when the run was clean, so a
    // failed run never replaces the last good source.
    const std::string sourcePath = mySourcePath();
    std::ostringstream source;
    TemplateRunner runner;
    // The generator receives the same record that was just written to the ".wst" file.
    const int32_t result = runner.run("text/codegen.zmb", record, source, errors);
    if (result != 0) {
        ErrorLog::error("WiringState::save() got errors generating code to %s\n", sourcePath.c_str());
        return false; // dirty stays 2: the next save tries again
    }
    if (!writeUserFile(sourcePath, source.str(), errors))
        return false;
    // State 1 means the files are written, not that they compiled; saveAndCompile sets 2 again
    // when compilation fails.
    mDirty = 1;
    ErrorLog::info("WiringState::save() successfully saved vehicle to %s\n", sourcePath.c_str());
    return true;
}

bool WiringState::saveAndCompile(std::ostream& errors)
{
    // When no class file exists yet for this name, this is the vehicle's first compile, so the
    // new-vehicle event is posted before saving.
    if (!fileExists(myClassPath()))
        postEvent(event::NewUserVehicleCreated, std::string(), std::string());
    // save also returns true when nothing was dirty; the existing source is then compiled as it
    // is.
    if (!save(errors))
        return false;
    const std::string sourcePath = mySourcePath();
    std::string errorText;
    bool compiled = false;
    // Any exception from the compiler is turned into a failed save with state 2.
    try {
        QelCompiler compiler;
        compiled = compiler.compile(sourcePath, errorText);
    } catch (...) {
        ErrorLog::error("WiringState::save(): Compiler threw an uncaught exception trying to compile %s!\n",
                        sourcePath.c_str());
        mDirty = 2;
        return false;
    }
    if (compiled) {
        errors << sourcePath << ": compiled OK.";
        // The next load must read the new class file. A class never loaded (a new design, a
        // new name) is not in the cache: there is nothing to forget.
        VmCodeManager* classes = VmCodeManager::getInstance();
        // The cache is keyed by the vehicle name.
        if (classes->hasEntry(mName))
            classes->erase(mName);
        postEvent(event::VehicleCompiled, std::string(), myClassGamePath());
        return true;
    }
    errors << errorText;
    ErrorLog::error("WiringState::save() got errors trying to compile %s:\n", sourcePath.c_str());
    std::vector<std::string> lines;
    splitLines(errorText, lines, false);
    for (const std::string& line : lines)
        ErrorLog::error("%s\n", line.c_str());
    ErrorLog::error("WiringState::save(): end compile errors\n");
    // Each error line has been logged; then the help is turned to the compile-error topic.
    postEvent(event::HelpToggle, "Error", "CompileError");
    mDirty = 2; // not compiled: the next saveIfDirty tries again
    return false;
}

// Only state 2 triggers a save and compile; states 0 and 1 return true.
bool WiringState::saveIfDirty(std::ostream& errors)
{
    return mDirty == 2 ? saveAndCompile(errors) : true;
}

std::string WiringState::makeUniqueVehicleName(const std::set<std::string>& takenNames, const std::string& base) const
{
    // The taken names are the caller's set plus the stem of each of the user's ".vmf" files; for
    // example, "car.vmf" adds "car". makeUniqueName then picks from base.
    std::set<std::string> taken = takenNames;
    std::set<std::string> files;
    AssetTree::getInstance().findMatchingFiles("Vehicles/" + userName() + "/", "vmf", files);
    for (const std::string& file : files)
        taken.insert(std::filesystem::path(file).stem().string());
    return makeUniqueName(taken, base);
}

bool WiringState::rebuild(const std::string& newName, const std::string& oldName)
{
    // The loading UI is opened and closed with processEvent rather than post, so both events are
    // handled around the compile.
    EventQueue::processEvent(Event(event::ConsoleStartLoadingUI));
    const std::string savedName = mName;
    const int32_t savedDirty = mDirty;
    mName = newName;
    // Forcing state 2 makes save write the files under the new name even when nothing changed.
    mDirty = 2;
    std::ostringstream messages;
    const bool result = saveAndCompile(messages);
    if (!result) {
        if (ErrorLog::isEnabled('e'))
            ErrorLog::writeLine("===> Compile errors renaming vehicle from " + oldName + " to " + newName + ":\n" +
                                messages.str() + "\n" + "===> End rename compile errors");
        // The design keeps its old name, whose files are untouched.
        mName = savedName;
        // The state keeps at least 2 so that a later saveIfDirty tries again; for example, a saved
        // state 1 becomes 2.
        mDirty = std::max(savedDirty, 2);
    }
    EventQueue::processEvent(Event(event::ConsoleFinishLoadingUI));
    return result;
}

bool WiringState::renameVehicle(const std::string& newName)
{
    // The old path is taken before rebuild changes mName.
    const std::string oldPath = myFilePath();
    if (!rebuild(newName, oldPath))
        return false;
    // Only now that the new files exist do the old ones go; a missing one is fine.
    if (oldPath == myFilePath())
        return true;
    for (const char* extension : {".wst", ".qel", ".vmf"}) {
        const std::string path = oldPath + extension;
        // A file that does not exist is not an error; for example, a design that never compiled
        // has no ".vmf".
        if (std::remove(path.c_str()) != 0 && errno != ENOENT)
            ErrorLog::error("WiringState::renameVehicle() can't delete %s\n", path.c_str());
    }
    return true;
}

bool WiringState::copyVehicle(const std::string& newName)
{
    // On success the state carries the new name, and the old files are left in place.
    return rebuild(newName, myGamePath());
}
