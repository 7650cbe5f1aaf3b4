#pragma once
// The process-wide handles of the game window: the window, the program instance, and the
// device and rendering contexts while a context exists.

#include "platforms/GLTypes.h"

struct PlatformData {
    static inline PlatformWindow* hWnd = nullptr;
    // The program itself stands for the module instance of the window system the game was
    // written for; nothing reads through it.
    static inline int programToken = 0;
    static inline void* hInstance = &programToken;
    static inline DeviceContext hDC = nullptr;
    static inline GLContextHandle hRC = nullptr;
};
