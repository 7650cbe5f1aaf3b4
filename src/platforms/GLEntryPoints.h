/*
 * Declares every GL and wgl function as one row of two X-macro lists, giving its result type,
 * name, parameter list and argument list, and expands the rows here into pointer fields of
 * GLFunctionTable. GLEntryPoints.cpp expands the same lists, GL first, into its name array. Index
 * k of glEntryPointName and the k-th field of the table therefore name the same function, as long
 * as both expansions keep that order. All calls reach the table through one global pointer that
 * installGLTable moves. A field that binding left null must not be called.
 */
#pragma once
// The OpenGL entry-point table. Nothing links against an OpenGL library: every GL and
// wgl function the game calls is a pointer in one table, bound by name when the renderer
// library is loaded (RendererLibrary.h). Code draws through glTable():
//
//     GLFunctionTable& gl = glTable();
//     gl.glClear(GL_COLOR_BUFFER_BIT);
//
// Tests put another table in its place with installGLTable (RecordingGL.h records every
// call). The wgl entry points are this layer's own functions over SDL's context calls.

#include <cstddef>

#include "platforms/GLConstants.h"
#include "platforms/GLTypes.h"

// X(result, name, (parameters), (arguments)), in the order in which they are bound.
#define OMBRIX_GL_FUNCTIONS(X) \
    X(void, glColorPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr), (size, type, stride, ptr)) \
    X(void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr), (size, type, stride, ptr)) \
    X(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr), (size, type, stride, ptr)) \
    X(void, glBegin, (GLenum mode), (mode)) \
    X(void, glBitmap, (GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove, const GLubyte* bitmap), (width, height, xorig, yorig, xmove, ymove, bitmap)) \
    X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor)) \
    X(void, glCallList, (GLuint list), (list)) \
    X(void, glCallLists, (GLsizei n, GLenum type, const GLvoid* lists), (n, type, lists)) \
    X(void, glClear, (GLbitfield mask), (mask)) \
    X(void, glColor4fv, (const GLfloat* v), (v)) \
    X(void, glCullFace, (GLenum mode), (mode)) \
    X(void, glDepthFunc, (GLenum func), (func)) \
    X(void, glDepthRange, (GLclampd zNear, GLclampd zFar), (zNear, zFar)) \
    X(void, glDisableClientState, (GLenum cap), (cap)) \
    X(void, glEnableClientState, (GLenum cap), (cap)) \
    X(void, glEnd, (), ()) \
    X(void, glEndList, (), ()) \
    X(GLuint, glGenLists, (GLsizei range), (range)) \
    X(void, glHint, (GLenum target, GLenum mode), (target, mode)) \
    X(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params)) \
    X(void, glLightModelfv, (GLenum pname, const GLfloat* params), (pname, params)) \
    X(void, glListBase, (GLuint base), (base)) \
    X(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params)) \
    X(void, glNewList, (GLuint list, GLenum mode), (list, mode)) \
    X(void, glNormalPointer, (GLenum type, GLsizei stride, const GLvoid* ptr), (type, stride, ptr)) \
    X(void, glNormal3fv, (const GLfloat* v), (v)) \
    X(void, glOrtho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar), (left, right, bottom, top, zNear, zFar)) \
    X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param)) \
    X(void, glRasterPos2f, (GLfloat x, GLfloat y), (x, y)) \
    X(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
    X(void, glShadeModel, (GLenum mode), (mode)) \
    X(void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t)) \
    X(void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param)) \
    X(void, glTexGeni, (GLenum coord, GLenum pname, GLint param), (coord, pname, param)) \
    X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
    X(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
    X(void, glVertex3fv, (const GLfloat* v), (v)) \
    X(void, glAlphaFunc, (GLenum func, GLclampf ref), (func, ref)) \
    X(void, glClipPlane, (GLenum plane, const GLdouble* equation), (plane, equation)) \
    X(void, glColor3fv, (const GLfloat* v), (v)) \
    X(void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
    X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count)) \
    X(void, glGetIntegerv, (GLenum pname, GLint* params), (pname, params)) \
    X(void, glInitNames, (), ()) \
    X(void, glLoadName, (GLuint name), (name)) \
    X(void, glPointSize, (GLfloat size), (size)) \
    X(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode)) \
    X(void, glPopAttrib, (), ()) \
    X(void, glPushAttrib, (GLbitfield mask), (mask)) \
    X(void, glPushName, (GLuint name), (name)) \
    X(void, glReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels), (x, y, width, height, format, type, pixels)) \
    X(void, glRecti, (GLint x1, GLint y1, GLint x2, GLint y2), (x1, y1, x2, y2)) \
    X(GLint, glRenderMode, (GLenum mode), (mode)) \
    X(void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z)) \
    X(void, glSelectBuffer, (GLsizei size, GLuint* buffer), (size, buffer)) \
    X(void, glTexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
    X(void, glVertex2i, (GLint x, GLint y), (x, y)) \
    X(const GLubyte*, glGetString, (GLenum name), (name)) \
    X(GLenum, glGetError, (), ()) \
    X(void, glGetFloatv, (GLenum pname, GLfloat* params), (pname, params)) \
    X(void, glLoadIdentity, (), ()) \
    X(void, glLoadMatrixf, (const GLfloat* m), (m)) \
    X(void, glMatrixMode, (GLenum mode), (mode)) \
    X(void, glMultMatrixf, (const GLfloat* m), (m)) \
    X(void, glPopMatrix, (), ()) \
    X(void, glPushMatrix, (), ()) \
    X(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
    X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices), (mode, count, type, indices)) \
    X(void, glFinish, (), ()) \
    X(void, glLineWidth, (GLfloat width), (width)) \
    X(void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue)) \
    X(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha), (red, green, blue, alpha)) \
    X(void, glColor3ub, (GLubyte red, GLubyte green, GLubyte blue), (red, green, blue)) \
    X(void, glColor3ubv, (const GLubyte* v), (v)) \
    X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
    X(void, glBindTexture, (GLenum target, GLuint texture), (target, texture)) \
    X(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures)) \
    X(void, glDisable, (GLenum cap), (cap)) \
    X(void, glEnable, (GLenum cap), (cap)) \
    X(void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures)) \
    X(void, glTexImage2D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const GLvoid* pixels), (target, level, internalFormat, width, height, border, format, type, pixels)) \
    X(void, glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass)) \
    X(void, glStencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask)) \
    X(void, glClearStencil, (GLint s), (s)) \
    X(GLboolean, glIsEnabled, (GLenum cap), (cap)) \
    X(void, glDepthMask, (GLboolean flag), (flag)) \
    X(void, glColor4ubv, (const GLubyte* v), (v)) \
    X(void, glColor4ub, (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha), (red, green, blue, alpha)) \
    X(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
    X(void, glFrustum, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar), (left, right, bottom, top, zNear, zFar))

// The wgl entry points, bound after the GL ones, in this order.
#define OMBRIX_WGL_FUNCTIONS(X) \
    X(int32_t, wglSwapBuffers, (DeviceContext dc), (dc)) \
    X(GLContextHandle, wglCreateContext, (DeviceContext dc), (dc)) \
    X(int32_t, wglMakeCurrent, (DeviceContext dc, GLContextHandle context), (dc, context)) \
    X(int32_t, wglDeleteContext, (GLContextHandle context), (context)) \
    X(void*, wglGetProcAddress, (const char* name), (name)) \
    X(int32_t, wglSetPixelFormat, (DeviceContext dc, int32_t format, const PixelFormatDescriptor* request), (dc, format, request)) \
    X(int32_t, wglChoosePixelFormat, (DeviceContext dc, const PixelFormatDescriptor* request), (dc, request)) \
    X(int32_t, wglDescribePixelFormat, (DeviceContext dc, int32_t format, uint32_t size, PixelFormatDescriptor* out), (dc, format, size, out))

// One pointer per list row, in list order. A default-constructed table has every pointer null, so
// a replacement given to installGLTable needs only the entries the running code will call.
struct GLFunctionTable {
// Example: X(void, glClear, (GLbitfield mask), (mask)) becomes void(*glClear) (GLbitfield mask) =
// nullptr; the argument column is not used in this expansion.
#define OMBRIX_GL_TABLE_MEMBER(result, name, params, args) result(*name) params = nullptr;
    // The GL rows come first and the wgl rows follow, the same order as the name array, so field
    // positions and name indices agree.
    OMBRIX_GL_FUNCTIONS(OMBRIX_GL_TABLE_MEMBER)
    OMBRIX_WGL_FUNCTIONS(OMBRIX_GL_TABLE_MEMBER)
#undef OMBRIX_GL_TABLE_MEMBER
};

// Number of entry points and their names in binding order.
std::size_t glEntryPointCount();
// Indices run from 0 to glEntryPointCount() - 1; any other index gives an empty string.
const char* glEntryPointName(std::size_t index);

namespace platform_detail {
// The pointer glTable dereferences. It is initialized with the address of the bound table, a
// constant, so it is set before any dynamic initialization runs. installGLTable maps null back to
// the bound table, so that function never leaves it null.
extern GLFunctionTable* gCurrentGLTable;
}

// The table every GL call goes through.
inline GLFunctionTable& glTable() { return *platform_detail::gCurrentGLTable; }

// The table the renderer library binds (null entries until it is loaded).
GLFunctionTable& boundGLTable();

// Puts `table` in place of the bound table (not owned; it must outlive its use);
// null puts the bound table back.
void installGLTable(GLFunctionTable* table);
