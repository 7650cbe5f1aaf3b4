#pragma once
// Helpers shared by the console command tests: log inspection, temporary folders and the
// program directory of the process.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "KeptFolders.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"

// Enables log classes for one test; the default filter ("e") comes back afterwards.
class ScopedLogFilter {
public:
    explicit ScopedLogFilter(const std::string& filter) { ErrorLog::setFilter(filter); }
    ~ScopedLogFilter() { ErrorLog::setFilter("e"); }
};

using LogTail = LogCapture;

// The lines logged through ErrorLog::error while it lives.
class ErrorCapture {
public:
    ErrorCapture()
    {
        lines().clear();
        ErrorLog::setErrorHook([](const char* text) { lines().push_back(text); });
    }
    ~ErrorCapture() { ErrorLog::setErrorHook(nullptr); }

    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> captured;
        return captured;
    }
};

// A fresh folder below the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ombrix-cmd-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr)
            mPath = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!mPath.empty())
            std::filesystem::remove_all(mPath, ec);
    }
    std::string file(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

// The program directory of this process, named before the asset tree is first built (it is
// built once per process, over the folder named first); each test starts from it empty.
inline const std::string& commandsProgramDirectory()
{
    static testsupport::TempFolder program("ombrix-cmd-program");
    static const bool named = [] {
        GameVariables::setString("homeDirectory", program.path());
        testsupport::keepFolder(program.path());
        return true;
    }();
    (void)named;
    return program.path();
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
