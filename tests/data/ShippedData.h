#pragma once
// The hand-written game data of the source tree (data/, which the build copies beside the
// executable), set up once as the program directory of this test process, so that the
// asset layer, the message texts and the command scripts read the files that ship.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "KeptFolders.h"
#include "util/GameVariables.h"

namespace shipped {

inline const std::filesystem::path& dataDirectory()
{
    static const std::filesystem::path dir =
        std::filesystem::weakly_canonical(std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "data");
    return dir;
}

// Points the settings store at an empty folder and the asset tree at data/; call before
// either is first used. Returns the data folder.
inline const std::filesystem::path& useAsProgramDirectory()
{
    static const bool made = [] {
        static const std::filesystem::path settings =
            std::filesystem::temp_directory_path() / ("ombrix-data-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(settings);
        ::setenv("OMBRIX_SETTINGS_DIR", settings.c_str(), 1);
        std::atexit([] { std::filesystem::remove_all(settings); });
        testsupport::keepFolder(settings.string()); // each test starts with no settings
        GameVariables::setString("homeDirectory", dataDirectory().string());
        return true;
    }();
    (void)made;
    return dataDirectory();
}

// The whole text of a shipped file, by its path below data/; empty when it is missing.
inline std::string read(const std::string& relative)
{
    std::ifstream in(dataDirectory() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game folder the build fills: "game" beside this test's executable.
inline std::filesystem::path gameFolder()
{
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    self[length] = '\0';
    return std::filesystem::path(self).parent_path() / "game";
}

} // namespace shipped
