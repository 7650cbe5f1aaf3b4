#pragma once
// The renderer library: the OpenGL driver is chosen by a setting, loaded at run time and
// every entry point of GLEntryPoints.h is bound into a function table by name. The
// names are looked up with the system's symbol look-up on the loaded library itself,
// because SDL's and GLX's look-ups answer non-null even for names a driver lacks.

#include <cstdint>
#include <string>
#include <vector>

#include "platforms/GLEntryPoints.h"

// The system's run-time linker, replaceable in tests.
class LibraryLoader {
public:
    virtual ~LibraryLoader() = default;
    virtual void* open(const std::string& name) = 0;     // null when it does not load
    virtual void* symbol(void* module, const char* name) = 0;
    virtual bool close(void* module) = 0;
};

// dlopen / dlsym / dlclose.
LibraryLoader& systemLibraryLoader();

// This layer's own implementations of the wgl entry points (over SDL), by name.
void* contextEntryPoint(const char* name);

class RendererLibrary {
public:
    static constexpr const char* DEFAULT_LIBRARY = "libGL.so.1";
    static constexpr const char* GLIDE_DRIVER = "3dfxvgl.dll";
    static constexpr int MAX_MODULES = 10;

    // The process-wide library, binding boundGLTable() through the system loader.
    static RendererLibrary& instance();

    RendererLibrary(LibraryLoader& loader, GLFunctionTable& table);
    ~RendererLibrary() = default;
    RendererLibrary(const RendererLibrary&) = delete;
    RendererLibrary& operator=(const RendererLibrary&) = delete;

    // Chooses the library by the setting "user/daruzeviv/world/OpenGL_DLL" and loads it,
    // falling back to the default library; false when the default itself failed.
    bool setupRenderer();
    bool loadRendererLibrary(const std::string& name);
    void* findEntryPoint(const char* name);
    // Ends the process when no loaded module has the name.
    void* requireEntryPoint(const char* name);
    void unbindRenderer();
    // No 3dfx board exists on this platform.
    static bool probeGlideBoard() { return false; }

    bool using3dfxDriver() const { return mUsing3dfxDriver; }
    int moduleCount() const { return static_cast<int>(mModules.size()); }

private:
    LibraryLoader& mLoader;
    GLFunctionTable& mTable;
    std::vector<void*> mModules;
    bool mUsing3dfxDriver = false;
};
