#pragma once
// Runs of whole templates: a program directory for the asset tree (game paths), speclists
// read from list text, and the run's output and messages captured.

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "KeptFolders.h"
#include "MacroTestSupport.h"
#include "macro/Machine.h"
#include "macro/TemplateRunner.h"
#include "util/GameVariables.h"
#include "util/assets/AssetTree.h"

namespace macrotest {

// Removed with the process.
class ScratchDir {
public:
    ScratchDir()
    {
        char pattern[] = "/tmp/ombrix_macro_prog_XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            mPath = pattern;
        }
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

// The program directory of the process-wide asset tree, named before the tree is built.
// It has no packs, so its folders are read from the file system when asked.
inline const std::string& programDirectory()
{
    static ScratchDir settings;
    static ScratchDir program;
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

inline std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace macrotest

class RunnerTest : public MacroTest {
protected:
    // A game file below the program directory; answers its game path.
    std::string writeGame(const std::string& gamePath, const std::string& text)
    {
        const std::string full = macrotest::programDirectory() + "/" + gamePath;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary | std::ios::trunc) << text;
        return gamePath;
    }

    // The list of a list text ("" for the empty list).
    Zumbrelo::List listOf(const std::string& text)
    {
        Zumbrelo::List list;
        if (!text.empty()) {
            std::ostringstream messages;
            EXPECT_TRUE(list.readFile(write("speclist.wst", text), messages)) << messages.str();
        }
        return list;
    }

    // Runs a template given as text over a speclist given as list text.
    int32_t runText(const std::string& templateText, const std::string& listText = "")
    {
        const std::string path = writeGame("zmbtest/" + uniqueName() + ".zmb", templateText);
        return runPath(path, listOf(listText));
    }

    int32_t runPath(const std::string& path, const Zumbrelo::List& speclist)
    {
        mOut.str("");
        mRunMessages.str("");
        const int32_t result = mRunner.run(path, speclist, mOut, mRunMessages);
        // The runner leaves the engine's streams on the null stream; the fixture's come back.
        Zumbrelo::Engine::instance().setMessageStream(&mMessages);
        Zumbrelo::Engine::instance().setTraceStream(&mTrace);
        return result;
    }

    std::string output() const { return mOut.str(); }
    std::string runMessages() const { return mRunMessages.str(); }

    std::string uniqueName() { return "t" + std::to_string(++mCounter) + "_" + std::to_string(::getpid()); }

    TemplateRunner mRunner;
    std::ostringstream mOut;
    std::ostringstream mRunMessages;
    int mCounter = 0;
};
