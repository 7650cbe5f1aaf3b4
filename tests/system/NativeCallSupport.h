#pragma once
// Arguments of a native call pushed as the machine pushes them: the last argument first,
// so the first lies just below `this`. Floats, texts and integers by their C++ type.

#include <string>
#include <type_traits>

#include "vm/StackOps.h"

namespace nativetest {

inline void pushArgs(StackOps&) {}

template <class First, class... Rest>
void pushArgs(StackOps& stack, First first, Rest... rest)
{
    pushArgs(stack, rest...);
    if constexpr (std::is_same_v<First, float>)
        stack.pushFloat(first);
    else if constexpr (std::is_same_v<First, const char*> || std::is_same_v<First, std::string>)
        stack.pushString(first);
    else
        stack.pushInt(first);
}

} // namespace nativetest
