#pragma once
// A program directory for the vehicle-file tests: the asset tree's root with the message
// texts, a chosen code template, and the user "Ann" as the owner of vehicles.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "vm/loading/LoadingTestSupport.h"
#include "wiring/WiringState.h"

namespace vehicletest {

// The source tree's game data.
inline std::filesystem::path dataDirectory()
{
    return std::filesystem::weakly_canonical(std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "data");
}

// The category of the selected scenario that state files name as their group; empty unless a
// test sets it.
inline std::string& scenarioCategory()
{
    static std::string category;
    return category;
}

// The process's program directory (shared with the script machine's tests), with "Ann" as
// the current user.
inline const std::string& programDirectory()
{
    static bool made = false;
    const std::string& program = vmtest::programDirectory();
    if (!made) {
        made = true;
        WiringState::setFileContext({[] { return std::string("Ann"); }, [] { return vmtest::programDirectory(); },
                                     [] { return scenarioCategory(); }});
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
