// Fuzz harness of the display manager's "resolution" setting reader: any text yields a
// mode with a positive size or leaves the mode alone, and a matched mode has the size asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platforms/GLDisplayManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    DisplayMode mode{800, 600, 16, 0};
    parseResolution(text, mode);
    if (mode.width <= 0 || mode.height <= 0)
        std::abort();
    const std::vector<DisplayMode> modes = {{800, 600, 32, 60}, {640, 480, 24, 0}, {mode.width, mode.height, 32, 0}};
    const DisplayMode* found = findDisplayMode(modes, mode);
    if (found != nullptr && (found->width != mode.width || found->height != mode.height))
        std::abort();
    return 0;
}
