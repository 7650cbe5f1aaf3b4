#pragma once
// The process-wide registry of loaded script classes: class name to the code object that
// defines it, loading of class files by class name along the class search path or by file
// path, the class IDs of live classes, and the per-code instruction statistics.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "util/RCObject.h"
#include "vm/SystemFunction.h"
#include "vm/VmCode.h"
#include "vm/VmType.h"

class PackedFile;
class VmClass;

class VmCodeManager {
public:
    // Results of the loading operations.
    static constexpr int32_t LOAD_OK = 0;        // the class ID is in the out-parameter
    static constexpr int32_t LOAD_NOT_FOUND = 1; // no class file (findClass: no entry yet)
    static constexpr int32_t LOAD_CONFLICT = 2;  // the name is defined by another file
    static constexpr int32_t LOAD_FAILED = 3;    // error entry, or the file did not load

    // Created on first use and never destroyed: machines torn down at exit may still hold
    // code objects.
    static VmCodeManager* getInstance();

    int32_t loadClass(const std::string& name, VmClassID& id);
    int32_t loadVMF(const std::string& path, VmClassID& id, bool allowFilesystem = false);
    int32_t findClass(const std::string& name, const std::string& path, VmClassID& id);
    // Forgets the name so that the next load reads the file again.
    void erase(const std::string& name);

    VmClassID registerClass(VmClass* cls);
    void unregisterClass(VmClassID id);
    // Null, logged, for an ID without a class.
    VmClass* checkClass(VmClassID id);
    VmClass* getClass(VmClassID id);

    void setSearchPath(const std::string& text);
    std::string getSearchPath() const;
    static const char* defaultSearchPath();

    // The code registered for a name; null for none or an error entry.
    RCPtr<VmCode> getCode(const std::string& name) const;
    bool hasEntry(const std::string& name) const { return mLoaded.count(name) != 0; }

    // The natives that system classes are bound to; none (nothing is bound) until set.
    // Classes already loaded are bound to a new registry's tables, so that no machine goes
    // on calling natives of one that is no longer the process's.
    void setNativeRegistry(const NativeRegistry* registry);
    const NativeRegistry* getNativeRegistry() const { return mNatives; }

    void updateStatistics();
    void reportStatistics();

    // A name or folder read from a class file must stay inside the program directory:
    // no ".." component, no leading separator, no drive.
    static bool isSafeGamePath(const std::string& path);

private:
    VmCodeManager();
    int32_t loadFromFile(const std::string& name, PackedFile& file, VmClassID& id);

    std::map<std::string, RCPtr<VmCode>> mLoaded; // a null code marks a failed load
    std::vector<std::string> mSearchPath;
    const NativeRegistry* mNatives = nullptr;
};

// Saves the class search path, and restores it on every way out of the scope.
class SearchPathSaver {
public:
    SearchPathSaver() : mSaved(VmCodeManager::getInstance()->getSearchPath()) {}
    ~SearchPathSaver() { VmCodeManager::getInstance()->setSearchPath(mSaved); }
    SearchPathSaver(const SearchPathSaver&) = delete;
    SearchPathSaver& operator=(const SearchPathSaver&) = delete;

private:
    std::string mSaved;
};
