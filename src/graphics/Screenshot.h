#pragma once
// Screenshots: the frame buffer saved as a 24-bit uncompressed TGA file named base, a
// sequence number of at least two digits and ".tga" (screenshot00.tga, ...,
// screenshot100.tga), the first free name in the working directory. The developer commands
// "screenshot", "setupscreenshots" and "togglescreenshots" take one now or one every N
// main-loop passes through the per-frame graphics handlers (GraphicsTick).

#include <cstdint>
#include <string>

#include "util/console/HandlerRegistry.h"

namespace graphics {

class ImageData;

// The first name base + NN + ".tga" that no file has.
std::string nextScreenshotName(const std::string& base);
// Reads the bottom-left width x height pixels of the frame buffer as a TGA image: three
// bytes per pixel, blue, green, red, bottom row first.
void captureFrame(int32_t width, int32_t height, ImageData& image);
// Writes the next free screenshot file of that base from a width x height capture;
// false when it could not be written (logged).
bool writeScreenshot(const std::string& base, int32_t width, int32_t height);
// The same at the size of the display.
bool takeScreenshot(const std::string& base);
bool screenshotNow();

// Takes a screenshot every `frequency` passes while registered with GraphicsTick.
class EveryFrame : public HandlerClass {
public:
    static EveryFrame& instance();
    void handle() override { run(); }
    void run();

    uint32_t counter = 0;
    uint32_t frequency = 0;
    std::string base;
    bool on = false;
};

// "screenshot", "setupscreenshots", "togglescreenshots".
void registerScreenshotCommands();

} // namespace graphics
