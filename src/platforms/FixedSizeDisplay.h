#pragma once
// A display manager that only has a size and opens no window: for benchmarks, fuzz
// harnesses and headless runs that convert between window pixels and console units.
//
//     static FixedSizeDisplay display(800, 600);
//     setConsoleDisplay(&display);

#include "platforms/GLDisplayManager.h"

class FixedSizeDisplay : public GLDisplayManager {
public:
    FixedSizeDisplay(int32_t width, int32_t height)
    {
        mMode.width = width;
        mMode.height = height;
    }
    bool initWindow() override { return false; }
    int32_t changeToResolution(const DisplayMode&, uint32_t) override { return 0; }
    int32_t tryToChangeResolution(const DisplayMode&) override { return 0; }
    void swapBuffers() override {}
};
