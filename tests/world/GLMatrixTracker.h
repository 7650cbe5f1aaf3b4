#pragma once
// Follows the modelview matrix through the recording GL table (push, pop, load, multiply,
// scale) and maps every vertex that a draw call sends, from the vertex array or from
// glVertex3f, through it: the points as they land in world coordinates. Every call is
// still recorded.

#include <cstdio>
#include <string>
#include <vector>

#include "platforms/RecordingGL.h"
#include "util/math/Matrix.h"

namespace gltrack {

struct State {
    std::vector<Matrix4> stack{Matrix4()};
    const float* vertices = nullptr;
    std::vector<math::Point> drawn;
};

inline State& state()
{
    static State s;
    return s;
}

inline Matrix4 fromArray(const GLfloat* m)
{
    Matrix4 out;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            out(row, column) = m[4 * column + row];
    return out;
}

inline void multiply(const Matrix4& m)
{
    Matrix4 next = m;
    next.preMultiply(state().stack.back()); // current x m: m applies first
    state().stack.back() = next;
}

inline void emit(math::Point p)
{
    state().stack.back().transformPoint(p);
    state().drawn.push_back(p);
}

inline void record(const char* name, const std::string& args = "") { RecordingGL::active()->record(name, args); }

inline void pushMatrix()
{
    record("glPushMatrix");
    state().stack.push_back(state().stack.back());
}
inline void popMatrix()
{
    record("glPopMatrix");
    if (state().stack.size() > 1)
        state().stack.pop_back();
}
inline void loadMatrix(const GLfloat* m)
{
    record("glLoadMatrixf", "ptr");
    state().stack.back() = fromArray(m);
}
inline void multMatrix(const GLfloat* m)
{
    record("glMultMatrixf", "ptr");
    multiply(fromArray(m));
}
inline void scale(GLfloat x, GLfloat y, GLfloat z)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g, %g, %g", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(z));
    record("glScalef", text);
    Matrix4 s;
    s(0, 0) = x;
    s(1, 1) = y;
    s(2, 2) = z;
    multiply(s);
}
inline void vertexPointer(GLint, GLenum, GLsizei, const GLvoid* ptr)
{
    record("glVertexPointer", "ptr");
    state().vertices = static_cast<const float*>(ptr);
}
inline void drawElements(GLenum mode, GLsizei count, GLenum, const GLvoid* indices)
{
    record("glDrawElements", std::to_string(mode) + ", " + std::to_string(count));
    const auto* index = static_cast<const uint32_t*>(indices);
    for (GLsizei i = 0; i < count; ++i) {
        const float* v = state().vertices + 3 * index[i];
        emit(math::Point(v[0], v[1], v[2]));
    }
}
inline void vertex(GLfloat x, GLfloat y, GLfloat z)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g, %g, %g", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(z));
    record("glVertex3f", text);
    emit(math::Point(x, y, z));
}

// Installs the followers into the recording table for the tracker's lifetime.
class Tracker {
public:
    explicit Tracker(RecordingGL& gl)
    {
        state() = State();
        GLFunctionTable& t = gl.table();
        t.glPushMatrix = pushMatrix;
        t.glPopMatrix = popMatrix;
        t.glLoadMatrixf = loadMatrix;
        t.glMultMatrixf = multMatrix;
        t.glScalef = scale;
        t.glVertexPointer = vertexPointer;
        t.glDrawElements = drawElements;
        t.glVertex3f = vertex;
    }
    std::vector<math::Point>& drawn() { return state().drawn; }
    std::size_t depth() const { return state().stack.size(); }
};

} // namespace gltrack
