#pragma once
// SDL's video subsystem, started once for the display, the context calls and the
// message pump. Only the platform layer's own files include this.

#include <string>

#include "platforms/GLTypes.h"

struct SDL_Window;

// The game's window handle (and device context) is the SDL window itself.
inline SDL_Window* sdlWindow(PlatformWindow* window) { return reinterpret_cast<SDL_Window*>(window); }

// Starts SDL's video (and with it the event loop) on first call; false, with SDL's
// reason logged once, when there is no display.
bool openPlatformVideo();
// SDL's text for its last failure.
std::string platformVideoError();

// The wgl entry points over SDL (SdlContextFunctions.cpp); the display backend's
// pixel-format calls are the same.
namespace sdlgl {
int32_t swapBuffers(DeviceContext dc);
GLContextHandle createContext(DeviceContext dc);
int32_t makeCurrent(DeviceContext dc, GLContextHandle context);
int32_t deleteContext(GLContextHandle context);
void* getProcAddress(const char* name);
int32_t choosePixelFormat(DeviceContext dc, const PixelFormatDescriptor* request);
int32_t describePixelFormat(DeviceContext dc, int32_t format, uint32_t size, PixelFormatDescriptor* out);
int32_t setPixelFormat(DeviceContext dc, int32_t format, const PixelFormatDescriptor* request);
} // namespace sdlgl
