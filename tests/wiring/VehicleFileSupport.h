#pragma once
// A program directory for the vehicle-file tests: the asset tree's root with the message
// texts, a chosen code template, and the user "Ann" as the owner of vehicles.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "util/GameVariables.h"
#include "util/XMsg.h"
#include "util/assets/AssetTree.h"
#include "wiring/WiringState.h"

namespace vehicletest {

// A temporary folder removed when the process ends.
class ScratchDir {
public:
    explicit ScratchDir(const char* pattern) : mPath(pattern)
    {
        if (::mkdtemp(mPath.data()) == nullptr)
            mPath.clear();
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        if (!mPath.empty())
            std::filesystem::remove_all(mPath, ignored);
    }
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

// The source tree's game data.
inline std::filesystem::path dataDirectory()
{
    return std::filesystem::weakly_canonical(std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "data");
}

// The process's program directory, made once, with "text/english.txt" from the tree's data.
inline const std::string& programDirectory()
{
    static const ScratchDir settingsDir("/tmp/ombrix_wiring_set_XXXXXX");
    static const ScratchDir programDir("/tmp/ombrix_wiring_prog_XXXXXX");
    const std::string& settings = settingsDir.path();
    static const std::string program = programDir.path();
    static bool made = false;
    if (!made) {
        made = true;
        ::setenv("OMBRIX_SETTINGS_DIR", settings.c_str(), 1);
        std::filesystem::create_directories(program + "/text");
        std::filesystem::copy_file(dataDirectory() / "text" / "english.txt",
                                   program + "/text/english.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        GameVariables::setString("homeDirectory", program);
        AssetTree::getInstance();
        WiringState::setFileContext({[] { return std::string("Ann"); }, [] { return program; }});
    }
    return program;
}

inline void writeFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Installs a code template in the program directory.
inline void installTemplate(const std::string& text)
{
    writeFile(programDirectory() + "/text/codegen.zmb", text);
}

} // namespace vehicletest
