/*
 * Draws flat console shapes with OpenGL through glTable and GLStateCache. drawLines turns a
 * polyline into a quad strip: each segment is offset by the half width to both sides, neighbouring
 * offset edges are intersected to mitre the joints, and the vertices and texture coordinates stay
 * in members so the last strip can be read back. The line, outline and cut-corner helpers convert
 * a pixel width and call drawLines; filled shapes are drawn directly as immediate-mode quads or a
 * polygon. Texturing is switched off for untextured shapes and on again afterwards.
 */
#include "consoleui/GuiDrawer.h"

#include <cmath>

#include "consoleui/Console2D.h"
#include "graphics/GLStateCache.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"

namespace {

// One offset edge of a segment: its start point and the segment's direction, not normalised.
struct LineRecord {
    float x, z;   // start
    float dx, dz; // full difference to the next point
};

// Loaded the first time a textured line is drawn and kept for the run.
graphics::Texture* defaultLineTexture()
{
    static int index = TextureManager::loadTexture("textures/txbs_outline.tga");
    return TextureManager::getTexture(index);
}

// Where the previous edge line meets this one; this edge's start when they are parallel.
void joint(const LineRecord& p, const LineRecord& q, float& x, float& z)
{
    // det is zero for parallel directions; the tolerance also treats nearly parallel edges as
    // parallel, where t would grow very large.
    const float det = p.dz * q.dx - p.dx * q.dz;
    if (det >= 0.0001f || det <= -0.0001f) {
        // Example: a turn through (0,0), (2,0), (2,2) with half width 1 gives edges starting at
        // (0,1) and (1,0); det is -4, t is 0.5 and the joint is (1,1); the other side meets at
        // (3,-1).
        const float t = (q.dx * (q.z - p.z) - q.dz * (q.x - p.x)) / det;
        x = p.x + t * p.dx;
        z = p.z + t * p.dz;
    } else {
        x = q.x;
        z = q.z;
    }
}

void setColor(Color color)
{
    glTable().glColor4ub(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
}

} // namespace

float GuiDrawer::halfWidthConsole(int pixels)
{
    // Half the pixel width, converted along x only.
    float x = static_cast<float>(pixels) / 2.0f;
    float y = 0.0f;
    pixelToConsole(x, y);
    return x;
}

void GuiDrawer::drawLines(const std::vector<math::Point>& points, Color color, bool closed, float halfWidth,
                          bool textured, graphics::Texture* texture)
{
    const int n = static_cast<int>(points.size());
    if (n < 2) {
        ErrorLog::error("Drawing Lines with GuiDrawer with only %d points -- you need at least 2 points to draw "
                        "lines, brainiac.\n",
                        n);
        return;
    }
    // Only logged; drawing still goes ahead.
    if (n == 2 && closed)
        ErrorLog::error("Drawing Looped Lines with GuiDrawer with only 2 points -- believe you me, you don't want to "
                        "draw a loop between two points... intersecting parallel lines is rather horrific.\n");

    if (textured) {
        graphics::Texture* standard = defaultLineTexture();
        // A given texture wins over the default one; with neither, nothing is bound here.
        graphics::Texture* use = texture != nullptr ? texture : standard;
        if (use != nullptr) {
            if (use->needsCaching())
                use->cache();
            use->bind();
        }
    } else {
        GLStateCache::disable(GL_TEXTURE_2D);
    }

    // A loop has one more segment, from the last point back to the first.
    const int m = closed ? n : n - 1;
    std::vector<LineRecord> first(static_cast<std::size_t>(m));
    std::vector<LineRecord> second(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
        const math::Point& p = points[static_cast<std::size_t>(i)];
        const math::Point& next = points[static_cast<std::size_t>((i + 1) % n)];
        const float dx = next.x - p.x;
        const float dz = next.z - p.z;
        // A segment of length 0 has no direction: its edges lie on the point.
        const float length = std::sqrt(dx * dx + dz * dz);
        const float scale = length > 0.0f ? halfWidth / length : 0.0f;
        // (nx, nz) is the direction turned a quarter and scaled to the half width; first is offset
        // one way, second the other.
        const float nx = -dz * scale;
        const float nz = dx * scale;
        first[static_cast<std::size_t>(i)] = {p.x + nx, p.z + nz, dx, dz};
        second[static_cast<std::size_t>(i)] = {p.x - nx, p.z - nz, dx, dz};
    }

    mVertices.clear();
    mTexCoords.clear();
    auto pair = [this](float x1, float z1, float x2, float z2, float u, float v1, float u2, float v2) {
        mVertices.insert(mVertices.end(), {x1, 0.0f, z1, x2, 0.0f, z2});
        mTexCoords.insert(mTexCoords.end(), {u, v1, u2, v2});
    };
    for (int i = 0; i < m; ++i) {
        const LineRecord& a = first[static_cast<std::size_t>(i)];
        const LineRecord& b = second[static_cast<std::size_t>(i)];
        float ax = a.x, az = a.z, bx = b.x, bz = b.z;
        // The open line's first pair keeps the plain offset starts; every other pair, and each
        // pair of a loop, sits on the joint with the previous segment.
        if (i > 0 || closed) {
            const std::size_t j = static_cast<std::size_t>((i - 1 + m) % m);
            joint(first[j], a, ax, az);
            joint(second[j], b, bx, bz);
        }
        // u runs from mUStart to mUEnd by point index. Example: three open points give 0, 0.5 and,
        // from the end pair, 1 with the default range.
        const float u = mUStart + (mUEnd - mUStart) * static_cast<float>(i) / static_cast<float>(n - 1);
        pair(ax, az, bx, bz, u, mVStart, u, mVEnd);
    }
    if (closed) {
        // A loop closes by repeating the first pair: x and z of its two vertices.
        pair(mVertices[0], mVertices[2], mVertices[3], mVertices[5], 0.0f, 0.0f, 0.0f, 1.0f);
    } else {
        const LineRecord& a = first.back();
        const LineRecord& b = second.back();
        // An open line ends on the last point's offsets: the last segment's start plus its full
        // difference.
        pair(a.x + a.dx, a.z + a.dz, b.x + b.dx, b.z + b.dz, mUEnd, mVStart, mUEnd, mVEnd);
    }

    GLFunctionTable& gl = glTable();
    GLStateCache::disableClientState(GL_COLOR_ARRAY);
    GLStateCache::enableClientState(GL_VERTEX_ARRAY);
    GLStateCache::enableClientState(GL_TEXTURE_COORD_ARRAY);
    setColor(color);
    gl.glVertexPointer(3, GL_FLOAT, 0, mVertices.data());
    gl.glTexCoordPointer(2, GL_FLOAT, 0, mTexCoords.data());
    // Two vertices per pair, so an open line of n points draws n pairs and a loop n + 1.
    gl.glDrawArrays(GL_QUAD_STRIP, 0, static_cast<GLsizei>(mVertices.size() / 3));

    // The textured path leaves its texture bound.
    if (!textured)
        GLStateCache::enable(GL_TEXTURE_2D);
}

void GuiDrawer::drawLinesPixelWidth(const std::vector<math::Point>& points, Color color, bool closed, int width,
                                    bool textured, graphics::Texture* texture)
{
    drawLines(points, color, closed, halfWidthConsole(width), textured, texture);
}

void GuiDrawer::drawLine(float x0, float z0, float x1, float z1, Color color, int width)
{
    drawLines({math::Point(x0, 0.0f, z0), math::Point(x1, 0.0f, z1)}, color, false, halfWidthConsole(width), false,
              nullptr);
}

void GuiDrawer::drawRect(float x0, float z0, float x1, float z1, Color color, bool filled, int lineWidth)
{
    if (!filled) {
        // Corners in order, closed so the side back to the start is drawn too.
        drawLines({math::Point(x0, 0.0f, z0), math::Point(x0, 0.0f, z1), math::Point(x1, 0.0f, z1),
                   math::Point(x1, 0.0f, z0)},
                  color, true, halfWidthConsole(lineWidth), false, nullptr);
        return;
    }
    GLFunctionTable& gl = glTable();
    GLStateCache::disable(GL_TEXTURE_2D);
    setColor(color);
    gl.glBegin(GL_QUADS);
    gl.glVertex3f(x0, 0.0f, z0);
    gl.glVertex3f(x0, 0.0f, z1);
    gl.glVertex3f(x1, 0.0f, z1);
    gl.glVertex3f(x1, 0.0f, z0);
    gl.glEnd();
    GLStateCache::enable(GL_TEXTURE_2D);
}

void GuiDrawer::drawCutCornerRect(float x0, float z0, float x1, float z1, Color color, bool filled, int lineWidth)
{
    const float h = halfWidthConsole(lineWidth);
    // Eight points going round the rectangle, each corner cut by the half line width.
    const std::vector<math::Point> corners = {
        math::Point(x0, 0.0f, z0 + h), math::Point(x0, 0.0f, z1 - h), math::Point(x0 + h, 0.0f, z1),
        math::Point(x1 - h, 0.0f, z1), math::Point(x1, 0.0f, z1 - h), math::Point(x1, 0.0f, z0 + h),
        math::Point(x1 - h, 0.0f, z0), math::Point(x0 + h, 0.0f, z0)};
    if (!filled) {
        drawLines(corners, color, true, h, false, nullptr);
        return;
    }
    GLFunctionTable& gl = glTable();
    GLStateCache::disable(GL_TEXTURE_2D);
    setColor(color);
    gl.glBegin(GL_POLYGON);
    for (const math::Point& p : corners)
        gl.glVertex3f(p.x, 0.0f, p.z);
    gl.glEnd();
    GLStateCache::enable(GL_TEXTURE_2D);
}
