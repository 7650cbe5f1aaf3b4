#pragma once
// The program's one OpenGL error check, called after drawing steps throughout the program.

#include <cstdint>
#include <string>

namespace graphics {

// The log text of an OpenGL error code ("Unknown OpenGL error" for codes GL 1.1 lacks).
std::string getGLErrorText(uint32_t code);

// Reads (and so clears) one pending GL error; when there was one and the error class "e" is
// on, logs `location` (the caller's file and line) and the error's text.
void printGLErrors(const std::string& location);

} // namespace graphics
