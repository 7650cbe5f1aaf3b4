// The wgl entry points of the GL table, served by SDL's context calls. A device context
// is the SDL window itself; the pixel format is fixed when the window is made, so the
// pixel-format calls only confirm it.
#include <SDL.h>

#include <cstring>

#include "platforms/RendererLibrary.h"
#include "platforms/SdlVideo.h"

namespace sdlgl {

int32_t swapBuffers(DeviceContext dc)
{
    if (dc == nullptr)
        return 0;
    SDL_GL_SwapWindow(sdlWindow(dc));
    return 1;
}

GLContextHandle createContext(DeviceContext dc)
{
    return dc != nullptr ? SDL_GL_CreateContext(sdlWindow(dc)) : nullptr;
}

int32_t makeCurrent(DeviceContext dc, GLContextHandle context)
{
    if (context == nullptr)
        return SDL_GL_MakeCurrent(nullptr, nullptr) == 0;
    return dc != nullptr && SDL_GL_MakeCurrent(sdlWindow(dc), context) == 0;
}

int32_t deleteContext(GLContextHandle context)
{
    if (context == nullptr)
        return 0;
    SDL_GL_DeleteContext(context);
    return 1;
}

void* getProcAddress(const char* name) { return name != nullptr ? SDL_GL_GetProcAddress(name) : nullptr; }

int32_t choosePixelFormat(DeviceContext dc, const PixelFormatDescriptor* request)
{
    return dc != nullptr && request != nullptr ? 1 : 0;
}

int32_t describePixelFormat(DeviceContext dc, int32_t format, uint32_t size, PixelFormatDescriptor* out)
{
    if (dc == nullptr || format != 1)
        return 0;
    if (out != nullptr && size >= sizeof(PixelFormatDescriptor)) {
        int value = 0;
        PixelFormatDescriptor described;
        // SDL cannot tell a software renderer before a context exists; the driver's
        // strings in the log say which one serves.
        described.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
        if (SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &value) == 0 && value != 0)
            described.flags |= PFD_DOUBLEBUFFER;
        int red = 0, green = 0, blue = 0;
        SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
        SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
        SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
        described.colorBits = static_cast<uint8_t>(red + green + blue);
        if (SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &value) == 0)
            described.depthBits = static_cast<uint8_t>(value);
        if (SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &value) == 0)
            described.stencilBits = static_cast<uint8_t>(value);
        *out = described;
    }
    return 1; // one format: the window's
}

int32_t setPixelFormat(DeviceContext dc, int32_t format, const PixelFormatDescriptor*)
{
    return dc != nullptr && format == 1 ? 1 : 0;
}

} // namespace sdlgl

namespace {
using namespace sdlgl;

struct OwnEntry {
    const char* name;
    void* address;
};

const OwnEntry kOwnEntries[] = {
    {"wglSwapBuffers", reinterpret_cast<void*>(&swapBuffers)},
    {"wglCreateContext", reinterpret_cast<void*>(&createContext)},
    {"wglMakeCurrent", reinterpret_cast<void*>(&makeCurrent)},
    {"wglDeleteContext", reinterpret_cast<void*>(&deleteContext)},
    {"wglGetProcAddress", reinterpret_cast<void*>(&getProcAddress)},
    {"wglSetPixelFormat", reinterpret_cast<void*>(&setPixelFormat)},
    {"wglChoosePixelFormat", reinterpret_cast<void*>(&choosePixelFormat)},
    {"wglDescribePixelFormat", reinterpret_cast<void*>(&describePixelFormat)},
};

} // namespace

void* contextEntryPoint(const char* name)
{
    for (const OwnEntry& entry : kOwnEntries) {
        if (std::strcmp(entry.name, name) == 0)
            return entry.address;
    }
    return nullptr;
}
