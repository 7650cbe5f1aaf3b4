#include "graphics/GLSetup.h"

#include <string>

#include "graphics/GLStateCache.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/RegistryMap.h"

namespace graphics {

namespace {

float clearComponent(const char* name)
{
    const util::RegEntry& entry = util::RegistryMap::instance()->get(std::string("user/daruzeviv/world/") + name);
    return entry.exists() ? static_cast<float>(entry.getFloat()) : 0.0f;
}

const char* glString(GLFunctionTable& gl, GLenum name)
{
    const GLubyte* text = gl.glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "(none)";
}

} // namespace

void initGLState()
{
    GLFunctionTable& gl = glTable();
    if (util::RegistryMap::instance()->get("user/daruzeviv/world/clearColorR").exists())
        gl.glClearColor(clearComponent("clearColorR"), clearComponent("clearColorG"), clearComponent("clearColorB"),
                        clearComponent("clearColorA"));
    else
        gl.glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glEnable(GL_DITHER);
    gl.glEnable(GL_ALPHA_TEST);
    gl.glAlphaFunc(GL_GREATER, 0.0f);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glDisable(GL_LIGHTING);
    gl.glDisable(GL_COLOR_MATERIAL);
    gl.glShadeModel(GL_SMOOTH);
    gl.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new context starts with GL's defaults: the cache must not remember the old one.
    GLStateCache::reset();
    initGLExtensions();
    const std::string rule(80, '=');
    ErrorLog::writeLine(rule);
    ErrorLog::writeLine(std::string("GL vendor: ") + glString(gl, GL_VENDOR));
    ErrorLog::writeLine(std::string("GL renderer: ") + glString(gl, GL_RENDERER));
    ErrorLog::writeLine(std::string("GL version: ") + glString(gl, GL_VERSION));
    ErrorLog::writeLine(std::string("GL extensions: ") + glString(gl, GL_EXTENSIONS));
    ErrorLog::writeLine(rule);
}

} // namespace graphics
