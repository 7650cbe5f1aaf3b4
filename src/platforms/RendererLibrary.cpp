/*
 * Loads an OpenGL driver through the injected loader and fills the referenced function table with
 * each GL and wgl entry point by name. setupRenderer picks the driver name, tries it, and falls
 * back to the default library. loadRendererLibrary adds each module to a capped list, which
 * findEntryPoint searches after the layer's own context functions. unbindRenderer closes the
 * modules and resets the table to empty.
 */
#include "platforms/RendererLibrary.h"

#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"

RendererLibrary& RendererLibrary::instance()
{
    static RendererLibrary library(systemLibraryLoader(), boundGLTable());
    return library;
}

RendererLibrary::RendererLibrary(LibraryLoader& loader, GLFunctionTable& table)
    : mLoader(loader), mTable(table)
{
}

bool RendererLibrary::setupRenderer()
{
    // The setting overrides everything; without it, the Glide driver is chosen only when a board
    // is found, and probeGlideBoard never reports one here.
    std::string name = DEFAULT_LIBRARY;
    mUsing3dfxDriver = false;
    const util::RegEntry& setting = util::RegistryMap::instance()->get("user/daruzeviv/world/OpenGL_DLL");
    if (setting.exists()) {
        name = setting.getString();
        if (compareNoCase(name, GLIDE_DRIVER) == 0)
            mUsing3dfxDriver = true;
    } else if (probeGlideBoard()) {
        name = GLIDE_DRIVER;
        mUsing3dfxDriver = true;
    }
    if (loadRendererLibrary(name))
        return true;
    // When the default was the first choice there is nothing to fall back to, so false is returned
    // instead of ending the process.
    if (name == DEFAULT_LIBRARY)
        return false;
    if (loadRendererLibrary(DEFAULT_LIBRARY)) {
        // The Glide flag stays set only if the Glide driver itself loaded.
        mUsing3dfxDriver = false;
        return true;
    }
    fatalError("Failed to load any opengl driver, including %s, exiting!\n", DEFAULT_LIBRARY);
}

bool RendererLibrary::loadRendererLibrary(const std::string& name)
{
    // At most MAX_MODULES libraries are kept loaded.
    if (static_cast<int>(mModules.size()) >= MAX_MODULES) {
        ErrorLog::error("Couldn't load library %s.\n", name.c_str());
        return false;
    }
    void* module = mLoader.open(name);
    if (module == nullptr) {
        ErrorLog::error("Couldn't load library %s.\n", name.c_str());
        return false;
    }
    mModules.push_back(module);
// Each entry must resolve: one missing name ends the process through requireEntryPoint, after the
// module has already been recorded.
#define OMBRIX_GL_BIND(result, fn, params, args) \
    mTable.fn = reinterpret_cast<decltype(mTable.fn)>(requireEntryPoint(#fn));
    OMBRIX_GL_FUNCTIONS(OMBRIX_GL_BIND)
    OMBRIX_WGL_FUNCTIONS(OMBRIX_GL_BIND)
#undef OMBRIX_GL_BIND
    return true;
}

void* RendererLibrary::findEntryPoint(const char* name)
{
    // The layer's own wgl functions win over any driver symbol of the same name; after them,
    // modules are searched in load order.
    if (void* own = contextEntryPoint(name))
        return own;
    for (void* module : mModules) {
        if (void* address = mLoader.symbol(module, name))
            return address;
    }
    return nullptr;
}

void* RendererLibrary::requireEntryPoint(const char* name)
{
    void* address = findEntryPoint(name);
    if (address == nullptr)
        fatalError("GetProcAddress(\"%s\") failed!", name);
    return address;
}

void RendererLibrary::unbindRenderer()
{
    for (void* module : mModules) {
        if (!mLoader.close(module))
            ErrorLog::error("UnbindRenderer: Error freeing module (.dll).\n");
    }
    mModules.clear();
    mTable = GLFunctionTable{};
}
