/*
 * Implements the two ring controls declared alongside: RingControl turns a pointer position into
 * polar form, decides whether it lies on the ring, and draws the ring, the centred value text and
 * the second texture's colour. vcAngle and vcRange both take a press through pointToPolar and
 * onRing, then either start a drag, which feeds the pointer's angle into followPointer, or make a
 * step. Their drawSelf calls drawRing first, because drawRing leaves the second texture bound and
 * coloured for the notch or sector drawn next. vcAngle steps at once on the press; vcRange holds
 * the step until release and drops it if a drag happened.
 */
#include "consoleui/AngleDial.h"

#include <cmath>
#include <string>

#include "consoleui/Alphabet.h"
#include "consoleui/ControlDrawing.h"
#include "event/EventTypes.h"
#include "graphics/GLStateCache.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"

namespace {

constexpr float kDegreesPerRadian = 57.29577866666166f;
constexpr float kRadiansPerDegree = 1.0f / kDegreesPerRadian;
// A press this close to the notch (degrees) grabs it.
constexpr float kGrabAngle = 15.0f;
const char* const kHelp = "Click and drag; for fine adjustments,|click with either button in the outer ring.";

} // namespace

RingControl::RingControl(bool wrap, float min, float max, float start, float bigStep, float smallStep,
                         const char* secondTexture)
    : ValueControl(nullptr, nullptr, wrap, min, max, start, bigStep, smallStep)
{
    setTextures(loadControlTexture("textures/txbs_angle_rings.tga"), loadControlTexture(secondTexture));
    setHelpText(kHelp);
}

void RingControl::pointToPolar(float x, float z, float& angle, float& radius) const
{
    const float dx = x - getWidth() / 2.0f;
    const float dz = z - getHeight() / 2.0f;
    // atan2(-dx, -dz) puts 0 straight up and 90 to the left: a point left of centre (dx = -10, dz
    // = 0) gives atan2(10, 0) = 90 degrees. The result lies in -180..180.
    angle = std::atan2(-dx, -dz) * kDegreesPerRadian;
    radius = std::sqrt(dx * dx + dz * dz);
}

bool RingControl::onRing(float radius)
{
    // The radii are derived only while either one is still negative, so the height at the first
    // call fixes them. With a height of 200, the inner radius is 60 and the outer is 100, so a
    // radius of 80 is on the ring and 60 is not, because both bounds are strict.
    if (mInner < 0.0f || mOuter < 0.0f) {
        mInner = 0.6f * getHeight() / 2.0f;
        mOuter = getHeight() / 2.0f;
    }
    return mInner < radius && radius < mOuter;
}

void RingControl::drawRing(Color& notchColor)
{
    // The alpha is truncated to a byte: 0.5 gives 127.
    const int alphaByte = static_cast<int>(getAlpha() * 255.0f);
    Color ring(0, 64, 0, alphaByte);
    notchColor = Color(0, isActive() ? 255 : 128, 0, alphaByte);
    if (!isEnabled()) {
        ring.scale(0.25f);
        notchColor.scale(0.25f);
    }
    const float w = getWidth();
    const float h = getHeight();
    // The ring quad is drawn only when its texture binds. The second texture is bound anyway and
    // stays bound with the notch colour, for the caller's next quad or triangles.
    if (bindControlTexture(getPrimaryTexture())) {
        setControlColor(ring);
        drawQuad({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, w, 0.0f}, {1.0f, 1.0f, w, h}, {0.0f, 1.0f, 0.0f, h}});
    }
    bindControlTexture(getSecondaryTexture());
    setControlColor(notchColor);
}

void RingControl::drawValueText()
{
    Color text(0, 128, 0, 255);
    if (!isEnabled())
        text.scale(0.25f);
    const std::string value = std::to_string(wholeNumber(getValue()));
    const float textW = Alphabet::textWidthConsole(static_cast<int>(value.size()), Alphabet::Medium);
    const float textH = Alphabet::charHeightConsole(Alphabet::Medium);
    const math::Point& at = getPosition().position;
    // Alphabet takes positions in the parent's coordinates, so the component's own position is
    // added to the box centre before half the text size is subtracted.
    Alphabet::getInstance().drawText(value, at.x + getWidth() / 2.0f - textW / 2.0f,
                                     at.z + getHeight() / 2.0f - textH / 2.0f, text, getAlpha(), Alphabet::Medium);
}

void RingControl::followPointer(float value)
{
    const float old = getValue();
    setValue(value);
    notifyMajorChange(old);
    notifyMinorChange(old);
}

vcAngle::vcAngle(bool wraps, float min, float max, float start, float bigStep, float smallStep)
    : RingControl(wraps, min, max, start, bigStep, smallStep, "textures/txbs_angle_notch.tga"), mWrapRequested(wraps)
{
    // Wrapping stays off for a span under 359 degrees even when requested; mWrapRequested keeps
    // the request so updateWrap can restore it when setMin or setMax widens the span.
    if (getMax() - getMin() < 359.0f)
        setWrap(false);
}

void vcAngle::updateWrap()
{
    if (getMax() - getMin() < 359.0f)
        setWrap(false);
    else if (mWrapRequested)
        setWrap(true);
}

void vcAngle::setMin(float min)
{
    ValueControl::setMin(min);
    updateWrap();
}

void vcAngle::setMax(float max)
{
    ValueControl::setMax(max);
    updateWrap();
}

bool vcAngle::mousePressed(bool left, float x, float z)
{
    float angle = 0.0f;
    float radius = 0.0f;
    pointToPolar(x, z, angle, radius);
    if (onRing(radius)) {
        // d is brought into -180..180, so a value of 170 and a pointer at -170 give -340 + 360 =
        // 20 degrees, not -340.
        float d = angle - getValue();
        if (d > 180.0f)
            d -= 360.0f;
        else if (d < -180.0f)
            d += 360.0f;
        // A press within 15 degrees of the notch starts a drag. Otherwise the left button steps
        // with kind 0 or 1 and the other button with 2 or 3, chosen by the side of the notch the
        // press lies on.
        if (std::fabs(d) < kGrabAngle) {
            setDragging(true);
        } else {
            const float old = getValue();
            if (left)
                step(d > 0.0f ? 0 : 1);
            else
                step(d > 0.0f ? 2 : 3);
            notifyMinorChange(old);
        }
    }
    // A press off the ring still marks the control pressed and is consumed.
    setPressed(true);
    return true;
}

void vcAngle::dragTo(float x, float z)
{
    float angle = 0.0f;
    float radius = 0.0f;
    pointToPolar(x, z, angle, radius);
    followPointer(angle);
}

void vcAngle::drawSelf()
{
    Color notch;
    drawRing(notch);
    const float w = getWidth();
    const float r = getHeight() / 2.0f;
    GLFunctionTable& gl = glTable();
    gl.glPushMatrix();
    // The origin moves to the box centre (r is half the height), and the rotation by the raw value
    // turns the notch about the vertical axis.
    gl.glTranslatef(w / 2.0f, 0.0f, r);
    gl.glRotatef(getRawValue(), 0.0f, 1.0f, 0.0f);
    // The notch quad runs from 0.55r to r above the centre and is 0.45r wide, drawn with the
    // texture drawRing left bound.
    drawQuad({{0.1f, 0.875f, -0.225f * r, -r},
              {0.1f, 0.17f, -0.225f * r, -0.55f * r},
              {0.95f, 0.17f, 0.225f * r, -0.55f * r},
              {0.95f, 0.875f, 0.225f * r, -r}});
    gl.glPopMatrix();
    drawValueText();
}

vcRange::vcRange(float min, float max, float start, float bigStep, float smallStep)
    : RingControl(false, min, max, start, bigStep, smallStep, "textures/txbs_angle_range.tga")
{
}

bool vcRange::handleComponentEvent(const event::Event& e)
{
    // A drag that starts after a ring press turns the pending step into a drag, so mouseReleased
    // will skip the step.
    if (e.type == event::MouseDragLeftStart && e.target == getName() && mStepPending) {
        setDragging(true);
        return true;
    }
    return ValueControl::handleComponentEvent(e);
}

bool vcRange::mousePressed(bool left, float x, float z)
{
    float angle = 0.0f;
    float radius = 0.0f;
    pointToPolar(x, z, angle, radius);
    if (onRing(radius)) {
        // Outside the sector widens, inside narrows.
        const bool outside = std::fabs(angle) - getValue() / 2.0f > 0.0f;
        // The left button gives kind 0 outside the sector and 1 inside; the other button gives 2
        // and 3.
        mPendingKind = outside ? (left ? 0 : 2) : (left ? 1 : 3);
        mStepPending = true;
    }
    setPressed(true);
    return true;
}

void vcRange::dragTo(float x, float z)
{
    float angle = 0.0f;
    float radius = 0.0f;
    pointToPolar(x, z, angle, radius);
    // The sector is symmetric about up, so the opening is twice the pointer's angle from up: a
    // pointer 30 degrees left gives 60.
    followPointer(2.0f * std::fabs(angle));
}

bool vcRange::mouseReleased(bool)
{
    // The queued step is applied only when no drag followed the press. All press state is cleared
    // afterwards, whatever happened.
    if (mStepPending && !isDragging()) {
        const float old = getValue();
        step(mPendingKind);
        notifyMinorChange(old);
    }
    setPressed(false);
    setDragging(false);
    mStepPending = false;
    sendUIEvent(event::UpUI);
    snapValue();
    return isActive();
}

std::vector<float> vcRange::sectorTriangles(float c, float width, float height)
{
    const float hw = width / 2.0f;
    const float hh = height / 2.0f;
    const float top[2] = {0.0f, -hh};
    const float centre[2] = {0.0f, 0.0f};
    std::vector<float> out;
    out.reserve(36);
    auto triangle = [&](const float* a, const float* b, float x, float z) {
        for (float value : {a[0], a[1], b[0], b[1], x, z})
            out.push_back(value);
    };
    auto both = [&](auto sideTriangles) {
        sideTriangles(1.0f);
        sideTriangles(-1.0f);
    };
    // For c up to 45, each side is one triangle from the top centre to a point on the top edge: c
    // = 45 with hh = 50 gives x = ±50, the top corners.
    if (c <= 45.0f) {
        const float m = std::tan(c * kRadiansPerDegree) * hh;
        both([&](float side) { triangle(top, centre, side * m, -hh); });
    } else if (c <= 135.0f) {
        // For 45 < c <= 135, the sector covers the top corner and ends on the side edge; at c =
        // 90, k is 0 and the edge meets the sides at mid-height.
        const float k = -std::tan((90.0f - c) * kRadiansPerDegree) * hw;
        both([&](float side) {
            const float corner[2] = {side * hw, -hh};
            triangle(top, centre, corner[0], corner[1]);
            triangle(corner, centre, side * hw, k);
        });
    } else if (c <= 180.0f) {
        // For 135 < c <= 180, it covers both side edges and ends on the bottom edge; at c = 180, m
        // is 0 and the two halves fill the box. A c above 180 gives no triangles.
        const float m = std::tan((180.0f - c) * kRadiansPerDegree) * hh;
        both([&](float side) {
            const float upper[2] = {side * hw, -hh};
            const float lower[2] = {side * hw, hh};
            triangle(top, centre, upper[0], upper[1]);
            triangle(upper, centre, lower[0], lower[1]);
            triangle(lower, centre, side * m, hh);
        });
    }
    return out;
}

void vcRange::drawSector(float c)
{
    // mTooWideReported is set on the first such call and never cleared here, so later calls return
    // quietly without drawing.
    if (c > 180.0f) {
        // Only a maximum above 360 allows it; reported once, the value kept.
        if (!mTooWideReported)
            ErrorLog::error("vcRange::drawSector(%s): an opening of %g degrees is more than a full turn\n",
                            getName().c_str(), static_cast<double>(2.0f * c));
        mTooWideReported = true;
        return;
    }
    const std::vector<float> corners = sectorTriangles(c, getWidth(), getHeight());
    const float w = getWidth();
    const float h = getHeight();
    GLFunctionTable& gl = glTable();
    GLStateCache::enable(GL_POLYGON_SMOOTH);
    gl.glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    gl.glBegin(GL_TRIANGLES);
    for (std::size_t i = 0; i + 1 < corners.size(); i += 2) {
        // Box coordinates -w/2..w/2 map to texture coordinates 0..1: x = -w/2 gives 0 and x = 0
        // gives 0.5.
        gl.glTexCoord2f(corners[i] / w + 0.5f, corners[i + 1] / h + 0.5f);
        gl.glVertex3f(corners[i], 0.0f, corners[i + 1]);
    }
    gl.glEnd();
    GLStateCache::disable(GL_POLYGON_SMOOTH);
}

void vcRange::drawSelf()
{
    Color sector;
    drawRing(sector);
    GLFunctionTable& gl = glTable();
    gl.glPushMatrix();
    gl.glTranslatef(getWidth() / 2.0f, 0.0f, getHeight() / 2.0f);
    // drawSector takes the half-angle, so a value of 90 draws 45 degrees on each side of up.
    drawSector(getValue() / 2.0f);
    gl.glPopMatrix();
    drawValueText();
}
