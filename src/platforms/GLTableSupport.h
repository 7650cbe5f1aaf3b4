#pragma once
// Helpers of the GL tables that stand in for a driver (RecordingGL, NullGL).

#include <type_traits>

#include "platforms/GLEntryPoints.h"

// The answer of an entry point that has nothing to say: zero, null, or nothing.
template <class R>
R glDefaultResult()
{
    if constexpr (std::is_void_v<R>)
        return;
    else
        return R{};
}

// Hands out `count` consecutive names from `next` (display lists, textures).
inline GLuint glTakeNames(GLuint& next, GLsizei count)
{
    const GLuint first = next;
    next += count > 0 ? static_cast<GLuint>(count) : 0;
    return first;
}
