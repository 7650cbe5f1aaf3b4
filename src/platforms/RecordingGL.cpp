/*
 * Fills a GL function table whose generated entries log their name and formatted arguments to the
 * active RecordingGL and return a value-initialized result; it then overrides the GL and wgl calls
 * whose answers tests read. Constructing a RecordingGL chains it onto the previously active one
 * through mPrevious and installs its table, and destruction reinstalls the previous table, or
 * none. Every table function reaches its recorder through RecordingGL::active(), so a recorder
 * must be alive while the table is installed, and recorders must end in the reverse order of their
 * construction.
 */
#include "platforms/RecordingGL.h"

#include <cstdio>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace {

// Pointers print only as null or ptr, so recordings don't depend on addresses. Floats use %g, so
// 0.5 prints as 0.5 and 1e-7 as 1e-07. Everything else, enums and booleans included, prints as a
// whole number.
template <class T>
std::string formatArg(T value)
{
    if constexpr (std::is_pointer_v<T>) {
        return value == nullptr ? "null" : "ptr";
    } else if constexpr (std::is_floating_point_v<T>) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    } else {
        return std::to_string(static_cast<long long>(value));
    }
}

template <class... Args>
std::string formatArgs(Args... args)
{
    std::string text;
    ((text += (text.empty() ? "" : ", ") + formatArg(args)), ...);
    return text;
}

template <class... Args>
RecordingGL& recordCall(const char* name, Args... args)
{
    // The active recorder is dereferenced without a check.
    RecordingGL& gl = *RecordingGL::active();
    gl.record(name, formatArgs(args...));
    return gl;
}

template <class Tuple>
void recordTuple(const char* name, const Tuple& args)
{
    // Unpacks the argument tuple built by a generated function into formatArgs.
    RecordingGL::active()->record(name, std::apply([](auto... a) { return formatArgs(a...); }, args));
}

// The default answer of a recorded function without behaviour of its own.
template <class R>
R defaultResult()
{
    if constexpr (std::is_void_v<R>)
        return;
    else
        return R{};
}

// Each generated record_<name> packs the macro's parenthesised argument list with std::make_tuple,
// logs it and returns the default.
#define OMBRIX_RECORDING_FN(result, name, params, args)   \
    result record_##name params                           \
    {                                                     \
        recordTuple(#name, std::make_tuple args);         \
        return defaultResult<result>();                   \
    }
OMBRIX_GL_FUNCTIONS(OMBRIX_RECORDING_FN)
#undef OMBRIX_RECORDING_FN

const GLubyte* answerGetString(GLenum name)
{
    RecordingGL& gl = recordCall("glGetString", name);
    const std::string* text = nullptr;
    switch (name) {
    case GL_VENDOR: text = &gl.vendor; break;
    case GL_RENDERER: text = &gl.renderer; break;
    case GL_VERSION: text = &gl.version; break;
    case GL_EXTENSIONS: text = &gl.extensions; break;
    // Other names are logged but answered with null.
    default: return nullptr;
    }
    // The pointer stays valid only until that string member changes or the recorder is destroyed.
    return reinterpret_cast<const GLubyte*>(text->c_str());
}

GLuint answerGenLists(GLsizei range)
{
    RecordingGL& gl = recordCall("glGenLists", range);
    const GLuint first = gl.nextList;
    // A range of zero or less returns the next name without reserving any. For example,
    // glGenLists(3) starting from 1 returns 1, and the next call returns 4.
    gl.nextList += range > 0 ? static_cast<GLuint>(range) : 0;
    return first;
}

void answerGenTextures(GLsizei n, GLuint* textures)
{
    RecordingGL& gl = recordCall("glGenTextures", n, textures);
    // Texture names come from their own counter, apart from list names.
    for (GLsizei i = 0; i < n && textures != nullptr; ++i)
        textures[i] = gl.nextTexture++;
}

void answerEnable(GLenum cap) { recordCall("glEnable", cap).enabled.insert(cap); }
void answerDisable(GLenum cap) { recordCall("glDisable", cap).enabled.erase(cap); }
// Only caps enabled through this recorder report as enabled; all of them start disabled.
GLboolean answerIsEnabled(GLenum cap) { return recordCall("glIsEnabled", cap).enabled.count(cap) ? 1 : 0; }

// The number of values a query writes, so that the zero-fill covers a whole matrix or rectangle;
// any other name is filled as one value.
int valueCount(GLenum pname)
{
    switch (pname) {
    case GL_MODELVIEW_MATRIX:
    case GL_PROJECTION_MATRIX:
    case GL_TEXTURE_MATRIX:
        return 16;
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX:
    case GL_COLOR_CLEAR_VALUE:
    case GL_CURRENT_COLOR:
        return 4;
    default:
        return 1;
    }
}

void answerGetIntegerv(GLenum pname, GLint* params)
{
    recordCall("glGetIntegerv", pname, params);
    if (params != nullptr)
        std::memset(params, 0, sizeof(GLint) * static_cast<std::size_t>(valueCount(pname)));
}

void answerGetFloatv(GLenum pname, GLfloat* params)
{
    recordCall("glGetFloatv", pname, params);
    for (int i = 0; params != nullptr && i < valueCount(pname); ++i)
        params[i] = 0.0f;
}

void answerReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels)
{
    RecordingGL& gl = recordCall("glReadPixels", x, y, width, height, format, type, pixels);
    // Only unsigned-byte RGB and RGBA reads are filled; other formats or types are logged and the
    // buffer is left untouched.
    const int channels = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 0;
    if (pixels == nullptr || type != GL_UNSIGNED_BYTE || channels == 0 || width <= 0 || height <= 0)
        return;
    auto* out = static_cast<GLubyte*>(pixels);
    // Each pixel gets the first channels bytes of pixel. For example, a 2x1 RGB read with pixel
    // {10,20,30,40} writes 10,20,30,10,20,30.
    for (GLsizei i = 0; i < width * height; ++i)
        for (int c = 0; c < channels; ++c)
            *out++ = gl.pixel[static_cast<std::size_t>(c)];
}

int gFakeContext;

// The wgl answers give 1 for success and 0 when the entry's name is in failing, and the call is
// logged either way.
int32_t answerSwapBuffers(DeviceContext dc) { return !recordCall("wglSwapBuffers", dc).fails("wglSwapBuffers"); }
GLContextHandle answerCreateContext(DeviceContext dc)
{
    return recordCall("wglCreateContext", dc).fails("wglCreateContext") ? nullptr : &gFakeContext;
}
int32_t answerMakeCurrent(DeviceContext dc, GLContextHandle context)
{
    return !recordCall("wglMakeCurrent", dc, context).fails("wglMakeCurrent");
}
int32_t answerDeleteContext(GLContextHandle context)
{
    return !recordCall("wglDeleteContext", context).fails("wglDeleteContext");
}
void* answerGetProcAddress(const char* name)
{
    // The name is logged as text, not as ptr, and null is always returned.
    RecordingGL::active()->record("wglGetProcAddress", name != nullptr ? name : "null");
    return nullptr;
}
int32_t answerSetPixelFormat(DeviceContext dc, int32_t format, const PixelFormatDescriptor* request)
{
    return recordCall("wglSetPixelFormat", dc, format, request).fails("wglSetPixelFormat") ? 0 : 1;
}
int32_t answerChoosePixelFormat(DeviceContext dc, const PixelFormatDescriptor* request)
{
    return recordCall("wglChoosePixelFormat", dc, request).fails("wglChoosePixelFormat") ? 0 : 1;
}
int32_t answerDescribePixelFormat(DeviceContext dc, int32_t format, uint32_t size, PixelFormatDescriptor* out)
{
    if (recordCall("wglDescribePixelFormat", dc, format, size, out).fails("wglDescribePixelFormat"))
        return 0;
    if (out != nullptr) {
        *out = PixelFormatDescriptor{};
        out->flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    }
    return 1;
}

} // namespace

RecordingGL::RecordingGL()
{
#define OMBRIX_RECORDING_SET(result, name, params, args) mTable.name = &record_##name;
    OMBRIX_GL_FUNCTIONS(OMBRIX_RECORDING_SET)
#undef OMBRIX_RECORDING_SET
    mTable.glGetString = &answerGetString;
    mTable.glGenLists = &answerGenLists;
    mTable.glGenTextures = &answerGenTextures;
    mTable.glEnable = &answerEnable;
    mTable.glDisable = &answerDisable;
    mTable.glIsEnabled = &answerIsEnabled;
    mTable.glGetIntegerv = &answerGetIntegerv;
    mTable.glGetFloatv = &answerGetFloatv;
    mTable.glReadPixels = &answerReadPixels;
    mTable.wglSwapBuffers = &answerSwapBuffers;
    mTable.wglCreateContext = &answerCreateContext;
    mTable.wglMakeCurrent = &answerMakeCurrent;
    mTable.wglDeleteContext = &answerDeleteContext;
    mTable.wglGetProcAddress = &answerGetProcAddress;
    mTable.wglSetPixelFormat = &answerSetPixelFormat;
    mTable.wglChoosePixelFormat = &answerChoosePixelFormat;
    mTable.wglDescribePixelFormat = &answerDescribePixelFormat;
    // Remembering the recorder that was active lets a nested recorder restore it when it ends.
    mPrevious = sActive;
    sActive = this;
    installGLTable(&mTable);
}

RecordingGL::~RecordingGL()
{
    sActive = mPrevious;
    // With no earlier recorder, no table is installed.
    installGLTable(mPrevious != nullptr ? &mPrevious->mTable : nullptr);
}

std::vector<std::string> RecordingGL::names() const
{
    std::vector<std::string> result;
    for (const Call& call : mCalls)
        result.push_back(call.name);
    return result;
}

std::vector<std::string> RecordingGL::lines() const
{
    std::vector<std::string> result;
    for (const Call& call : mCalls)
        result.push_back(call.name + "(" + call.args + ")");
    return result;
}

// Counts exact name matches over every call since construction or the last clear().
int RecordingGL::count(const std::string& name) const
{
    int n = 0;
    for (const Call& call : mCalls)
        n += call.name == name ? 1 : 0;
    return n;
}
