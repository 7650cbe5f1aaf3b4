#pragma once

#include <string>

namespace util {

// Full path of the running executable, or an empty string when it cannot be read.
std::string executablePath();

} // namespace util
