/*
 * Draws three simple console components and handles the mouse events of one of them. DumbText
 * draws its text in green at its position, with a red outline of its size. TestRectangle draws an
 * untextured two-sided quad whose color its fly-over events switch. Ornamentation keeps two lists,
 * filled by addLine and addRect, and draws them each frame. Every color's alpha is scaled by the
 * component's fade value.
 */
#include "consoleui/Decorations.h"

#include <cmath>

#include "consoleui/Alphabet.h"
#include "consoleui/GuiDrawer.h"
#include "event/EventTypes.h"
#include "graphics/GLStateCache.h"
#include "graphics/Texture.h"
#include "platforms/GLEntryPoints.h"

DumbText::DumbText(const std::string& text) : mText(text) { setAlpha(1.0f); }

void DumbText::drawSelf()
{
    const math::Point& at = getPosition().position;
    Alphabet::getInstance().drawText(mText, at.x, at.z, Color(0, 255, 0, 255), getAlpha(), Alphabet::Large);
    // The frame's alpha follows the fade value: 0.5 gives 127.
    const Color red(255, 0, 0, static_cast<int>(getAlpha() * 255.0f));
    GuiDrawer().drawRect(0.0f, 0.0f, getWidth(), getHeight(), red, false, 1);
}

TestRectangle::TestRectangle() { setAlpha(1.0f); }

void TestRectangle::drawSelf()
{
    GLFunctionTable& gl = glTable();
    const float w = getWidth();
    const float h = getHeight();
    // Texturing is off while drawing, so the flat color is not mixed with whatever texture is
    // bound. It is turned back on afterwards for the components drawn later.
    GLStateCache::disable(GL_TEXTURE_2D);
    gl.glColor4f(mRed, mGreen, mBlue, getAlpha());
    // Both windings, so the rectangle shows from either side.
    gl.glBegin(GL_QUADS);
    gl.glVertex3f(0.0f, 0.0f, 0.0f);
    gl.glVertex3f(w, 0.0f, 0.0f);
    gl.glVertex3f(w, 0.0f, h);
    gl.glVertex3f(0.0f, 0.0f, h);
    gl.glEnd();
    gl.glBegin(GL_QUADS);
    gl.glVertex3f(0.0f, 0.0f, h);
    gl.glVertex3f(w, 0.0f, h);
    gl.glVertex3f(w, 0.0f, 0.0f);
    gl.glVertex3f(0.0f, 0.0f, 0.0f);
    gl.glEnd();
    GLStateCache::enable(GL_TEXTURE_2D);
}

bool TestRectangle::handleComponentEvent(const event::Event& e)
{
    // Events for other components are left unhandled (false), so they keep travelling.
    if (!componentNamesMatch(e.target, getName()))
        return false;
    if (e.type == event::MouseMoveFlyover) {
        mRed = 0.0f, mGreen = 1.0f, mBlue = 1.0f;
        return true;
    }
    if (e.type == event::MouseMoveFlyoff) {
        mRed = 0.0f, mGreen = 1.0f, mBlue = 0.0f;
        return true;
    }
    return false;
}

void Ornamentation::addLine(float x0, float z0, float x1, float z1, float halfWidth, Color color)
{
    mLines.push_back({x0, z0, x1, z1, halfWidth, color});
}

void Ornamentation::addRect(float x0, float z0, float x1, float z1, Color color, graphics::Texture* texture,
                            float scaleX, float scaleZ)
{
    mRects.push_back({x0, z0, x1, z1, texture, color, scaleX, scaleZ});
}

void Ornamentation::drawRect(const Rect& r)
{
    const Color color = Color(r.color).scaleAlpha(getAlpha());
    if (r.texture == nullptr) {
        // An untextured rect is drawn as a filled rectangle in the faded color.
        GuiDrawer().drawRect(r.x0, r.z0, r.x1, r.z1, color, true, 0);
        return;
    }
    if (r.texture->needsCaching())
        r.texture->cache();
    r.texture->bind();
    // Each texture coordinate spans the side's length times its scale / 1000. A rect 500 units
    // wide with scaleX 4 gets s = 2. A scale within 0.0001 of zero falls back to 1, one copy
    // stretched over that side.
    const float s = std::fabs(r.scaleX) > 0.0001f ? (r.x1 - r.x0) * r.scaleX * 0.001f : 1.0f;
    const float t = std::fabs(r.scaleZ) > 0.0001f ? (r.z1 - r.z0) * r.scaleZ * 0.001f : 1.0f;
    GLFunctionTable& gl = glTable();
    gl.glColor4ub(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
    gl.glBegin(GL_QUADS);
    gl.glTexCoord2f(0.0f, 0.0f);
    gl.glVertex3f(r.x0, 0.0f, r.z0);
    gl.glTexCoord2f(0.0f, t);
    gl.glVertex3f(r.x0, 0.0f, r.z1);
    gl.glTexCoord2f(s, t);
    gl.glVertex3f(r.x1, 0.0f, r.z1);
    gl.glTexCoord2f(s, 0.0f);
    gl.glVertex3f(r.x1, 0.0f, r.z0);
    gl.glEnd();
}

void Ornamentation::drawSelf()
{
    for (const Rect& r : mRects)
        drawRect(r);
    GuiDrawer drawer;
    for (const Line& l : mLines)
        drawer.drawLines({math::Point(l.x0, 0.0f, l.z0), math::Point(l.x1, 0.0f, l.z1)},
                         Color(l.color).scaleAlpha(getAlpha()), false, l.halfWidth, false, nullptr);
}
