// The game itself in viewer mode on a copy of the game folder, under SDL's offscreen driver
// (Mesa) with fresh settings at 640 x 480: it shows the test room, takes a screenshot after
// a hundred frames of an empty script and quits. The picture must show the room: neither
// all black nor the fallback texture's pink and green.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameFolder.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(GameViewer, ShowsTheTestRoomInAScreenshot)
{
    testsupport::TempFolder temp;
    ASSERT_FALSE(temp.path().empty());
    const fs::path game = fs::path(temp.path()) / "game";
    const fs::path settings = fs::path(temp.path()) / "settings";
    fs::copy(gamefolder::path(), game, fs::copy_options::recursive);
    fs::create_directories(settings);
    std::ofstream(settings / "user") << "daruzeviv/world/resolution=640x480x32\ndaruzeviv/world/fullscreen=0\n";
    {
        std::ofstream script(game / "text" / "viewshot.cfg");
        for (int line = 0; line < 100; ++line)
            script << "\n";
        script << "screenshot\nquit\n";
    }
    const std::string command = "cd '" + game.string() + "' && OMBRIX_SETTINGS_DIR='" + settings.string() +
                                "' SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 "
                                "timeout 120 ./ombrix /VIEW models/room_tg.cob /EXEC text/viewshot.cfg "
                                ">/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(game / "ombrix.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << log;
    // The driver's extension list is no message of ours and may name "GL_KHR_no_error".
    std::string messages;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("GL extensions: ", 0) != 0)
            messages += line + "\n";
    for (const char* problem : {"rror", "MISSING ASSET", "CORRUPTED ASSET", "Bogus", "not loaded"})
        EXPECT_EQ(messages.find(problem), std::string::npos) << problem << " in\n" << messages;

    std::ifstream shot(game / "screenshot00.tga", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(shot)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 18u + 640u * 480u * 3u);
    const int depth = static_cast<uint8_t>(bytes[16]) / 8;
    ASSERT_GE(depth, 3);
    int black = 0, fallback = 0, pixels = 0;
    for (std::size_t at = 18; at + 3 <= bytes.size(); at += static_cast<std::size_t>(depth), ++pixels) {
        const int b = static_cast<uint8_t>(bytes[at]), g = static_cast<uint8_t>(bytes[at + 1]),
                  r = static_cast<uint8_t>(bytes[at + 2]);
        black += r + g + b < 24 ? 1 : 0;
        // The fallback's (255, 128, 192) and (0, 255, 0), as lighting may darken them.
        const bool pink = r > g + 60 && b > g + 20 && r > b, green = g > r + 100 && g > b + 100;
        fallback += pink || green ? 1 : 0;
    }
    EXPECT_LT(black, pixels * 9 / 10); // more than the empty space below the horizon
    EXPECT_LT(fallback, pixels / 20);
}

} // namespace
