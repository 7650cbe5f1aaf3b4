/*
 * Expands both entry-point lists into a name array in binding order, and owns the bound table and
 * the current-table pointer that glTable reads, which starts at the bound table.
 */
#include "platforms/GLEntryPoints.h"

#include <array>

namespace {

#define OMBRIX_GL_NAME(result, name, params, args) #name,
constexpr std::array kNames{OMBRIX_GL_FUNCTIONS(OMBRIX_GL_NAME) OMBRIX_WGL_FUNCTIONS(OMBRIX_GL_NAME)};
#undef OMBRIX_GL_NAME

GLFunctionTable gBoundTable;

} // namespace

GLFunctionTable* platform_detail::gCurrentGLTable = &gBoundTable;

std::size_t glEntryPointCount() { return kNames.size(); }

const char* glEntryPointName(std::size_t index)
{
    // Out-of-range indices give an empty string instead of reading past the array.
    return index < kNames.size() ? kNames[index] : "";
}

GLFunctionTable& boundGLTable() { return gBoundTable; }

void installGLTable(GLFunctionTable* table)
{
    platform_detail::gCurrentGLTable = table != nullptr ? table : &gBoundTable;
}
