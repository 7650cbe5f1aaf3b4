#pragma once
// A program directory for the process-wide asset tree, class files written into it, a small
// native registry, and a fixture that forgets the classes a test loaded.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "ClassFileBuilder.h"
#include "KeptFolders.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/assets/AssetTree.h"
#include "util/assets/asset_test_support.h"
#include "LogCapture.h"
#include "vm/SystemFunction.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"

namespace vmtest {

// The field and parameter types the loading tests' class files use.
inline constexpr TypePair INT{VMINT, 0};
inline constexpr TypePair FLOAT{VMFLOAT, 0};

// Made once, before the asset tree is first built; removed when the process ends.
inline const std::string& programDirectory()
{
    static assettest::TempDir settings;
    static assettest::TempDir program;
    static bool made = false;
    if (!made) {
        made = true;
        ::setenv("OMBRIX_SETTINGS_DIR", settings.path().c_str(), 1);
        GameVariables::setString("homeDirectory", program.path());
        AssetTree::getInstance();
        // Each test starts from these folders as they are now.
        testsupport::keepFolder(program.path());
        testsupport::keepFolder(settings.path());
    }
    return program.path();
}

inline void writeClassFile(const std::string& gamePath, const ClassFileBuilder& file)
{
    file.writeTo(programDirectory() + "/" + gamePath);
}

inline void removeGameFile(const std::string& gamePath)
{
    std::remove((programDirectory() + "/" + gamePath).c_str());
}

// System classes of the tests: "GeneralSystemObject" (bit 1, not bound) and one more
// (bit 2), whose natives are the table given.
class TestRegistry : public NativeRegistry {
public:
    TestRegistry(std::string systemClass, std::vector<std::string> names) : mSystemClass(std::move(systemClass))
    {
        for (const std::string& name : names) {
            SystemFunction function;
            function.name = name;
            mTable.push_back(function);
        }
    }
    bool isNativeBaseClass(const std::string& name) const override { return name == mSystemClass; }
    uint32_t accessSpecifierForClass(const std::string& name) const override
    {
        return name == "GeneralSystemObject" ? 1 : name == mSystemClass ? 2 : 0;
    }
    const SystemFunctionTable* getFunctionTable(uint32_t mask) const override
    {
        mLastMask = mask;
        return (mask & 2) ? &mTable : nullptr;
    }

    std::string mSystemClass;
    SystemFunctionTable mTable;
    mutable uint32_t mLastMask = 0;
};

class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        programDirectory();
        ErrorLog::setFilter("e");
        manager().setSearchPath(VmCodeManager::defaultSearchPath());
    }
    void TearDown() override
    {
        ErrorLog::setFilter("");
        for (const std::string& name : mNames)
            if (manager().hasEntry(name))
                manager().erase(name);
        ErrorLog::setFilter("e");
        manager().setNativeRegistry(nullptr);
        manager().setSearchPath(VmCodeManager::defaultSearchPath());
    }

    static VmCodeManager& manager() { return *VmCodeManager::getInstance(); }

    // Loads by class name; the name is forgotten after the test.
    int32_t load(const std::string& name, VmClassID& id)
    {
        mNames.insert(name);
        return manager().loadClass(name, id);
    }
    int32_t load(const std::string& name)
    {
        VmClassID id = -1;
        return load(name, id);
    }
    int32_t loadFile(const std::string& path, VmClassID& id, const std::string& className)
    {
        mNames.insert(className);
        return manager().loadVMF(path, id);
    }
    void forget(const std::string& name) { mNames.insert(name); }

    std::set<std::string> mNames;
};

} // namespace vmtest
