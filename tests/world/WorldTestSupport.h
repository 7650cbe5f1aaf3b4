#pragma once
// The world tests' program directory with hand-assembled classes: "_Null" (the placeholder
// every scripted object loads) and "WorldProbe", whose handlers count their calls, and a
// fixture that starts every test with an empty pool, no timers and the log classes on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "KeptFolders.h"
#include "ClassFileBuilder.h"
#include "LogCapture.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/assets/AssetTree.h"
#include "util/assets/asset_test_support.h"
#include "vm/Opcode.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"
#include "world/ObjectPool.h"
#include "world/Thinking.h"
#include "world/TimerHandlerList.h"

namespace worldtest {

// "_Null", and "WorldProbe": field count; bump() adds 1 to it, getCount() returns it,
// bumpHandler() returns a handler of bump, failHandler() one of fail(), which divides by 0.
inline void writeProbeClasses(const std::string& directory)
{
    using namespace op;
    const vmtest::TypePair kInt{VMINT, 0};
    const vmtest::TypePair kHandler{VMHANDLER, 0};
    vmtest::ClassFileBuilder null;
    null.defineClass(1, "_Null", 0, {0, 0}, {0, 0});
    null.writeTo(directory + "/Vehicles/_Null.vmf");

    vmtest::ClassFileBuilder probe;
    probe.defineClass(1, "WorldProbe", 0, {0, 1}, {0, 5})
        .field(0, "count", kInt)
        .method(0, "bump", 0)
        .method(1, "getCount", 12, kInt)
        .method(2, "bumpHandler", 18, kHandler)
        .method(3, "fail", 24)
        .method(4, "failHandler", 30, kHandler)
        .code({SETFRAME, GETFRAME, GETIFIELD, 0, 0, LDICONST_1, IADD, GETFRAME, SETIFIELD, 0, 0, RETURN, // bump
               SETFRAME, GETFRAME, GETIFIELD, 0, 0, RETURN,                                          // getCount
               SETFRAME, GETFRAME, BUILDHANDLER, 0, 0, RETURN,                                       // bumpHandler
               SETFRAME, LDICONST_1, LDICONST_0, IDIV, POP, RETURN,                                  // fail
               SETFRAME, GETFRAME, BUILDHANDLER, 3, 0, RETURN})                                      // failHandler
        .patchTable(0, {{21, 1}, {12, 1}})
        .patchTable(1, {{3, 1}, {6, 1}, {6, 1}});
    probe.writeTo(directory + "/Vehicles/WorldProbe.vmf");
}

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
        writeProbeClasses(program.path());
        AssetTree::getInstance();
        // Each test starts from these folders as they are now.
        testsupport::keepFolder(program.path());
        testsupport::keepFolder(settings.path());
    }
    return program.path();
}

// Copies the named folders of a built game folder that exist into the program directory,
// over what is there.
inline void copyGameFolders(const std::string& game, std::initializer_list<const char*> folders)
{
    namespace fs = std::filesystem;
    for (const char* folder : folders)
        if (fs::exists(fs::path(game) / folder))
            fs::copy(fs::path(game) / folder, fs::path(programDirectory()) / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Copies the files that the build's qel-bootstrap step wrote into a game folder (its
// manifest lists their game paths: sources, system headers, class files) into the program
// directory, over what is there; false when the manifest cannot be read or a file is missing.
inline bool copyCompiledClasses(const std::string& game, const std::string& manifest, std::string& error)
{
    namespace fs = std::filesystem;
    std::ifstream list(manifest);
    if (!list) {
        error = "no manifest " + manifest;
        return false;
    }
    int copied = 0;
    for (std::string path; std::getline(list, path);) {
        if (path.empty())
            continue;
        const fs::path to = fs::path(programDirectory()) / path;
        fs::create_directories(to.parent_path());
        std::error_code failed;
        fs::copy_file(fs::path(game) / path, to, fs::copy_options::overwrite_existing, failed);
        if (failed) {
            error = "cannot copy " + path + ": " + failed.message();
            return false;
        }
        ++copied;
    }
    if (copied == 0)
        error = "an empty manifest " + manifest;
    return copied > 0;
}

inline void writeClassFile(const std::string& gamePath, const vmtest::ClassFileBuilder& file)
{
    file.writeTo(programDirectory() + "/" + gamePath);
}

// A scripted object running the probe class.
class ProbeThinking : public Thinking {
public:
    ProbeThinking() { LoadVm("Vehicles/WorldProbe.vmf", ""); }

    VmData handler(const char* maker = "bumpHandler")
    {
        VmData out;
        Qelsub make(getVM(), nullptr, maker);
        EXPECT_TRUE(make.succeeded()) << maker;
        if (make.succeeded())
            getVM()->getStackOps().popData(out);
        return out;
    }
    int32_t count()
    {
        Qelfunc<int32_t> get(getVM(), nullptr, "getCount", -1);
        return get.result();
    }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        programDirectory();
        ObjectPool::cleanup();
        TimerHandlerList::getInstance().clear();
        ErrorLog::setFilter("ewio");
    }
    void TearDown() override
    {
        ErrorLog::setFilter("");
        ObjectPool::cleanup();
        TimerHandlerList::getInstance().clear();
        ErrorLog::setFilter("e");
    }
};

} // namespace worldtest
