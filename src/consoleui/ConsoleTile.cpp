/*
 * Draws the tile's texture as a width-by-height quad in the x-z plane at y 0, tinted by a color. v
 * shifts the t coordinates so the texture can scroll.
 */
#include "consoleui/ConsoleTile.h"

#include "graphics/Texture.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"

void ConsoleTile::draw(Color color, float width, float height, float v)
{
    if (mTexture == nullptr) {
        ErrorLog::error("ConsoleTile::draw(): texture != NULL\n");
        return;
    }
    if (mTexture->needsCaching())
        mTexture->cache();
    mTexture->bind();
    GLFunctionTable& gl = glTable();
    gl.glColor4ub(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
    gl.glBegin(GL_QUADS);
    // t runs from v + 1 at z 0 to v at z = height; raising v by 0.25 slides the texture a quarter
    // of its length.
    gl.glTexCoord2f(0.0f, v + 1.0f);
    gl.glVertex3f(0.0f, 0.0f, 0.0f);
    gl.glTexCoord2f(0.0f, v);
    gl.glVertex3f(0.0f, 0.0f, height);
    gl.glTexCoord2f(1.0f, v);
    gl.glVertex3f(width, 0.0f, height);
    gl.glTexCoord2f(1.0f, v + 1.0f);
    gl.glVertex3f(width, 0.0f, 0.0f);
    gl.glEnd();
}
