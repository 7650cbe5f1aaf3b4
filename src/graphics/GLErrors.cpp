#include "graphics/GLErrors.h"

#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"

namespace graphics {

namespace {

const char* errorName(GLenum error)
{
    switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
    }
}

} // namespace

void printGLErrors(const std::string& location)
{
    const GLenum error = glTable().glGetError();
    if (error == GL_NO_ERROR || !ErrorLog::isEnabled('e'))
        return;
    ErrorLog::error("%s called printGLErrors().  See error below.\nOpenGL Error State was: %s\n", location.c_str(),
                    errorName(error));
}

} // namespace graphics
