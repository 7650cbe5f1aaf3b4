/*
 * Keeps a queue of world-space debug arrows and draws them, and draws oriented-box outlines,
 * calling the GL function table directly. addDebugVector appends to one function-local list.
 * drawDebugVectors draws every entry, and expireDebugVectors counts lifetimes down and removes
 * finished entries, so an arrow lives for as many draw/expire rounds as its count. Texturing is
 * switched off through GLStateCache while lines are drawn and switched back on afterwards.
 */
#include "graphics/GraphicsDebug.h"

#include <string>
#include <vector>

#include "graphics/GLErrors.h"
#include "graphics/GLStateCache.h"
#include "platforms/GLEntryPoints.h"
#include "util/math/CoordFrame.h"
#include "util/math/Matrix.h"
#include "util/ErrorLog.h"

namespace graphics {

namespace {

struct DebugVector {
    CoordFrame frame;
    Color colour{11};
    int framesLeft = 0;
};

// A vector keeps its capacity: the physics queue arrows every tick without allocating.
std::vector<DebugVector>& debugVectors()
{
    static std::vector<DebugVector> vectors;
    return vectors;
}

void drawVector(GLFunctionTable& gl, const DebugVector& v)
{
    gl.glColor3ub(v.colour.getRed(), v.colour.getGreen(), v.colour.getBlue());
    math::Vector f(v.frame.forward);
    const float length = f.length();
    f.normalize();
    math::Vector u(v.frame.up);
    u.normalize();
    const math::Vector s = math::cross(u, f);
    gl.glPushMatrix();
    gl.glTranslatef(v.frame.position.x, v.frame.position.y, v.frame.position.z);
    // This column-major matrix has columns f, s and u, so local x runs along the arrow. The shaft
    // and head are drawn in that local frame, after the translate to the base.
    const GLfloat m[16] = {f.x, f.y, f.z, 0.0f, s.x, s.y, s.z, 0.0f, u.x, u.y, u.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    gl.glMultMatrixf(m);
    gl.glBegin(GL_LINES);
    gl.glVertex3f(0.0f, 0.0f, 0.0f);
    gl.glVertex3f(length, 0.0f, 0.0f);
    // The head is four lines from the tip, each running 0.15 back to a corner of a 0.15-wide
    // square around the shaft, whatever the arrow's length.
    const float back = length - 0.15f;
    const float head[4][2] = {{-0.075f, -0.075f}, {0.075f, -0.075f}, {-0.075f, 0.075f}, {0.075f, 0.075f}};
    for (const auto& corner : head) {
        gl.glVertex3f(length, 0.0f, 0.0f);
        gl.glVertex3f(back, corner[0], corner[1]);
    }
    gl.glEnd();
    gl.glPopMatrix();
}

constexpr std::size_t MAX_DEBUG_VECTORS = 4096;
bool debugVectorsWarnedFull = false;

void line(GLFunctionTable& gl, float x0, float y0, float x1, float y1)
{
    gl.glVertex3f(x0, y0, 0.0f);
    gl.glVertex3f(x1, y1, 0.0f);
}

} // namespace

void addDebugVector(const math::Point& base, const math::Vector& vector, const Color& colour, int frames)
{
    DebugVector v;
    v.frame.position = base;
    v.frame.forward = vector;
    // The up direction is always +z; it only sets how the head's square is turned.
    v.frame.up = math::Vector(0.0f, 0.0f, 1.0f);
    v.colour = colour;
    v.framesLeft = frames;
    auto& vectors = debugVectors();
    // Only the game frame expires arrows; where none is drawn (the console, a headless run)
    // the physics would queue them for ever, so the list stops at a size no frame reaches.
    if (vectors.size() >= MAX_DEBUG_VECTORS) {
        if (!debugVectorsWarnedFull && ErrorLog::isEnabled('w'))
            ErrorLog::writeLine("Warn: more than " + std::to_string(MAX_DEBUG_VECTORS) +
                                " debug vectors waiting to be drawn; further ones are dropped.\n");
        // The flag is set on the first drop whether or not the warning was written, so at most one
        // warning appears.
        debugVectorsWarnedFull = true;
        return;
    }
    vectors.push_back(v);
}

void drawDebugVectors()
{
    GLFunctionTable& gl = glTable();
    GLStateCache::disable(GL_TEXTURE_2D);
    for (const DebugVector& v : debugVectors())
        drawVector(gl, v);
    GLStateCache::enable(GL_TEXTURE_2D);
}

void expireDebugVectors()
{
    auto& vectors = debugVectors();
    for (DebugVector& v : vectors)
        if (v.framesLeft > 0)
            --v.framesLeft;
    // Example: a count of 2 survives one expiry and is removed at the second. A count of 0 is
    // removed at the first expiry. A negative count is never decremented, so it never reaches 0.
    std::erase_if(vectors, [](const DebugVector& v) { return v.framesLeft == 0; });
}

int debugVectorCount() { return static_cast<int>(debugVectors().size()); }
void clearDebugVectors() { debugVectors().clear(); }

void drawDebugBox(const OrientedBox& box, const Color& colour)
{
    GLFunctionTable& gl = glTable();
    GLStateCache::disable(GL_BLEND);
    GLStateCache::disable(GL_TEXTURE_2D);
    // GL_DEPTH_TEST has no cache slot, so this call always reaches GL; with depth testing off the
    // outline shows through geometry.
    GLStateCache::disable(GL_DEPTH_TEST);
    printGLErrors("GraphicsDebug.cpp line 431");
    gl.glColor3ub(colour.getRed(), colour.getGreen(), colour.getBlue());
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    // The view matrix replaces the current modelview inside the push, so the box is placed from
    // world space whatever model matrix the caller had loaded.
    gl.glLoadMatrixf(GLStateCache::getViewMatrix().data());
    const Matrix4 frame(CoordFrame(box.centre, box.axis0, box.axis2));
    gl.glMultMatrixf(frame.data());
    gl.glLineWidth(1.0f);
    const float e0 = box.halfExtent0;
    const float e1 = box.halfExtent1;
    gl.glBegin(GL_LINES);
    // The lines lie in the box's mid-plane: the rectangle ±e0 by ±e1, a tick out of the middle of
    // each side half the other extent long, and a last tick from the centre along +x a quarter of
    // e0. Example with e0 2 and e1 1: the corners are (±2, ±1), side ticks end at (2.5, 0) and (0,
    // -2), and the centre tick ends at (0.5, 0).
    line(gl, e0, e1, e0, -e1);
    line(gl, e0, 0.0f, e0 + e1 / 2.0f, 0.0f);
    line(gl, e0, -e1, -e0, -e1);
    line(gl, 0.0f, -e1, 0.0f, -e1 - e0 / 2.0f);
    line(gl, -e0, -e1, -e0, e1);
    line(gl, -e0, 0.0f, -e0 - e1 / 2.0f, 0.0f);
    line(gl, -e0, e1, e0, e1);
    line(gl, 0.0f, e1, 0.0f, e1 + e0 / 2.0f);
    line(gl, 0.0f, 0.0f, e0 / 4.0f, 0.0f);
    gl.glEnd();
    gl.glPopMatrix();
    printGLErrors("GraphicsDebug.cpp line 556");
    // Only texturing is turned back on.
    GLStateCache::enable(GL_TEXTURE_2D);
}

} // namespace graphics
