/*
 * Implements the slider's geometry, input and drawing. The track is the width left between the min
 * and max labels, shortened by an eighth of the height at each end. valueToPosition and
 * positionToValue map linearly between the value range and that track, and both mouse handling and
 * drawing go through them. A press near the notch starts a drag, which dragTo turns into clamped
 * values; a press anywhere else steps. Drawing uses immediate-mode GL for the bracket and the zero
 * mark, and a textured quad for the notch.
 */
#include "consoleui/Slider.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "consoleui/Alphabet.h"
#include "consoleui/Console2D.h"
#include "consoleui/ControlDrawing.h"
#include "event/EventTypes.h"
#include "graphics/GLStateCache.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/RegistryMap.h"

namespace {

// Default stream formatting, so 0.5 prints as "0.5" and 100 as "100".
std::string generalText(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

float labelWidth(const std::string& text)
{
    // The width comes only from the character count, in the medium font.
    return Alphabet::textWidthConsole(static_cast<int>(text.size()), Alphabet::Medium);
}

} // namespace

vcSlider::Track vcSlider::track(float minW, float maxW, float width, float height)
{
    // Example: labels 40 and 60 wide in a 500 x 80 slider give left 40 + 10 = 50 and slide 500 -
    // 100 - 20 = 380.
    return {minW + height / 8.0f, width - minW - maxW - height / 4.0f};
}

vcSlider::vcSlider(float min, float max, float start, float bigStep, float smallStep)
    : ValueControl(nullptr, nullptr, false, min, max, start, bigStep, smallStep)
{
    // Only the secondary texture, the notch, is set; the primary stays null.
    setTextures(nullptr, loadControlTexture("textures/txbs_slider_notch.tga"));
    setHelpText("Click and drag; for fine adjustments,|click with either button NEXT TO the slider.");
}

std::string vcSlider::minLabel() const { return generalText(getMin()); }

std::string vcSlider::maxLabel() const { return generalText(getMax()); }

// Example: a small step of 0.5 shows the value with one decimal, and a small step of 1 shows none.
std::string vcSlider::valueLabel() const { return util::floatToString(getValue(), getSmallStep() < 1.0f ? 1 : 0); }

vcSlider::Track vcSlider::currentTrack() const
{
    return track(labelWidth(minLabel()), labelWidth(maxLabel()), getWidth(), getHeight());
}

void vcSlider::reportSize(const char* what)
{
    // drawSelf can reach this on every frame, so the flag keeps the log to a single line per
    // slider.
    if (mSizeReported)
        return;
    mSizeReported = true;
    ErrorLog::error("vcSlider(%s): %s; it needs to be bigger\n", getName().c_str(), what);
}

float vcSlider::valueToPosition(float v)
{
    const Track t = currentTrack();
    // The test is written negated so that a NaN length also counts as no room.
    if (!(t.slide > 0.0f)) {
        reportSize("no room for the track (slideSizeX > 0)");
        return t.left;
    }
    const float range = getMax() - getMin();
    // Equal min and max would divide by zero, so the notch sits at the track's left end instead.
    if (range == 0.0f)
        return t.left;
    // Continuing the example, range -1..1 and value 0 give 50 + 0.5 * 380 = 240.
    return t.left + (v - getMin()) / range * t.slide;
}

float vcSlider::positionToValue(float x)
{
    const Track t = currentTrack();
    if (!(t.slide > 0.0f)) {
        reportSize("no room for the track (slideSizeX > 0)");
        return getMin();
    }
    // The result is not clamped here; dragTo clamps, so a position off the track is allowed.
    return getMin() + (x - t.left) / t.slide * (getMax() - getMin());
}

bool vcSlider::mousePressed(bool left, float x, float)
{
    // d is positive when the notch lies to the right of the press.
    const float d = valueToPosition(getRawValue()) - x;
    // The notch counts as hit within a quarter of the height on either side, which is 20 units for
    // a height of 80.
    if (std::fabs(d) < getHeight() / 4.0f) {
        setDragging(true);
    } else if (d != 0.0f) {
        const float old = getValue();
        // Left of the notch steps down, right of it up; the left button by the big step.
        if (d > 0.0f)
            step(left ? 1 : 3);
        else
            step(left ? 0 : 2);
        // The minor change carries the value from before the step.
        notifyMinorChange(old);
    }
    setPressed(true);
    sendUIEvent(event::DownUI);
    return true;
}

void vcSlider::dragTo(float x)
{
    // Clamping pins the value at min or max when a drag goes past either end of the track.
    const float v = std::clamp(positionToValue(x), getMin(), getMax());
    const float old = getValue();
    setValue(v);
    notifyMajorChange(old);
    notifyMinorChange(old);
}

void vcSlider::drawSelf()
{
    const float a = getAlpha();
    // Only the track and zero colors carry this byte alpha; the text colors stay opaque and get
    // alpha through drawText's parameter.
    const int alphaByte = static_cast<int>(a * 255.0f);
    Color trackColor(0, 64, 0, alphaByte);
    Color labelColor(0, 128, 0, 255);
    Color valueColor(0, 128, 0, 255);
    Color zeroColor(0, 255, 0, alphaByte);
    if (!isEnabled()) {
        for (Color* c : {&trackColor, &labelColor, &valueColor, &zeroColor})
            c->scale(0.25f);
    }
    if (isActive())
        valueColor.setGreen(255);

    const float w = getWidth();
    const float h = getHeight();
    float px = 2.0f;
    float pz = 2.0f;
    // Two pixels in console units, used as the bracket's line thickness.
    pixelToConsole(px, pz);
    const std::string minText = minLabel();
    const std::string maxText = maxLabel();
    const std::string valueText = valueLabel();
    const float minW = labelWidth(minText);
    const float maxW = labelWidth(maxText);
    const float fontH = Alphabet::charHeightConsole(Alphabet::Medium);
    const float p = valueToPosition(getRawValue());

    // Texts are placed in the parent's coordinates.
    const math::Point& at = getPosition().position;
    Alphabet& alphabet = Alphabet::getInstance();
    alphabet.drawText(minText, at.x, at.z + h - fontH, labelColor, a, Alphabet::Medium);
    alphabet.drawText(maxText, at.x + w - maxW, at.z + h - fontH, labelColor, a, Alphabet::Medium);
    // The value text is centered over the notch and drawn one font height above the slider's top.
    alphabet.drawText(valueText, at.x + p - labelWidth(valueText) / 2.0f, at.z - fontH, valueColor, a,
                      Alphabet::Medium);

    // The warning is only logged; the slider is still drawn.
    if (!(w - minW - maxW > 0.0f))
        reportSize("its labels are wider than it is");

    GLFunctionTable& gl = glTable();
    GLStateCache::disable(GL_TEXTURE_2D);
    // A bracket open at the top: uprights from half height down, a floor along the bottom.
    setControlColor(trackColor);
    gl.glBegin(GL_QUAD_STRIP);
    // Inner and outer points in pairs trace the left upright, the floor and the right upright as
    // one strip.
    const float strip[8][2] = {{minW + px, h / 2}, {minW, h / 2},          {minW + px, h - pz},     {minW, h},
                               {w - maxW - px, h - pz}, {w - maxW, h}, {w - maxW - px, h / 2}, {w - maxW, h / 2}};
    for (const auto& point : strip)
        gl.glVertex3f(point[0], 0.0f, point[1]);
    gl.glEnd();

    // The zero mark is drawn only when 0 lies strictly inside the range.
    if (getMin() < 0.0f && 0.0f < getMax()) {
        const float x0 = valueToPosition(0.0f);
        setControlColor(zeroColor);
        gl.glBegin(GL_QUADS);
        gl.glVertex3f(x0 - px / 2, 0.0f, h - pz);
        gl.glVertex3f(x0 - px / 2, 0.0f, h);
        gl.glVertex3f(x0 + px / 2, 0.0f, h);
        gl.glVertex3f(x0 + px / 2, 0.0f, h - pz);
        gl.glEnd();
    }

    GLStateCache::enable(GL_TEXTURE_2D);
    bindControlTexture(getSecondaryTexture());
    setControlColor(Color(valueColor).scaleAlpha(a));
    const float q = h / 4.0f;
    // The notch is half the height wide, centered on p, and full height tall, using u 0.2 to 0.8
    // and v 0.2 to 0.75 of the notch texture.
    drawQuad({{0.2f, 0.75f, p - q, 0.0f}, {0.2f, 0.2f, p - q, h}, {0.8f, 0.2f, p + q, h}, {0.8f, 0.75f, p + q, 0.0f}});
}
