// Entry point: makes the program directory the current directory (relative paths of the
// game's outputs then land in the game folder, where the game reads them), installs the
// live ports and runs the game. The process stays in the "C" locale.
#include <string>
#include <unistd.h>
#include <vector>

#include "app/GameMain.h"
#include "app/LivePorts.h"
#include "util/ProcessPath.h"

int main(int argc, char** argv)
{
    const std::string directory = programDirectoryOf(util::executablePath());
    if (!directory.empty())
        (void)::chdir(directory.c_str());
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    app::LivePorts ports;
    return gameMain(directory, arguments);
}
