// Test entry point: gives the process its own log file and an empty settings folder (never
// the user's), runs every test (putting the kept folders back after each), and removes the
// log again when all passed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "KeptFolders.h"
#include "TempFolder.h"
#include "TestLog.h"
#include "util/ErrorLog.h"
#include "util/ManagerSlot.h"

const std::string& testLogName()
{
    static const std::string name = "test-" + std::to_string(::getpid()) + ".log";
    return name;
}

namespace {

// Tests share a process: each leaves the kept folders as it found them.
class RestoreKeptFolders : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { testsupport::restoreKeptFolders(); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Fixtures that make a settings folder of their own point the store there instead.
    static const testsupport::TempFolder settings("ombrix-settings");
    ::setenv("OMBRIX_SETTINGS_DIR", settings.path().c_str(), 1);
    testsupport::keepFolder(settings.path());
    // Windows the tests open are drawn by Mesa without a display (a developer's desktop
    // too); the game refuses SDL's headless drivers unless this asks for one. A test that
    // wants a real X window sets the driver for the process it starts.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RestoreKeptFolders);
    ErrorLog::setLogName(testLogName().c_str());
    const std::string path = ErrorLog::logPath();
    const int result = RUN_ALL_TESTS();
    // The managers go in their fixed order, while the tests' folders still exist.
    util::shutdownManagers();
    if (result == 0)
        std::remove(path.c_str());
    return result;
}
