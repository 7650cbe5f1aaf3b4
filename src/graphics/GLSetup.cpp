#include "graphics/GLSetup.h"

#include <algorithm>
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

// A driver names some 300 extensions: they are logged a few to a line, each line with the
// same label, so that the log stays readable and a filter on the label drops them all.
void logGLExtensionLines(const std::string& names)
{
    constexpr std::size_t kLineWidth = 100;
    std::string line;
    std::size_t at = 0;
    while (at < names.size()) {
        const std::size_t end = std::min(names.find(' ', at), names.size());
        const std::string name = names.substr(at, end - at);
        at = end + 1;
        if (name.empty())
            continue;
        if (!line.empty() && line.size() + 1 + name.size() > kLineWidth) {
            ErrorLog::writeLine("GL extensions: " + line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + name;
    }
    ErrorLog::writeLine("GL extensions: " + line); // the last line, or the empty list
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
    logGLExtensionLines(glString(gl, GL_EXTENSIONS));
    ErrorLog::writeLine(rule);
}

} // namespace graphics
