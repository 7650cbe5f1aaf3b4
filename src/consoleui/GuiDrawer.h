#pragma once
// The console's flat shapes, drawn in the current component frame in the console plane
// (x horizontal, z vertical, y = 0): polylines and loops of any width as textured quad
// strips with mitred joints, lines, rectangles and rectangles with cut corners.

#include <vector>

#include "util/Color.h"
#include "util/math/Vector.h"

namespace graphics {
class Texture;
}

class GuiDrawer {
public:
    GuiDrawer() = default;

    void setTexStart(float u) { mUStart = u; }
    float getTexStart() const { return mUStart; }
    void setTexEnd(float u) { mUEnd = u; }
    float getTexEnd() const { return mUEnd; }

    // Only x and z of the points are used; the half width is in console units.
    void drawLines(const std::vector<math::Point>& points, Color color, bool closed, float halfWidth, bool textured,
                   graphics::Texture* texture);
    void drawLinesPixelWidth(const std::vector<math::Point>& points, Color color, bool closed, int width,
                             bool textured, graphics::Texture* texture);
    void drawLine(float x0, float z0, float x1, float z1, Color color, int width);
    void drawRect(float x0, float z0, float x1, float z1, Color color, bool filled, int lineWidth);
    void drawCutCornerRect(float x0, float z0, float x1, float z1, Color color, bool filled, int lineWidth);

    // The strip the last drawLines built: 3 floats per vertex, 2 per texture coordinate.
    const std::vector<float>& lastVertices() const { return mVertices; }
    const std::vector<float>& lastTexCoords() const { return mTexCoords; }

private:
    static float halfWidthConsole(int pixels);

    float mUStart = 0.0f;
    float mUEnd = 1.0f;
    float mVStart = 0.0f;
    float mVEnd = 1.0f;
    std::vector<float> mVertices;
    std::vector<float> mTexCoords;
};
