/*
 * Implements the state button on ValueControl: the state is the control's value, each state's
 * texture is kept in a map, and a release moves the value on with step(0).
 */
#include "consoleui/StateButton.h"

#include "consoleui/ControlDrawing.h"
#include "util/ErrorLog.h"

// The step given becomes the big step; the small step is fixed at 1.
vcButton::vcButton(bool wrap, int min, int max, int start, int step)
    : ValueControl(nullptr, nullptr, wrap, static_cast<float>(min), static_cast<float>(max),
                   static_cast<float>(start), static_cast<float>(step), 1.0f)
{
}

void vcButton::setStateTexture(int state, const std::string& textureName)
{
    if (static_cast<float>(state) < getMin() || static_cast<float>(state) > getMax())
        ErrorLog::error("vcButton::setStateTexture(%s): state %d is outside %g..%g\n", getName().c_str(), state,
                        static_cast<double>(getMin()), static_cast<double>(getMax()));
    // Any texture already stored for the state is replaced.
    mTextures[state] = loadControlTexture(textureName);
}

graphics::Texture* vcButton::stateTexture(int state) const
{
    const auto it = mTextures.find(state);
    // A state without a texture gives null; drawSelf passes it to bindControlTexture and draws
    // nothing if the bind fails.
    return it == mTextures.end() ? nullptr : it->second;
}

bool vcButton::mousePressed(bool, float, float)
{
    setPressed(true);
    return true;
}

bool vcButton::mouseReleased(bool)
{
    setPressed(false);
    // A press only marks the button pressed; the state changes here, on release.
    step(0);
    return true;
}

void vcButton::drawSelf()
{
    if (!bindControlTexture(stateTexture(wholeNumber(getValue()))))
        return;
    setControlColor(Color(mColor).scaleAlpha(getAlpha()));
    const float w = getWidth();
    const float h = getHeight();
    drawQuad({{0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, h}, {1.0f, 0.0f, w, h}, {1.0f, 1.0f, w, 0.0f}});
}
