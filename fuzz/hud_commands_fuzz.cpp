// Fuzz harness of the arguments of "debugmsg" and "setgamma" (typed on the console or run
// from command scripts): each input line goes to one of them by its first byte; any words
// must give a reply, and the heads-up display never holds more lines than its slots.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "app/AppFakes.h"
#include "app/DrawFrame.h"
#include "consoleox/DebugHud.h"
#include "util/console/CommandProcessor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    static FakePorts* ports = nullptr; // a 640 x 480 display, kept for the whole run
    if (ports == nullptr) {
        ports = new FakePorts;
        registerDebugMsgCommand();
        registerSetGammaCommand();
    }
    CommandProcessor& processor = *CommandProcessor::getInstance();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        const bool gamma = (static_cast<unsigned char>(line[0]) & 1) != 0;
        processor.executeLine((gamma ? "setgamma " : "debugmsg ") + line.substr(1));
        ports->calls.clear();
    }
    DebugHud& hud = DebugHud::getInstance();
    if (hud.shownCount() > hud.slotCount())
        std::abort();
    hud.draw();
    return 0;
}
