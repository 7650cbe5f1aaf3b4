/*
 * Keeps a process-wide record of the GL state last sent through GLStateCache and drops calls that
 * would set a value already recorded. Capability and client-array enums map to slots by their
 * position in two fixed tables. Enums outside the tables have no slot, so they always reach GL.
 * The cache and the extension flags live in function-local statics, built on first use and shared
 * by every caller. reset() restores the initial table but leaves the extension flags alone, and
 * initGLExtensions() only ever sets those flags to true.
 */
#include "graphics/GLStateCache.h"

#include <cstdlib>
#include <cstring>

#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"

namespace {

// Slot order matters: CacheState::capabilities is indexed by position in this table, so its
// initialiser marks only GL_TEXTURE_2D (slot 0) as on.
constexpr GLenum kCapabilities[] = {GL_TEXTURE_2D, GL_CULL_FACE, GL_BLEND, GL_CLIP_PLANE0,
                                    GL_CLIP_PLANE0 + 1, GL_CLIP_PLANE0 + 2, GL_CLIP_PLANE0 + 3,
                                    GL_CLIP_PLANE0 + 4};
constexpr GLenum kClientArrays[] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY};
// The counts come from the tables, so the CacheState arrays always have the same length as them.
constexpr int kCapabilityCount = sizeof kCapabilities / sizeof kCapabilities[0];
constexpr int kClientArrayCount = sizeof kClientArrays / sizeof kClientArrays[0];

struct CacheState {
    bool capabilities[kCapabilityCount] = {true, false, false, false, false, false, false, false};
    bool clientArrays[kClientArrayCount] = {false, false, false, false};
    GLenum matrixMode = GL_MODELVIEW;
    GLenum texEnvMode = GL_MODULATE;
    GLuint boundTexture = 0;
    Matrix4 baseMatrix;
    Matrix4 viewMatrix;
};

struct Extensions {
    bool clampToEdge = false;
    bool compiledVertexArray = false;
    void* lockArrays = nullptr;
    void* unlockArrays = nullptr;
};

CacheState& cache()
{
    static CacheState state;
    return state;
}

Extensions& extensions()
{
    static Extensions flags;
    return flags;
}

// A linear search that returns -1 for a value not in the table, which change() treats as uncached.
// Example: GL_BLEND gives 2 and GL_DEPTH_TEST gives -1.
template <std::size_t N>
int slotOf(const GLenum (&table)[N], GLenum value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == value)
            return static_cast<int>(i);
    return -1;
}

// Passes the change on when the slot is not cached or its remembered value differs.
void change(bool* slots, int slot, bool on, void (*call)(GLenum), GLenum value)
{
    // A slot of -1 skips both the comparison and the bookkeeping, so the GL call is made every
    // time.
    if (slot >= 0) {
        if (slots[slot] == on)
            return;
        slots[slot] = on;
    }
    call(value);
}

// GL 1.2 made clamp-to-edge core; the version string starts "major.minor".
bool versionAtLeast12(const char* version)
{
    if (version == nullptr)
        return false;
    char* end = nullptr;
    // strtol stops at the first non-digit, so "1.2.1" gives major 1 with end on the dot. A string
    // with no leading digits leaves end at the start and counts as too old. Examples: "2.0" and
    // "1.2" pass, "1.1" does not.
    const long major = std::strtol(version, &end, 10);
    if (end == version)
        return false;
    long minor = 0;
    if (*end == '.')
        minor = std::strtol(end + 1, nullptr, 10);
    return major > 1 || (major == 1 && minor >= 2);
}

} // namespace

void GLStateCache::enable(GLenum capability)
{
    change(cache().capabilities, slotOf(kCapabilities, capability), true, glTable().glEnable, capability);
}

void GLStateCache::disable(GLenum capability)
{
    change(cache().capabilities, slotOf(kCapabilities, capability), false, glTable().glDisable, capability);
}

void GLStateCache::enableClientState(GLenum array)
{
    change(cache().clientArrays, slotOf(kClientArrays, array), true, glTable().glEnableClientState, array);
}

void GLStateCache::disableClientState(GLenum array)
{
    change(cache().clientArrays, slotOf(kClientArrays, array), false, glTable().glDisableClientState, array);
}

void GLStateCache::setMatrixMode(GLenum mode)
{
    // The mode is compared before it is written, so setting the same mode again costs no GL call.
    if (cache().matrixMode == mode)
        return;
    cache().matrixMode = mode;
    glTable().glMatrixMode(mode);
}

void GLStateCache::setTexEnvMode(GLenum mode)
{
    if (cache().texEnvMode == mode)
        return;
    cache().texEnvMode = mode;
    glTable().glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(mode));
}

void GLStateCache::bindTexture(GLenum target, GLuint name)
{
    // A bind for any other target reaches neither GL nor the cache.
    if (target != GL_TEXTURE_2D || cache().boundTexture == name)
        return;
    cache().boundTexture = name;
    glTable().glBindTexture(GL_TEXTURE_2D, name);
}

// With the sentinel remembered, the next bindTexture of any other name goes through to GL.
void GLStateCache::forgetBoundTexture() { cache().boundTexture = NO_TEXTURE; }

void GLStateCache::setBaseMatrix(const Matrix4& matrix) { cache().baseMatrix = matrix; }
Matrix4 GLStateCache::getBaseMatrix() { return cache().baseMatrix; }

void GLStateCache::setViewMatrix(const float rotation[16], float x, float y, float z)
{
    Matrix4 r;
    r.set(rotation);
    setViewMatrix(r, x, y, z);
}

void GLStateCache::setViewMatrix(const Matrix4& rotation, float x, float y, float z)
{
    Matrix4 view;
    view.translate(x, y, z);
    view.preMultiply(rotation);
    cache().viewMatrix = view;
}

Matrix4 GLStateCache::getViewMatrix() { return cache().viewMatrix; }

// Assigning a fresh CacheState restores every default member initialiser at once, both matrices
// included; the extension flags are not touched.
void GLStateCache::reset() { cache() = CacheState{}; }

void initGLExtensions()
{
    GLFunctionTable& gl = glTable();
    const GLubyte* raw = gl.glGetString(GL_EXTENSIONS);
    // A null extension string becomes empty, so strstr finds nothing instead of reading through
    // null.
    const char* names = raw != nullptr ? reinterpret_cast<const char*>(raw) : "";
    Extensions& flags = extensions();
    if (std::strstr(names, "GL_EXT_compiled_vertex_array") != nullptr) {
        ErrorLog::error("Using EXT_compiled_vertex_array\n");
        // Looked up for completeness; no drawing path locks arrays.
        flags.lockArrays = gl.wglGetProcAddress != nullptr ? gl.wglGetProcAddress("glLockArraysEXT") : nullptr;
        flags.unlockArrays = gl.wglGetProcAddress != nullptr ? gl.wglGetProcAddress("glUnlockArraysEXT") : nullptr;
        // The flag is set whether or not the two entry points were found.
        flags.compiledVertexArray = true;
    }
    const GLubyte* version = gl.glGetString(GL_VERSION);
    // Either the extension name or a version of 1.2 or above turns the flag on; a null version
    // string counts as older.
    if (std::strstr(names, "GL_EXT_clamp_to_edge") != nullptr ||
        versionAtLeast12(reinterpret_cast<const char*>(version))) {
        ErrorLog::error("Using EXT_clamp_to_edge\n");
        flags.clampToEdge = true;
    }
}

bool hasClampToEdge() { return extensions().clampToEdge; }
bool hasCompiledVertexArray() { return extensions().compiledVertexArray; }
