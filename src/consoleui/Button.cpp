/*
 * Implements a console button that shows either a text label or, for the texts "N", "S", "E" and
 * "W" or an arrow kind, a filled triangle. handleComponentEvent turns mouse events for the button
 * into the pressed, active and highlighted flags and sends UI events. A release while the pointer
 * is still over the button toggles it through click. drawSelf chooses a colour from these flags,
 * then draws the label in a font refitted on each setSize, or the arrow, and draws a border when a
 * game variable asks for one.
 */
#include "consoleui/Button.h"

#include <array>
#include <cmath>

#include "consoleui/Console2D.h"
#include "consoleui/GuiDrawer.h"
#include "event/EventTypes.h"
#include "graphics/GLStateCache.h"
#include "platforms/GLEntryPoints.h"
#include "util/GameVariables.h"

namespace {

int arrowKindOf(const std::string& text)
{
    if (text == "N")
        return Button::ArrowUp;
    if (text == "S")
        return Button::ArrowDown;
    if (text == "E")
        return Button::ArrowRight;
    if (text == "W")
        return Button::ArrowLeft;
    return Button::NoArrow;
}

// The pressed text moves by this much in x and in z.
constexpr float kPressedShift = -30.0f;

} // namespace

Button::Button(const std::string& text, int alignment, Color normal, Color hover, Color pressed)
    : mText(text), mArrowKind(arrowKindOf(text)), mNormal(normal), mHover(hover), mPressedColor(pressed),
      mAlignment(alignment)
{
}

Button::Button(int arrowKind, Color normal, Color hover, Color pressed)
    : mArrowKind(arrowKind), mNormal(normal), mHover(hover), mPressedColor(pressed), mAlignment(CenterX | CenterZ)
{
}

void Button::setSize(float width, float height)
{
    ConsoleComponent::setSize(width, height);
    if (mArrowKind == NoArrow) {
        // A text button refits its font on each resize to one row of as many columns as the text
        // has characters.
        mFont = Alphabet::getFontToFitConsole(Alphabet::wholeConsoleUnits(width), Alphabet::wholeConsoleUnits(height),
                                              static_cast<int>(mText.size()), 1);
        mFontChosen = true;
    }
}

void Button::setArrowKind(int kind)
{
    // While pressed, the arrow kind and the toggle state are left unchanged, so a change made
    // mid-press is ignored.
    if (!mPressed)
        mArrowKind = kind;
}

void Button::setToggled(bool toggled)
{
    if (!mPressed)
        mToggled = toggled;
}

void Button::sendUIEvent(int32_t type, bool immediate)
{
    sendEvent(event::Event(type, getName(), getParentName()), immediate);
}

bool Button::releasePress()
{
    mPressed = false;
    // UpUI is queued, not immediate. The click, which sends MajorChange immediately, happens only
    // when the pointer is still over the button, and the same flag is returned.
    sendUIEvent(event::UpUI, false);
    if (mActive)
        click();
    return mActive;
}

void Button::click()
{
    mToggled = !mToggled;
    sendUIEvent(event::MajorChange, true);
}

bool Button::handleComponentEvent(const event::Event& e)
{
    // A disabled button handles only a highlight-clear event and consumes it; every other event
    // falls through unhandled.
    if (!isEnabled()) {
        // Whatever the target: screens clear the highlight of disabled buttons too.
        if (e.type == event::DoSetHighlight && e.i == 0) {
            mHighlighted = false;
            return true;
        }
        return false;
    }
    if (e.target != getName()) {
        // Released over another component: no click.
        if (e.type == event::MouseUpLeftNotify && e.s != getName() && mPressed)
            releasePress();
        return false;
    }
    switch (e.type) {
    case event::MouseDownLeft:
        mPressed = true;
        sendUIEvent(event::DownUI, false);
        return true;
    case event::MouseUpLeft:
        // An up event without an earlier down on this button is not consumed.
        return mPressed ? releasePress() : false;
    case event::MouseMoveFlyover:
        mActive = true;
        sendUIEvent(event::ActivateUI, false);
        return true;
    case event::MouseMoveFlyoff:
        mActive = false;
        sendUIEvent(event::DeactivateUI, false);
        return true;
    case event::DoForceClick:
        click();
        return true;
    case event::DoSetHighlight:
        setHighlight(e.i != 0);
        return true;
    default:
        return false;
    }
}

void Button::drawSelf()
{
    Color color = mNormal;
    // The state colours have a priority: pressed and hovered, then hovered, then highlighted, then
    // normal. Disabling then dims whichever one was chosen.
    if (mPressed && mActive)
        color = mPressedColor;
    else if (mActive)
        color = mHover;
    else if (mHighlighted)
        color = Color(8);
    if (!isEnabled())
        color.scale(0.25f);

    if (mArrowKind == NoArrow)
        drawLabel(color);
    else
        drawArrow(mArrowKind, color, getAlpha());

    // The name is static, so it is built once, not on every frame.
    static const HashedName bordersName("drawButtonBorders");
    bool borders = false;
    GameVariables::findBool(bordersName, borders);
    if (borders)
        GuiDrawer().drawRect(0.0f, 0.0f, getWidth(), getHeight(), Color(mNormal).scaleAlpha(getAlpha()), false, 2);
}

void Button::drawLabel(Color color)
{
    const float fontH = Alphabet::charHeightConsole(mFont);
    const float textW = Alphabet::textWidthConsole(static_cast<int>(mText.size()), mFont);
    float x = 0.0f;
    float z = 0.0f;
    // With no alignment flags, the label sits at the left and top. A 1000-wide box with 400-wide
    // text centred gives x = 300.
    if (mAlignment & CenterX)
        x = (getWidth() - textW) / 2.0f;
    else if (mAlignment & Right)
        x = getWidth() - textW;
    if (mAlignment & CenterZ)
        z = (getHeight() - fontH) / 2.0f;
    else if (mAlignment & Bottom)
        z = getHeight() - fontH;
    if (mPressed && mActive) {
        x += kPressedShift;
        z += kPressedShift;
    }
    const math::Point& at = getPosition().position;
    // x and z are relative to the button, so its position is added for Alphabet.
    Alphabet::getInstance().drawText(mText, at.x + x, at.z + z, color, getAlpha(), mFont);

    if (mHighlighted) {
        // Underline the words before the last space (all of a one-word text).
        const std::string::size_type space = mText.rfind(' ');
        // The count is the index of the last space, so "Save game" underlines the 4 characters of
        // "Save". With no space, or only a leading one, the whole text is underlined.
        const std::size_t count = (space == std::string::npos || space == 0) ? mText.size() : space;
        float line = 2.0f;
        float unused = 0.0f;
        // The underline is 2 pixels thick whatever the scale, converted to console units.
        pixelToConsole(line, unused);
        const float width = Alphabet::textWidthConsole(static_cast<int>(count), mFont);
        GuiDrawer().drawRect(x, z + fontH, x + width, z + fontH + line, Color(8).scaleAlpha(getAlpha()), true, 0);
    }
}

void Button::drawArrow(int kind, Color color, float alpha)
{
    const float w = getWidth();
    const float h = getHeight();
    float wp = w;
    float hp = h;
    consoleToPixel(wp, hp);
    // A box under one pixel shows no arrow (and would divide by zero).
    if (!(wp > 0.0f) || !(hp > 0.0f))
        return;
    // These are 2 pixels as fractions of the box: a box 20 pixels wide gives ax = 0.1.
    const float ax = 2.0f / wp;
    const float az = 2.0f / hp;
    // Corners as fractions of the box, two pixels in from its edges.
    std::array<std::array<float, 2>, 3> corners;
    switch (kind) {
    case ArrowUp:
        corners = {{{0.5f, az}, {ax, 1 - az}, {1 - ax, 1 - az}}};
        break;
    case ArrowDown:
        corners = {{{0.5f, 1 - az}, {1 - ax, az}, {ax, az}}};
        break;
    case ArrowRight:
        corners = {{{1 - ax, 0.5f}, {ax, 1 - az}, {ax, az}}};
        break;
    case ArrowLeft:
        corners = {{{ax, 0.5f}, {1 - ax, az}, {1 - ax, 1 - az}}};
        break;
    default:
        return;
    }
    color.scaleAlpha(alpha);
    GLFunctionTable& gl = glTable();
    // Texturing is switched off so the triangle is a flat colour, then switched back on for the
    // drawing that follows.
    GLStateCache::disable(GL_TEXTURE_2D);
    gl.glColor4ub(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
    gl.glBegin(GL_TRIANGLES);
    for (const auto& corner : corners)
        gl.glVertex3f(corner[0] * w, 0.0f, corner[1] * h);
    gl.glEnd();
    GLStateCache::enable(GL_TEXTURE_2D);
}
