#pragma once
// A thin cache in front of the GL state that drawing code changes most: eight
// capabilities, four client arrays, the matrix mode, the texture environment mode and the
// bound 2-D texture. Calls that would not change the remembered value never reach GL.
// The cache is never read back from GL, so these states must only change through it.
// It also keeps the frame's base and view matrices and the extension flags.

#include <cstdint>

#include "platforms/GLTypes.h"
#include "util/math/Matrix.h"

class GLStateCache {
public:
    // The remembered texture that forces the next bind to reach GL.
    static constexpr GLuint NO_TEXTURE = 0xFFFFFFFFu;

    static void enable(GLenum capability);
    static void disable(GLenum capability);
    static void enableClientState(GLenum array);
    static void disableClientState(GLenum array);
    static void setMatrixMode(GLenum mode);
    static void setTexEnvMode(GLenum mode);
    // Only GL_TEXTURE_2D is bound; other targets are ignored.
    static void bindTexture(GLenum target, GLuint name);
    // Called after anything bound a texture around the cache.
    static void forgetBoundTexture();

    static void setBaseMatrix(const Matrix4& matrix);
    static Matrix4 getBaseMatrix();
    // view = rotation x T(x, y, z): the translation applies first.
    static void setViewMatrix(const float rotation[16], float x, float y, float z);
    static void setViewMatrix(const Matrix4& rotation, float x, float y, float z);
    static Matrix4 getViewMatrix();

    // Back to the initial table (texturing on, everything else off, GL_MODELVIEW,
    // GL_MODULATE, texture 0, identity matrices). Part of the set-up of every new context,
    // whose GL state starts fresh.
    static void reset();
};

// Probes the extension string once the context is current; part of the GL set-up.
void initGLExtensions();
bool hasClampToEdge();
bool hasCompiledVertexArray();
