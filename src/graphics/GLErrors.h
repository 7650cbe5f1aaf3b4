#pragma once
// The OpenGL error report of the drawing code.

#include <string>

namespace graphics {

// Reads one pending GL error; when there is one and the error class is on, logs where it
// was found and its name.
void printGLErrors(const std::string& location);

} // namespace graphics
