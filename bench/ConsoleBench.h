#pragma once
// The set-up the console benchmarks share: a quiet log, a program directory of their own
// (no font files: glyphs are queued and drawn untextured), the null GL table and a display
// of a fixed size. Called at the start of each benchmark; later calls do nothing.

#include <filesystem>
#include <string>

#include "consoleui/Console2D.h"
#include "platforms/FixedSizeDisplay.h"
#include "platforms/NullGL.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"

// True on the first call, when the caller may build what its benchmarks share.
inline bool prepareConsoleBench(const char* folder, int32_t width, int32_t height)
{
    static bool made = false;
    static FixedSizeDisplay display(width, height);
    if (made)
        return false;
    made = true;
    ErrorLog::setFilter("");
    GameVariables::setString("homeDirectory", (std::filesystem::temp_directory_path() / folder).string());
    GameVariables::setBool("drawFontBG", false);
    installGLTable(&nullGLTable());
    setConsoleDisplay(&display);
    return true;
}
