/*
 * Draws each frame through the drawer that the game state has installed, then the debug HUD. GL
 * errors are checked just before and just after the buffer swap. The graphics clock ticks whether
 * or not a drawer exists. Reshape logs a window size that differs from the one requested, sets the
 * viewport only when a GL context exists, and updates the camera's aspect. The setgamma command
 * changes the display gamma and stores it under a registry key.
 */
#include "app/DrawFrame.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "app/FrameDrawer.h"
#include "app/GameState.h"
#include "app/Services.h"
#include "consoleox/DebugHud.h"
#include "graphics/GLErrors.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "util/console/ConsoleCommand.h"
#include "util/console/SlowableClock.h"

namespace {

std::string formatFloat(float value)
{
    std::ostringstream out;
    // The classic locale writes a '.' decimal point whatever the global locale is, so the stored
    // text keeps one format.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

class SetGammaCommand : public ConsoleCommand {
public:
    SetGammaCommand() : ConsoleCommand("setgamma") {}

    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() != 2)
            return help();
        const std::string& argument = tokens[1];
        app::DisplayPort& display = *app::services().display;
        float gamma = static_cast<float>(std::atof(argument.c_str()));
        // atof gives 0 for text that is not a number, so an argument such as "+" or "-" steps the
        // current gamma by 0.1; for example, from 1.0, "+" gives 1.1.
        if (gamma == 0.0f && !argument.empty()) {
            if (argument[0] == '+')
                gamma = display.getGamma() + 0.1f;
            else if (argument[0] == '-')
                gamma = display.getGamma() - 0.1f;
        }
        // The accepted range is (0, 2]. The negated test also rejects NaN, and an argument of "0"
        // gets the help text.
        if (!(gamma > 0.0f && gamma <= 2.0f))
            return help();
        display.setGamma(gamma);
        util::RegEntry("user/daruzeviv/world/gamma").setString(formatFloat(gamma));
        // The reply repeats the argument as typed, for example "Gamma set to +", not the resulting
        // value.
        return "Gamma set to " + argument;
    }
    std::string help() override
    {
        return "SetGamma [newGamma between 0 and 2.0]: Sets the display gamma, currently " +
               formatFloat(app::services().display->getGamma()) + ".\n";
    }
    bool isListed() override { return true; }
};

} // namespace

void DrawFrame()
{
    app::Services& p = app::services();
    if (FrameDrawer* drawer = GameState::getFrameDrawer()) {
        p.display->hideCursor();
        drawer->draw();
        DebugHud::getInstance().draw();
        // Static, so the location text is built on the first frame only rather than on every
        // frame.
        static const std::string beforeSwap = "DrawFrame.cpp line " + std::to_string(__LINE__);
        graphics::printGLErrors(beforeSwap);
        p.display->swapBuffers();
        static const std::string afterSwap = "DrawFrame.cpp line " + std::to_string(__LINE__);
        graphics::printGLErrors(afterSwap);
    } else {
        ErrorLog::error("DrawFrame: NULL FrameDrawer found!  Cannot render this frame...\n");
    }
    // Also without a drawer, so the next frame's delta is this frame's length.
    SlowableClock::getInstance()->graphicsTick();
}

void Reshape(int32_t width, int32_t height)
{
    app::Services& p = app::services();
    const int32_t requestedWidth = p.display->getWidth();
    const int32_t requestedHeight = p.display->getHeight();
    // A size mismatch is only logged; the reported size is still used for the viewport and the
    // aspect.
    if ((width != requestedWidth || height != requestedHeight) && ErrorLog::isEnabled('e'))
        ErrorLog::writeLine("Reshape: Windows reports resolution = (" + std::to_string(width) + "," +
                            std::to_string(height) + "); doesn't match requested resolution = (" +
                            std::to_string(requestedWidth) + "," + std::to_string(requestedHeight) + ")\n");
    if (p.display->hasContext())
        glTable().glViewport(0, 0, width, height);
    // A window of no height (minimised) keeps the aspect it had.
    if (height > 0)
        p.world->setCameraAspect(static_cast<float>(width) / static_cast<float>(height));
}

// The static command is constructed on the first call only; later calls construct nothing.
void registerSetGammaCommand() { static SetGammaCommand setGamma; }
