/*
 * Keeps the map from class name to the code object that defines it, and answers class loads
 * through it. loadClass and loadVMF first ask findClass; only on LOAD_NOT_FOUND do they open a
 * file, along the search path or by the given path, and pass it to loadFromFile, which reads the
 * code and records it under the class name. A failed load leaves a null entry, so later lookups of
 * that name report LOAD_FAILED instead of reading the file again, until erase drops the entry.
 * Class ID calls forward to VmClassRegistry, and the statistics and native rebinding walks skip
 * null entries.
 */
#include "vm/VmCodeManager.h"

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/assets/AssetTree.h"
#include "util/assets/DiskPath.h"
#include "util/assets/PackedFile.h"
#include "vm/VmClass.h"
#include "vm/VmClassRegistry.h"

namespace {

// Game paths ignore ASCII case and accept either separator: one file can be named in
// several spellings, and the asset tree answers a path as it was asked.
bool sameGamePath(const std::string& a, const std::string& b)
{
    // Folding never changes the length, so paths of different lengths can never match; e.g.
    // "Include\Foo.vmf" and "include/foo.VMF" fold to the same text.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) {
            if (c == '\\')
                return '/';
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

} // namespace

VmCodeManager* VmCodeManager::getInstance()
{
    // Deliberately never destroyed (see the header).
    static VmCodeManager* const instance = new VmCodeManager();
    return instance;
}

VmCodeManager::VmCodeManager()
{
    setSearchPath(defaultSearchPath());
}

const char* VmCodeManager::defaultSearchPath()
{
    return "Vehicles;Components/Physical;Components/Logical;Include;Scenarios";
}

void VmCodeManager::setSearchPath(const std::string& text)
{
    splitSearchPath(text, mSearchPath);
}

std::string VmCodeManager::getSearchPath() const
{
    return joinStrings(mSearchPath, ';');
}

bool VmCodeManager::isSafeGamePath(const std::string& path)
{
    // An empty path passes here; loadClass rejects empty names on its own.
    if (path.empty())
        return true;
    if (path[0] == '/' || path[0] == '\\')
        return false;
    // A ':' as the second character marks a drive, as in "C:x".
    if (path.size() >= 2 && path[1] == ':')
        return false;
    return !assets::hasParentComponent(path);
}

int32_t VmCodeManager::loadClass(const std::string& name, VmClassID& id)
{
    // The empty path skips the file comparison, so any existing entry, including an error entry,
    // answers without opening a file.
    const int32_t found = findClass(name, std::string(), id);
    if (found != LOAD_NOT_FOUND)
        return found;
    if (name.empty() || !isSafeGamePath(name)) {
        ErrorLog::error("VmCodeManager::loadClass(%s): class name is not a game path\n", name.c_str());
        return LOAD_NOT_FOUND;
    }
    PackedFile file;
    // The file name is the class name with ".vmf" added, e.g. "Vehicles/Car" becomes
    // "Vehicles/Car.vmf", sought along mSearchPath.
    if (!file.openOnSearchPath(name + ".vmf", mSearchPath, true)) {
        ErrorLog::error("VmCodeManager::loadClass(%s) couldn't find VMF file\n", name.c_str());
        return LOAD_NOT_FOUND;
    }
    return loadFromFile(name, file, id);
}

int32_t VmCodeManager::loadVMF(const std::string& path, VmClassID& id, bool allowFilesystem)
{
    std::vector<std::string> parts;
    splitPath(path, parts);
    const std::string fullPath = parts[3].empty() ? path + ".vmf" : path;
    const std::string& className = parts[2];
    // Unlike loadClass, the path is passed, so a name already loaded from a different file gives
    // LOAD_CONFLICT instead of that file's class.
    const int32_t found = findClass(className, fullPath, id);
    if (found != LOAD_NOT_FOUND)
        return found;
    PackedFile file;
    if (!file.open(fullPath, allowFilesystem)) {
        ErrorLog::error("VmCodeManager::loadVMF(%s) couldn't open file\n", fullPath.c_str());
        return LOAD_NOT_FOUND;
    }
    return loadFromFile(className, file, id);
}

int32_t VmCodeManager::loadFromFile(const std::string& name, PackedFile& file, VmClassID& id)
{
    // Marks the name as being loaded; stays as the error entry when the load fails.
    mLoaded[name] = RCPtr<VmCode>();
    // The code is named with the file's path, which findClass later compares against.
    RCPtr<VmCode> code(new VmCode(file.getPath()));
    if (ErrorLog::isEnabled('v'))
        ErrorLog::writeLine("VmCodeManager::loadClass(" + code->getName() + "): attempting to load VMF");
    std::istream* stream = file.getStream();
    // A missing stream counts as a failed load; the file is closed in both cases before the result
    // is checked.
    const bool loaded = stream != nullptr && code->Load(*stream);
    file.close();
    if (!loaded) {
        ErrorLog::error("VmCodeManager::loadClass(%s, %s) couldn't load\n", name.c_str(), code->getName().c_str());
        return LOAD_FAILED;
    }
    // The file must define a class under the requested name; one that loads but lacks it also
    // fails, and the name keeps its null entry.
    VmClass* cls = code->getClass(name, false);
    if (cls == nullptr) {
        ErrorLog::error("VmCodeManager::loadClass(%s, %s) couldn't find definition for class %s\n", name.c_str(),
                        code->getName().c_str(), name.c_str());
        return LOAD_FAILED;
    }
    // The entry is filled only after both checks have passed.
    mLoaded[name] = code;
    id = cls->getID();
    return LOAD_OK;
}

int32_t VmCodeManager::findClass(const std::string& name, const std::string& path, VmClassID& id)
{
    const auto entry = mLoaded.find(name);
    if (entry == mLoaded.end())
        return LOAD_NOT_FOUND;
    // A null entry also answers while that name's load is still running, since loadFromFile sets
    // it before reading.
    if (!entry->second) {
        ErrorLog::error("VmCodeManager::findClass(%s, %s) found error entry\n", name.c_str(), path.c_str());
        return LOAD_FAILED;
    }
    const std::string& existing = entry->second->getName();
    if (!path.empty()) {
        // An empty result means the path is not in the asset tree.
        const std::string resolved = AssetTree::getInstance().findPath(path);
        // A file-system path is not in the tree: the same path names the same file.
        const bool same = sameGamePath(resolved.empty() ? path : resolved, existing);
        // E.g. an entry from "Vehicles/Car.vmf" and a request for "vehicles\car.vmf" are the same
        // file; a Car.vmf in another folder gives LOAD_CONFLICT.
        if (!same) {
            if (ErrorLog::isEnabled('e')) {
                if (resolved.empty())
                    ErrorLog::writeLine("VmCodeManager::findClass(" + name + ", " + path +
                                        "): file not found, and classname conflicts with existing class from " +
                                        existing);
                else
                    ErrorLog::writeLine("VmCodeManager::findClass(" + name + ", " + path +
                                        ") found duplicate class name:\n  first  from " + existing +
                                        "\n  second from " + resolved);
            }
            return LOAD_CONFLICT;
        }
    }
    // A code object can be listed under this name and still lack the class; that is reported as a
    // failure.
    VmClass* cls = entry->second->getClass(name, false);
    if (cls == nullptr) {
        ErrorLog::error("VmCodeManager::findClass(%s, %s): code %s has no class %s\n", name.c_str(), path.c_str(),
                        existing.c_str(), name.c_str());
        return LOAD_FAILED;
    }
    id = cls->getID();
    return LOAD_OK;
}

void VmCodeManager::erase(const std::string& name)
{
    const auto entry = mLoaded.find(name);
    if (entry == mLoaded.end()) {
        if (ErrorLog::isEnabled('e'))
            ErrorLog::writeLine("VmCodeManager::erase(" + name + ") didn't find entry\n");
        return;
    }
    if (ErrorLog::isEnabled('i'))
        ErrorLog::writeLine("VmCodeManager::erase(" + name + ")\n");
    // Only the map's counted reference goes; other holders of the code keep it alive.
    mLoaded.erase(entry);
}

VmClassID VmCodeManager::registerClass(VmClass* cls)
{
    return VmClassRegistry::registerClass(cls);
}

void VmCodeManager::unregisterClass(VmClassID id)
{
    VmClassRegistry::unregisterClass(id);
}

VmClass* VmCodeManager::checkClass(VmClassID id)
{
    return VmClassRegistry::checkClass(id);
}

VmClass* VmCodeManager::getClass(VmClassID id)
{
    VmClass* cls = VmClassRegistry::findClass(id);
    if (cls == nullptr)
        ErrorLog::error("VmCodeManager::getClass(%d): no class has this ID\n", id);
    return cls;
}

void VmCodeManager::setNativeRegistry(const NativeRegistry* registry)
{
    // Setting the same registry again does no rebinding.
    if (registry == mNatives)
        return;
    mNatives = registry;
    // Setting null leaves loaded classes bound to the previous tables.
    if (registry == nullptr)
        return;
    // A code object defining several classes is listed under each name; rebinding is
    // idempotent.
    for (auto& [name, code] : mLoaded)
        if (code)
            code->rebindNatives();
}

RCPtr<VmCode> VmCodeManager::getCode(const std::string& name) const
{
    const auto entry = mLoaded.find(name);
    return entry == mLoaded.end() ? RCPtr<VmCode>() : entry->second;
}

void VmCodeManager::updateStatistics()
{
    // Each code object closes its own pass; null error entries are skipped.
    for (auto& entry : mLoaded)
        if (entry.second)
            entry.second->closePass();
}

void VmCodeManager::reportStatistics()
{
    for (auto& entry : mLoaded)
        if (entry.second)
            entry.second->reportStatistics();
}
