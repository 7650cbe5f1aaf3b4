#pragma once
// The process-wide handles of the game window: the window, the program instance, and the
// device and rendering contexts while a context exists.

#include "platforms/GLTypes.h"

struct PlatformData {
    static inline PlatformWindow* hWnd = nullptr;
    static inline void* hInstance = nullptr;
    static inline DeviceContext hDC = nullptr;
    static inline GLContextHandle hRC = nullptr;
};
