#pragma once
// Shared set-up of the sound tests: a settings folder and a program directory of this test
// process (made before the settings store or the asset tree is first used), and file
// writing below them.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <vector>

#include "KeptFolders.h"
#include "TempFolder.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/RegistryMap.h"

namespace soundtest {

// A temporary folder of this suite, removed with the object.
class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("ombrix-sound") {}
};

inline void writeFile(const std::string& path, const std::string& contents)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

inline const std::string& settingsDirectory()
{
    static TempFolder settings;
    return settings.path();
}

// The program directory (asset tree base) of the process.
inline const std::string& programDirectory()
{
    static TempFolder program;
    static bool made = false;
    if (!made) {
        made = true;
        ::setenv("OMBRIX_SETTINGS_DIR", settingsDirectory().c_str(), 1);
        GameVariables::setString("homeDirectory", program.path());
        // Each test starts from these folders as they are now.
        testsupport::keepFolder(program.path());
        testsupport::keepFolder(settingsDirectory());
    }
    return program.path();
}

// Switches the log's classes for one scope ("e" again afterwards).
class ScopedLogFilter {
public:
    explicit ScopedLogFilter(const std::string& filter) { ErrorLog::setFilter(filter); }
    ~ScopedLogFilter() { ErrorLog::setFilter("e"); }
    ScopedLogFilter(const ScopedLogFilter&) = delete;
    ScopedLogFilter& operator=(const ScopedLogFilter&) = delete;
};

// Sets a user settings value for one test; every user setting is gone afterwards.
class ScopedSetting {
public:
    ScopedSetting(const std::string& path, const std::string& value) : mPath(path)
    {
        programDirectory();
        util::RegistryMap::instance()->get(path).setString(value);
    }
    ~ScopedSetting()
    {
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(settingsDirectory()) / "user", ignored);
    }

private:
    std::string mPath;
};

// A 16-bit mono PCM wave of `frames` samples of a square tone; `truncate` bytes are cut
// off the end (so that the data chunk claims more than the file holds).
inline std::string makeWave(int32_t rate, int32_t frames, std::size_t truncate = 0)
{
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const uint32_t dataSize = static_cast<uint32_t>(frames) * 2;
    std::string w = "RIFF";
    le(w, 36 + dataSize, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);                                   // PCM
    le(w, 1, 2);                                   // mono
    le(w, static_cast<uint32_t>(rate), 4);
    le(w, static_cast<uint32_t>(rate) * 2, 4);     // bytes per second
    le(w, 2, 2);                                   // block align
    le(w, 16, 2);                                  // bits
    w += "data";
    le(w, dataSize, 4);
    for (int32_t i = 0; i < frames; ++i)
        le(w, (i / 50) % 2 == 0 ? 8000u : static_cast<uint32_t>(-8000) & 0xFFFF, 2);
    w.resize(w.size() - std::min(truncate, w.size()));
    return w;
}

} // namespace soundtest
