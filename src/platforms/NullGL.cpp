/*
 * Builds a GL function table in which every entry, generated from the GL and wgl function lists,
 * returns glDefaultResult for its type, then replaces a few entries by hand: glGetString answers
 * an empty string, lists and textures get names from one shared counter, and the wgl calls succeed
 * with a single fake context. The table is made once, on the first call to nullGLTable, and is
 * returned by reference, so every caller shares it.
 */
#include "platforms/NullGL.h"

#include "platforms/GLTableSupport.h"

namespace {

// Each expansion defines null_<name> with the entry's own signature and ignores its parameters,
// which is why the unused-parameter warning is silenced.
#define OMBRIX_NULL_FN(result, name, params, args) \
    result null_##name params { return glDefaultResult<result>(); }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
OMBRIX_GL_FUNCTIONS(OMBRIX_NULL_FN)
OMBRIX_WGL_FUNCTIONS(OMBRIX_NULL_FN)
#pragma GCC diagnostic pop
#undef OMBRIX_NULL_FN

GLuint gNextName = 1;
int gContext = 0;

const GLubyte* emptyString(GLenum) { return reinterpret_cast<const GLubyte*>(""); }
GLuint genLists(GLsizei range) { return glTakeNames(gNextName, range); }
void genTextures(GLsizei n, GLuint* textures)
{
    // Names are taken through glTakeNames even when textures is null, and the loop then writes
    // nothing.
    const GLuint first = glTakeNames(gNextName, n);
    for (GLsizei i = 0; i < n && textures != nullptr; ++i)
        textures[i] = first + static_cast<GLuint>(i);
}
// Every created context is the address of gContext, so all contexts compare equal.
GLContextHandle createContext(DeviceContext) { return &gContext; }
int32_t succeed(DeviceContext) { return 1; }
int32_t makeCurrent(DeviceContext, GLContextHandle) { return 1; }
int32_t deleteContext(GLContextHandle) { return 1; }
int32_t choose(DeviceContext, const PixelFormatDescriptor*) { return 1; }
int32_t describe(DeviceContext, int32_t, uint32_t, PixelFormatDescriptor*) { return 1; }
int32_t setFormat(DeviceContext, int32_t, const PixelFormatDescriptor*) { return 1; }

GLFunctionTable makeTable()
{
    GLFunctionTable table;
#define OMBRIX_NULL_SET(result, name, params, args) table.name = &null_##name;
    OMBRIX_GL_FUNCTIONS(OMBRIX_NULL_SET)
    OMBRIX_WGL_FUNCTIONS(OMBRIX_NULL_SET)
#undef OMBRIX_NULL_SET
    table.glGetString = &emptyString;
    table.glGenLists = &genLists;
    table.glGenTextures = &genTextures;
    table.wglCreateContext = &createContext;
    table.wglSwapBuffers = &succeed;
    table.wglMakeCurrent = &makeCurrent;
    table.wglDeleteContext = &deleteContext;
    table.wglChoosePixelFormat = &choose;
    table.wglDescribePixelFormat = &describe;
    table.wglSetPixelFormat = &setFormat;
    return table;
}

} // namespace

GLFunctionTable& nullGLTable()
{
    static GLFunctionTable table = makeTable();
    return table;
}
