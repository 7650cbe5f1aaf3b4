#pragma once
// A display manager for the console benchmarks: only a size, no window.

#include <cstdint>

#include "platforms/GLDisplayManager.h"

class BenchDisplay : public GLDisplayManager {
public:
    BenchDisplay(int32_t width, int32_t height)
    {
        mMode.width = width;
        mMode.height = height;
    }
    bool initWindow() override { return false; }
    int32_t changeToResolution(const DisplayMode&, uint32_t) override { return 0; }
    int32_t tryToChangeResolution(const DisplayMode&) override { return 0; }
    void swapBuffers() override {}
};
