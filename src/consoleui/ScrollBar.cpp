/*
 * Lays out and drives the scroll bar. layout splits the bar into two arrow boxes, each as long as
 * the bar is thick, with a trough between them, and layoutThumb places the thumb in the trough
 * from the value and mThumbEnd. A size or position change reruns layout, and each change of value
 * or thumb end reruns layoutThumb. Presses are dispatched by the box that was hit, drags move the
 * thumb through scrollBy, and drawSelf paints the trough, arrows and thumb in colors derived from
 * mColor and the enabled and active state.
 */
#include "consoleui/ScrollBar.h"

#include <cmath>
#include <vector>

#include "consoleui/Console2D.h"
#include "consoleui/GuiDrawer.h"
#include "event/EventTypes.h"

namespace {

// The order matches the rows of kArrowCorners, which drawArrowBox indexes by this value.
enum ArrowDirection { ArrowUp, ArrowDown, ArrowRight, ArrowLeft };

// Triangle corners as fractions of the arrow box's width and height.
constexpr float kArrowCorners[4][3][2] = {
    {{0.5f, 0.32f}, {0.35f, 0.7f}, {0.65f, 0.7f}},  // up
    {{0.5f, 0.68f}, {0.65f, 0.3f}, {0.35f, 0.3f}},  // down
    {{0.68f, 0.5f}, {0.3f, 0.65f}, {0.3f, 0.35f}},  // right
    {{0.32f, 0.5f}, {0.7f, 0.35f}, {0.7f, 0.65f}},  // left
};

} // namespace

// The range is 0..1, the value 0.5, the big step 0.1 and the small step 0, with no wrapping; with
// mThumbEnd at 0.6 the thumb first covers 0.5 to 0.6.
vcScrollBar::vcScrollBar(bool vertical) : ValueControl(nullptr, nullptr, false, 0.0f, 1.0f, 0.5f, 0.1f, 0.0f), mVertical(vertical)
{
    // Only the thickness is set and the length stays as the base class left it; this setSize
    // already runs layout.
    if (mVertical)
        setSize(160.0f, getHeight());
    else
        setSize(getWidth(), 160.0f);
}

void vcScrollBar::setPosition(const CoordFrame& frame)
{
    ValueControl::setPosition(frame);
    layout();
}

void vcScrollBar::setSize(float width, float height)
{
    ValueControl::setSize(width, height);
    layout();
}

void vcScrollBar::layout()
{
    const float w = getWidth();
    const float h = getHeight();
    if (mVertical) {
        // Vertical example: width 160 and height 1000 give 160-unit arrow boxes at top and bottom
        // and a trough from 160 that is 680 long.
        mFirstBox = {0.0f, 0.0f, w, w};
        mTrough = {0.0f, w, w, h - 2.0f * w};
        mSecondBox = {0.0f, h - w, w, w};
        mTroughLength = h - 2.0f * w;
    } else {
        mFirstBox = {0.0f, 0.0f, h, h};
        mTrough = {h, 0.0f, w - 2.0f * h, h};
        mSecondBox = {w - h, 0.0f, h, h};
        mTroughLength = w - 2.0f * h;
    }
    layoutThumb();
}

void vcScrollBar::layoutThumb()
{
    // The thumb is inset by two pixels on each side across the bar, converted to console units.
    const float a = pixelWidthToConsole(2.0f);
    const float v = getValue();
    const float e = mThumbEnd;
    // Continuing the example, a 680 trough with value 0.5 and end 0.6 puts the thumb at 160 + 340
    // = 500, 68 units long.
    if (mVertical)
        mThumb = {a, mTrough.z + v * mTroughLength, getWidth() - 2.0f * a, (e - v) * mTroughLength};
    else
        mThumb = {mTrough.x + v * mTroughLength, a, (e - v) * mTroughLength, getHeight() - 2.0f * a};
}

void vcScrollBar::setItemRange(int first, int end, int count)
{
    // No items: 1 / count would put infinities into the value and the steps.
    if (count <= 0)
        return;
    // Example: items 10 to 20 of 100 give value 0.1, thumb end 0.2 and both steps 0.01.
    const float n = static_cast<float>(count);
    setValue(static_cast<float>(first) / n);
    mThumbEnd = static_cast<float>(end) / n;
    setBigStep(1.0f / n);
    setSmallStep(1.0f / n);
    layoutThumb();
}

void vcScrollBar::setThumb(float start, float end)
{
    setValue(start);
    mThumbEnd = end;
    layoutThumb();
}

void vcScrollBar::scrollBy(float delta)
{
    // A drag along a bar with no trough left divides by zero: no move.
    if (!std::isfinite(delta))
        return;
    setSmallStep(0.0f);
    const float v = getValue();
    const float e = mThumbEnd;
    // Clamping keeps the thumb length e - v. For example, v 0.9, e 1.0 and delta 0.2 give start
    // 1.1 and end 1.2, which are pulled back to 0.9 and 1.0.
    float start = v + delta;
    float end = e + delta;
    if (getMin() > start) {
        start = getMin();
        end = getMin() + (e - v);
    } else if (getMax() < end) {
        end = getMax();
        start = getMax() - (e - v);
    }
    const float old = v;
    setValue(start);
    mThumbEnd = end;
    // Both notifications carry the value from before the move.
    notifyMajorChange(old);
    notifyMinorChange(old);
    layoutThumb();
}

bool vcScrollBar::step(int kind)
{
    // Kinds 0 and 1 are big steps up and down and kinds 2 and 3 small steps; any other kind only
    // notifies.
    const float old = getValue();
    const float small = getSmallStep();
    switch (kind) {
    case 0:
    case 1:
        // The small step saved before the move is written back afterwards, undoing both this swap
        // and the zero that scrollBy writes.
        setSmallStep(getBigStep());
        if (kind == 0)
            increment(getBigStep());
        else
            decrement(getBigStep());
        snapValue();
        setSmallStep(small);
        break;
    case 2:
        increment(small);
        break;
    case 3:
        decrement(small);
        break;
    default:
        break;
    }
    notifyMajorChange(old);
    // The step always reports itself handled.
    return true;
}

bool vcScrollBar::mousePressed(bool /*left*/, float x, float z)
{
    // This is the position along the bar's axis: z when vertical, x when horizontal.
    const float along = mVertical ? z : x;
    const float v = getValue();
    // The thumb is tested first because it lies inside the trough.
    if (mThumb.contains(x, z)) {
        setDragging(true);
        mDragAnchor = along;
    } else if (mTrough.contains(x, z)) {
        // A trough click pages by the thumb's length toward the click; a click level with the
        // thumb does nothing.
        const float page = mThumbEnd - v;
        const float thumbStart = mVertical ? mThumb.z : mThumb.x;
        const float thumbEnd = thumbStart + (mVertical ? mThumb.height : mThumb.width);
        if (along < thumbStart)
            scrollBy(-page);
        else if (along > thumbEnd)
            scrollBy(page);
    } else if (mFirstBox.contains(x, z)) {
        // The first box (top or left) steps down by the big step and the second box steps up.
        step(1);
        notifyMinorChange(v);
    } else if (mSecondBox.contains(x, z)) {
        step(0);
        notifyMinorChange(v);
    }
    // Every press, whether it hit anything or not, marks the bar pressed and sends DownUI.
    setPressed(true);
    sendUIEvent(event::DownUI);
    return true;
}

bool vcScrollBar::mouseDragged(float x, float z)
{
    const float along = mVertical ? z : x;
    // Movement becomes a fraction of the trough: dragging 68 units along a 680 trough scrolls by
    // 0.1. The anchor moves each time, so each drag event adds only its own distance.
    scrollBy((along - mDragAnchor) / mTroughLength);
    mDragAnchor = along;
    return true;
}

void vcScrollBar::drawSelf()
{
    Color outline = mColor;
    Color thumb = mColor;
    Color arrow = mColor;
    // Enabled and active: the outline is scaled by 0.5, the thumb by 0.75 and the arrow not at
    // all. Otherwise the arrow is scaled too, and a disabled bar also gets a quarter of the alpha.
    if (isEnabled() && isActive()) {
        outline.scale(0.5f);
        thumb.scale(0.75f);
    } else {
        outline.scale(0.5f);
        thumb.scale(0.5f);
        arrow.scale(0.75f);
        if (!isEnabled()) {
            outline.scaleAlpha(0.25f);
            thumb.scaleAlpha(0.25f);
            arrow.scaleAlpha(0.25f);
        }
    }
    // The component's alpha multiplies on top of any dimming from the state.
    const float alpha = getAlpha();
    outline.scaleAlpha(alpha);
    thumb.scaleAlpha(alpha);
    arrow.scaleAlpha(alpha);

    GuiDrawer drawer;
    drawer.drawRect(mTrough.x, mTrough.z, mTrough.x + mTrough.width, mTrough.z + mTrough.height, outline, false, 2);
    drawArrowBox(mFirstBox, mVertical ? ArrowUp : ArrowLeft, outline, arrow);
    drawArrowBox(mSecondBox, mVertical ? ArrowDown : ArrowRight, outline, arrow);
    drawer.drawCutCornerRect(mThumb.x, mThumb.z, mThumb.x + mThumb.width, mThumb.z + mThumb.height, thumb, true, 2);
}

void vcScrollBar::drawArrowBox(const Box& box, int direction, Color outline, Color arrow)
{
    GuiDrawer drawer;
    drawer.drawRect(box.x, box.z, box.x + box.width, box.z + box.height, outline, false, 2);
    std::vector<math::Point> corners;
    corners.reserve(3);
    // Each corner is a fraction of the box; for example, in a 160 box the up arrow's tip lies 80
    // across and 51.2 down from the box's corner.
    for (const auto& corner : kArrowCorners[direction])
        corners.emplace_back(box.x + corner[0] * box.width, 0.0f, box.z + corner[1] * box.height);
    drawer.drawLines(corners, arrow, true, pixelWidthToConsole(2.0f), false, nullptr);
}
