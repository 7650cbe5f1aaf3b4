#pragma once
// The game folder the build fills ("game" beside this test's executable: the shipped text
// and everything the tools write) set up once as the program directory and the current
// directory of this test process, with settings in an empty folder of their own.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "KeptFolders.h"
#include "data/ShippedData.h"
#include "util/GameVariables.h"
#include "util/assets/AssetTree.h"

namespace gamefolder {

inline std::filesystem::path path() { return shipped::gameFolder(); }

inline const std::filesystem::path& useAsProgramDirectory()
{
    static const std::filesystem::path folder = [] {
        static const std::filesystem::path settings =
            std::filesystem::temp_directory_path() / ("ombrix-gamedata-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(settings);
        ::setenv("OMBRIX_SETTINGS_DIR", settings.c_str(), 1);
        std::atexit([] { std::filesystem::remove_all(settings); });
        testsupport::keepFolder(settings.string()); // each test starts with no settings
        const std::filesystem::path game = path();
        GameVariables::setString("homeDirectory", game.string());
        std::filesystem::current_path(game);
        AssetTree::getInstance();
        return game;
    }();
    return folder;
}

// The files of one folder of the game folder with the given extension, sorted.
inline std::vector<std::string> filesIn(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(useAsProgramDirectory() / folder))
        if (entry.path().extension() == extension)
            names.push_back(folder + "/" + entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The whole text of a file of the game folder; empty when it is missing.
inline std::string fileText(const std::string& relative)
{
    std::ifstream in(useAsProgramDirectory() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace gamefolder
