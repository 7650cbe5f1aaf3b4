/*
 * Small helpers shared by the textured controls: a texture lookup through the texture manager,
 * binding with caching on demand, setting the color, immediate-mode quads in the y = 0 plane, and
 * turning script floats into ints.
 */
#include "consoleui/ControlDrawing.h"

#include <algorithm>
#include <cmath>

#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "platforms/GLEntryPoints.h"

graphics::Texture* loadControlTexture(const std::string& fileName)
{
    return TextureManager::getTexture(TextureManager::loadTexture(fileName));
}

bool bindControlTexture(graphics::Texture* texture)
{
    if (texture == nullptr)
        return false;
    if (texture->needsCaching())
        texture->cache();
    texture->bind();
    return true;
}

void setControlColor(Color color)
{
    glTable().glColor4ub(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
}

void drawQuad(const QuadCorner (&corners)[4])
{
    GLFunctionTable& gl = glTable();
    gl.glBegin(GL_QUADS);
    for (const QuadCorner& c : corners) {
        gl.glTexCoord2f(c.s, c.t);
        gl.glVertex3f(c.x, 0.0f, c.z);
    }
    gl.glEnd();
}

int wholeNumber(float value)
{
    if (std::isnan(value))
        return 0;
    // The clamp happens in double before the cast, because converting an out-of-range value to int
    // is undefined: 3.7 gives 3, -3.7 gives -3 and 1e12 gives 2147483647.
    return static_cast<int>(std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0));
}
