#pragma once
// The game's record classes and system headers compiled by qelc into the world tests'
// program directory (once per process), a scripted moving caller, and a helper that calls
// a native as the machine does: `this` on top, the first argument below it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KeptFolders.h"
#include "LogCapture.h"
#include "system/Natives.h"
#include "system/SystemObject.h"
#include "util/console/SlowableClock.h"
#include "vm/StackOpsX.h"
#include "vm/SystemFunction.h"
#include "vm/TempVm.h"
#include "vm/VmCodeManager.h"
#include "vm/VmException.h"
#include "world/Moving.h"
#include "world/Visible.h"
#include "world/World.h"
#include "world/WorldTestSupport.h"

namespace scenariotest {

namespace fs = std::filesystem;
using namespace worldtest;

inline void writeText(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Runs qelc over the sources (game paths) in the program directory; true when all compiled.
inline bool qelc(const std::vector<std::string>& sources, std::string& output)
{
    const std::string dir = programDirectory();
    const std::string log = dir + "/qelc.out";
    std::string command = std::string("'") + OMBRIX_QELC + "' -C '" + dir + "'";
    for (const std::string& s : sources)
        command += " '" + s + "'";
    command = "cd '" + dir + "' && " + command + " > '" + log + "' 2>&1";
    const int rc = std::system(command.c_str());
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return rc == 0;
}

// The game's own classes (records, system headers, bases, effects) as the build's
// qel-bootstrap step compiled them into the game folder, then the test sources (game path,
// text); once per process.
inline void compileOnce(const std::vector<std::pair<std::string, std::string>>& sources)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const std::string dir = programDirectory();
    VmCodeManager::getInstance()->setNativeRegistry(SystemObject::getInstance());
    std::string output;
    ASSERT_TRUE(copyCompiledClasses(OMBRIX_GAME_DIR, OMBRIX_QEL_MANIFEST, output)) << output;
    writeProbeClasses(dir); // the copy brought the game's own "_Null"
    for (const auto& [path, text] : sources) {
        writeText(dir + "/" + path, text);
        ASSERT_TRUE(qelc({path}, output)) << output;
    }
    testsupport::keepFolder(dir); // each test starts from the compiled classes
}

using Arg = std::function<void(StackOps&)>;
inline Arg i(int32_t v) { return [v](StackOps& s) { s.pushInt(v); }; }
inline Arg f(float v) { return [v](StackOps& s) { s.pushFloat(v); }; }
inline Arg str(const std::string& v) { return [v](StackOps& s) { s.pushString(v); }; }
inline Arg data(const VmData& v) { return [v](StackOps& s) { s.pushData(v); }; }
inline Arg point(float x, float y, float z)
{
    return [=](StackOps& s) { ASSERT_TRUE(StackOpsX(s).pushPoint(x, y, z)); };
}
inline Arg vec(float x, float y, float z)
{
    return [=](StackOps& s) { ASSERT_TRUE(StackOpsX(s).pushVector(math::Vector(x, y, z))); };
}
inline Arg position(const CoordFrame& frame)
{
    return [=](StackOps& s) { ASSERT_TRUE(StackOpsX(s).pushPosition(frame)); };
}
inline Arg cone(float spread, float direction, float range, int32_t points)
{
    return [=](StackOps& s) {
        ASSERT_TRUE(s.pushNewObject("Cone"));
        VmData record = s.top();
        record[0].setFloat(spread);
        record[1].setFloat(direction);
        record[2].setFloat(range);
        record[3].setInt(points);
    };
}
// A "Line" (or, with width < 0, a "Box") from two points.
inline Arg line(math::Point a, math::Point b, int32_t width = 1)
{
    return [=](StackOps& s) {
        ASSERT_TRUE(s.pushNewObject(width < 0 ? "Box" : "Line"));
        StackOpsX ops(s);
        for (int32_t n = 0; n < 2; ++n) {
            ASSERT_TRUE(ops.pushPoint(n == 0 ? a : b));
            const VmData end = ops.popData();
            VmData record = s.top();
            record[n] = end;
        }
        if (width >= 0) {
            VmData record = s.top();
            record[2].setInt(width);
        }
    };
}
inline CoordFrame frameAt(float x, float y, float z, math::Vector forward = math::Vector(1, 0, 0))
{
    return CoordFrame(x, y, z, forward, math::Vector(0, 0, 1));
}

// A scripted moving object running the probe class, as vehicles are.
class ProbeMoving : public Moving, public ProbeThinking {};

class ScenarioTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        compileOnce(sources());
        mCallerObject = new ProbeMoving;
        mCallerID = ObjectPool::Register(static_cast<Moving&>(*mCallerObject));
        ObjectPool::RegisterThinking(mCallerID);
        mCaller = mCallerObject->getVM();
        mCaller->setOwnerID(mCallerID);
        mClock = std::make_unique<SlowableClock>([this] { return mTime += 1000; }, ClockSettings{4.0f, 1000.0f});
        World::getInstance()->setClock(mClock.get());
        World::getInstance()->resumeClock();
    }
    void TearDown() override
    {
        World::Free();
        // The effects' temporary machines.
        while (!TempVmManager::getInstance()->idle().empty())
            destroyVM(TempVmManager::getInstance()->acquire());
        WorldTest::TearDown();
    }

    // The clock moved on by 0.25 s, then the world's passes that need no scripts.
    void tick()
    {
        World& world = *World::getInstance();
        world.tickClock();
        world.genVisibleMatrices();
        world.genVisibleBoxes();
        world.collideObjects();
        world.expireObjects();
        world.finalizeKinematics();
    }

    // Test sources compiled with the headers (all test files share one list).
    static std::vector<std::pair<std::string, std::string>> sources();

    // Calls the native with the caller's `this` on top of the arguments; true when it
    // returned, false when it ended the run.
    bool call(SystemFunction::Handler native, const std::vector<Arg>& args)
    {
        StackOps& s = stack();
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            (*it)(s);
        s.pushData(mCaller->getThis());
        try {
            native(*mCaller);
            return true;
        } catch (const VmException&) {
            return false;
        }
    }
    StackOps& stack() { return mCaller->getStackOps(); }
    bool popBool() { return stack().popBool(); }
    int32_t popInt() { return stack().popInt(); }
    float popFloat() { return stack().popFloat(); }
    math::Point popPoint() { return StackOpsX(stack()).popPoint(); }
    CoordFrame popPosition() { return StackOpsX(stack()).popPosition(); }

    ProbeMoving* mCallerObject = nullptr;
    int32_t mCallerID = 0;
    VirtualMachine* mCaller = nullptr;
    uint32_t mTime = 0;
    std::unique_ptr<SlowableClock> mClock;
};

} // namespace scenariotest
