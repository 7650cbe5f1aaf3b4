/*
 * Saves the current frame buffer as a TGA file. nextScreenshotName picks the first unused numbered
 * name, captureFrame reads the pixels in blue-green-red order, and Targa writes them out, with a
 * log line on success. takeScreenshot sizes the capture to the display, and EveryFrame calls it on
 * a pass count once registered.
 */
#include "graphics/Screenshot.h"

#include <cstdio>
#include <utility>

#include "event/MessageLogger.h"
#include "graphics/ImageData.h"
#include "graphics/Targa.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/assets/PackedFile.h"

namespace graphics {

std::string nextScreenshotName(const std::string& base)
{
    for (uint64_t i = 0;; ++i) {
        char number[24];
        // %02llu pads to two digits but grows past them: i = 7 gives "07" and i = 123 gives "123".
        // The loop ends only when a free name turns up.
        std::snprintf(number, sizeof number, "%02llu", static_cast<unsigned long long>(i));
        std::string name = base + number + ".tga";
        if (!PackedFile::exists(name))
            return name;
    }
}

void captureFrame(int32_t width, int32_t height, ImageData& image)
{
    const std::size_t size = static_cast<std::size_t>(width > 0 ? width : 0) *
                             static_cast<std::size_t>(height > 0 ? height : 0) * 3;
    image.release();
    image.bytesPerPixel = 3;
    image.width = width;
    image.height = height;
    image.alphaBits = 0;
    image.pixels = std::make_unique<uint8_t[]>(size);
    image.initialized = true;
    // Rows are packed tightly: the GL set-up makes the pack alignment 1.
    glTable().glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.get());
    uint8_t* pixels = image.pixels.get();
    // GL returns red, green, blue; swapping bytes 0 and 2 of each pixel gives the order a TGA file
    // stores.
    for (std::size_t i = 0; i + 2 < size; i += 3)
        std::swap(pixels[i], pixels[i + 2]);
}

bool writeScreenshot(const std::string& base, int32_t width, int32_t height)
{
    const std::string name = nextScreenshotName(base);
    ImageData image;
    captureFrame(width, height, image);
    if (!Targa().writeTarga(name, image)) {
        ErrorLog::error("Error writing screen shot '%s'\n", name.c_str());
        return false;
    }
    MessageLogger::getInstance()->writeLine("screenshot: " + name);
    return true;
}

bool takeScreenshot(const std::string& base)
{
    GLDisplayManager_WIN* display = GLDisplayManager_WIN::getInstance();
    return writeScreenshot(base, display->getWidth(), display->getHeight());
}

bool screenshotNow() { return takeScreenshot("screenshot"); }

EveryFrame& EveryFrame::instance()
{
    static EveryFrame handler;
    return handler;
}

void EveryFrame::run()
{
    ++counter;
    // With frequency 0 or 1 this fires on every pass; with 3 it fires on passes 3, 6 and 9.
    if (counter >= frequency) {
        counter = 0;
        takeScreenshot(base);
    }
}

} // namespace graphics
