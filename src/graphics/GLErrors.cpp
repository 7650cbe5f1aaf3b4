/*
 * Turns GL 1.1 error codes into log text and reports one pending GL error with the caller's
 * location.
 */
#include "graphics/GLErrors.h"

#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"

namespace graphics {

std::string getGLErrorText(uint32_t code)
{
    switch (code) {
    case GL_NO_ERROR: return "No OpenGL errors";
    case GL_INVALID_ENUM: return "Invalid GLenum passed to OpenGL";
    case GL_INVALID_VALUE: return "Invalid value (numeric argument) passed to OpenGL";
    case GL_INVALID_OPERATION: return "Invalid OpenGL operation executed";
    case GL_STACK_OVERFLOW: return "OpenGL stack overflow (most likely a matrix stack)";
    case GL_STACK_UNDERFLOW: return "OpenGL stack underflow (most likely a matrix stack)";
    case GL_OUT_OF_MEMORY: return "OpenGL is out of memory.  This is rare and probably a sign of something very bad";
    default: return "Unknown OpenGL error";
    }
}

void printGLErrors(const std::string& location)
{
    // glGetError returns and clears a single error flag, so any further pending errors wait for
    // the next check.
    const GLenum error = glTable().glGetError();
    // The error is read before the log class is tested, so it is cleared even when nothing is
    // logged.
    if (error == GL_NO_ERROR || !ErrorLog::isEnabled('e'))
        return;
    // The entry names the caller's location on its first line and the error text on the next.
    ErrorLog::writeLine(location + " called printGLErrors().  See error below.\nOpenGL Error State was: " +
                        getGLErrorText(error) + "\n");
}

} // namespace graphics
