#pragma once
// The game takes a texture whose name holds "_a" 8 and 7 characters from its end for an
// animated one (frames "_a00" on, in any letter case, since texture paths are lower-cased);
// the tools refuse to make or name a still picture so.
#include <string>

namespace tools {

inline bool looksAnimated(const std::string& name)
{
    const std::size_t n = name.size();
    return n >= 8 && name[n - 8] == '_' && (name[n - 7] == 'a' || name[n - 7] == 'A');
}

} // namespace tools
