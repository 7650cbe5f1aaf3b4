/*
 * Loads shared libraries through POSIX dlopen, dlsym and dlclose, behind one process-wide loader
 * that systemLibraryLoader creates on its first call.
 */
#include <dlfcn.h>

#include "platforms/RendererLibrary.h"

namespace {

class DlLoader : public LibraryLoader {
public:
    // RTLD_NOW resolves every symbol at open, so unresolved symbols fail here; RTLD_LOCAL keeps
    // the library's symbols out of later lookups.
    void* open(const std::string& name) override { return ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL); }
    void* symbol(void* module, const char* name) override { return ::dlsym(module, name); }
    bool close(void* module) override { return ::dlclose(module) == 0; }
};

} // namespace

LibraryLoader& systemLibraryLoader()
{
    static DlLoader loader;
    return loader;
}
