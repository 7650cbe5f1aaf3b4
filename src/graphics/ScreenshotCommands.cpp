// The screenshot console commands.
#include <cstdlib>

#include "graphics/Screenshot.h"
#include "util/console/ConsoleCommand.h"

namespace graphics {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

class ScreenshotCommand : public ConsoleCommand {
public:
    ScreenshotCommand() : ConsoleCommand("screenshot") {}
    std::string run(const Tokens& tokens) override
    {
        // Any argument after the command word returns the help text instead of taking a shot. The
        // reply does not say whether the file was written.
        if (tokens.size() != 1)
            return help();
        screenshotNow();
        return "Taking screenshot.";
    }
    std::string help() override
    {
        return "Screenshot: Take a screenshot of the current frame, saved to screenshotXX.tga in the ombrix "
               "directory.\n";
    }
};

class SetupScreenshotsCommand : public ConsoleCommand {
public:
    SetupScreenshotsCommand() : ConsoleCommand("setupscreenshots") {}
    std::string run(const Tokens& tokens) override
    {
        // Exactly two arguments are required. For example, "setupscreenshots 30 shot" later saves
        // the next free shotNN.tga every 30 passes.
        if (tokens.size() != 3)
            return help();
        const std::string& n = tokens[1];
        // Only plain decimal digits, and a number that fits.
        char* end = nullptr;
        const unsigned long long value = std::strtoull(n.c_str(), &end, 10);
        // The digit check rejects signs and spaces that strtoull would accept, and the limit keeps
        // the value within uint32_t. A value of 0 passes and takes a shot on every pass.
        if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos || *end != '\0' ||
            value > 0xFFFFFFFFull)
            return "Invalid frequency '" + n + "'\n" + help();
        EveryFrame& handler = EveryFrame::instance();
        handler.frequency = static_cast<uint32_t>(value);
        // Both settings go straight into the shared handler, so they take effect even while
        // screenshots are on, without a counter reset.
        handler.base = tokens[2];
        return "screenshots will be taken every " + std::to_string(handler.frequency) +
               " frames, into files named " + quoted(handler.base) + "\n";
    }
    std::string help() override
    {
        return "setupscreenshots N filenamebase: when togglescreenshots is on, every N frames, take a screenshot "
               "and save it in the file filenamebaseXX.tga in the ombrix install directory.\n";
    }
};

class ToggleScreenshotsCommand : public ConsoleCommand {
public:
    ToggleScreenshotsCommand() : ConsoleCommand("togglescreenshots") {}
    std::string run(const Tokens&) override
    {
        EveryFrame& handler = EveryFrame::instance();
        if (handler.on) {
            GraphicsTick::instance()->removeHandler(&handler);
            handler.on = false;
            return "screenshots turned off\n";
        }
        // An empty base means setup never ran, so turning on is refused.
        if (handler.base.empty())
            return "use setupscreenshots command before using togglescreenshots\n";
        // The reset makes the first shot come a full frequency of passes after turning on.
        handler.counter = 0;
        GraphicsTick::instance()->addHandler(&handler);
        handler.on = true;
        return "screenshots turned on every " + std::to_string(handler.frequency) + " frames, into files named " +
               quoted(handler.base) + "\n";
    }
    std::string help() override
    {
        return "togglescreenshots: when on, take a new screenshot every N frames (see setupscreenshots "
               "command).\n";
    }
};

} // namespace

// These function-local statics are constructed on the first call only and live until program exit.
void registerScreenshotCommands()
{
    static ScreenshotCommand screenshot;
    static SetupScreenshotsCommand setupScreenshots;
    static ToggleScreenshotsCommand toggleScreenshots;
}

} // namespace graphics
