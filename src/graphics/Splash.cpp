#include "graphics/Splash.h"

#include <iterator>

#include "graphics/GLStateCache.h"
#include "graphics/TextureManager.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/GLEntryPoints.h"

namespace graphics {

namespace {

// The glyph sheet's rows from v = 0 upward, four glyphs each.
constexpr const char* GLYPH_ROWS[4] = {"KLMW", "90.-", "5678", "1234"};
constexpr float GLYPH_WIDTH = 0.03f;
constexpr float GLYPH_HEIGHT = 0.07f;

struct SplashImage {
    const char* name;
    float x0, y0, x1, y1;
};

constexpr SplashImage SPLASH_IMAGES[] = {
    {"Ombrix.tga", -0.5f, -0.05f, 0.5f, 0.812f},
    {"Trelmoor.tga", -0.15f, -0.98f, 0.15f, -0.58f},
    {"SplashA.tga", -0.988f, -0.984f, -0.426f, -0.234f},
    {"SplashB.tga", 0.426f, -0.984f, 0.988f, -0.234f},
};

// The first place of the character in the sheet, rows from 0, columns 0 to 3.
bool findGlyph(char c, int& row, int& column)
{
    for (row = 0; row < 4; ++row)
        for (column = 0; column < 4; ++column)
            if (GLYPH_ROWS[row][column] == c)
                return true;
    return false;
}

// Draws the image on the rectangle and leaves its texture in GL: deleting a texture that the
// frame still draws from makes a software renderer finish the frame so far first.
Texture* drawImageRect(float x0, float y0, float x1, float y1, const std::string& imageName, float u, float v,
                       float du, float dv)
{
    Texture* texture = TextureManager::getTexture(TextureManager::loadTexture(imageName));
    if (texture == nullptr)
        return nullptr;
    if (texture->needsCaching())
        texture->cache();
    texture->bind();
    GLFunctionTable& gl = glTable();
    static const GLfloat white[3] = {1.0f, 1.0f, 1.0f};
    gl.glBegin(GL_POLYGON);
    gl.glColor3fv(white);
    gl.glTexCoord2f(u, v);
    gl.glVertex3f(x0, y0, 0.0f);
    gl.glColor3fv(white);
    gl.glTexCoord2f(u + du, v);
    gl.glVertex3f(x1, y0, 0.0f);
    gl.glColor3fv(white);
    gl.glTexCoord2f(u + du, v + dv);
    gl.glVertex3f(x1, y1, 0.0f);
    gl.glColor3fv(white);
    gl.glTexCoord2f(u, v + dv);
    gl.glVertex3f(x0, y1, 0.0f);
    gl.glEnd();
    return texture;
}

// The glyphs of the text from (x, y) rightward; the glyph sheet's texture stays in GL.
Texture* drawGlyphs(float x, float y, const std::string& text)
{
    Texture* sheet = nullptr;
    for (const char c : text) {
        int row = 0;
        int column = 0;
        if (!findGlyph(c, row, column))
            continue;
        sheet = drawImageRect(x, y, x + GLYPH_WIDTH, y + GLYPH_HEIGHT, "Numbers.tga", column * 0.25f, row * 0.25f,
                              0.25f, 0.25f);
        x += GLYPH_WIDTH;
    }
    return sheet;
}

void uncacheIfAny(Texture* texture)
{
    if (texture != nullptr)
        texture->uncache();
}

} // namespace

void drawTexturedRect(float x0, float y0, float x1, float y1, const std::string& imageName, float u, float v,
                      float du, float dv)
{
    uncacheIfAny(drawImageRect(x0, y0, x1, y1, imageName, u, v, du, dv));
}

void drawSplashText(float x, float y, const std::string& text)
{
    uncacheIfAny(drawGlyphs(x, y, text));
}

void drawSplashScreen(const std::string& text, float progress)
{
    GLFunctionTable& gl = glTable();
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    // Each image is uploaded once for the frame and deleted once it has been shown.
    Texture* drawn[std::size(SPLASH_IMAGES) + 1] = {};
    for (std::size_t i = 0; i < std::size(SPLASH_IMAGES); ++i) {
        const SplashImage& image = SPLASH_IMAGES[i];
        drawn[i] = drawImageRect(image.x0, image.y0, image.x1, image.y1, image.name, 0.0f, 0.0f, 1.0f, 1.0f);
    }

    const float x0 = -0.5f;
    const float y0 = -0.1f;
    const float x1 = 0.5f;
    const float y1 = 0.1f;
    const float xp = x0 + (x1 - x0) * progress;
    static const GLfloat barColor[3] = {0.0f, 0.0f, 0.25f};
    GLStateCache::disable(GL_TEXTURE_2D);
    gl.glBegin(GL_POLYGON);
    gl.glColor3fv(barColor);
    gl.glVertex3f(x0, y0, 0.0f);
    gl.glColor3fv(barColor);
    gl.glVertex3f(xp, y0, 0.0f);
    gl.glColor3fv(barColor);
    gl.glVertex3f(xp, y1, 0.0f);
    gl.glColor3fv(barColor);
    gl.glVertex3f(x0, y1, 0.0f);
    gl.glEnd();
    GLStateCache::enable(GL_TEXTURE_2D);

    drawn[std::size(SPLASH_IMAGES)] = drawGlyphs(-0.988f, 0.9f, text);
    GLDisplayManager_WIN::getInstance()->swapBuffers();
    for (Texture* texture : drawn)
        uncacheIfAny(texture);
}

} // namespace graphics
