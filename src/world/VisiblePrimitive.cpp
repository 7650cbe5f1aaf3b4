/*
 * Moves a primitive's age and colour fade forward each tick, blends the fade's two colours by its
 * progress, and places the primitive under its object's frame.
 */
#include "world/VisiblePrimitive.h"

#include "util/ErrorLog.h"
#include "util/math/Matrix.h"

void PrimitiveColorFade::advance(float dt)
{
    if (reversing) {
        elapsed -= dt;
        if (duration != 0.0f && elapsed < 0.0f) {
            // An overshoot past zero is mirrored: elapsed 0.1 with dt 0.3 gives -0.2, which
            // becomes 0.2 running forward.
            elapsed = -elapsed; // the overshoot runs forward again
            reversing = false;
        }
        return;
    }
    elapsed += dt;
    if (duration != 0.0f && elapsed > duration) {
        // Ping-pong modes turn back from exactly the duration; one-shot modes only mark the fade
        // finished.
        if (isPingPong()) {
            reversing = true;
            elapsed = duration;
        } else {
            finished = true;
        }
    }
}

Color PrimitiveColorFade::getColour() const
{
    if (duration == 0.0f)
        return colourA;
    float s = elapsed / duration;
    // Progress is clamped to 0..1, so elapsed 1.5 of duration 2 gives s 0.75, each channel three
    // quarters of the way to colourB.
    if (!(s > 0.0f))
        s = 0.0f;
    else if (s >= 1.0f)
        s = 1.0f;
    Color c;
    c.setRedF(colourA.getRedF() + (colourB.getRedF() - colourA.getRedF()) * s);
    c.setGreenF(colourA.getGreenF() + (colourB.getGreenF() - colourA.getGreenF()) * s);
    c.setBlueF(colourA.getBlueF() + (colourB.getBlueF() - colourA.getBlueF()) * s);
    c.setAlphaF(colourA.getAlphaF() + (colourB.getAlphaF() - colourA.getAlphaF()) * s);
    return c;
}

void VisiblePrimitive::update(float elapsed)
{
    if (elapsed < 0.0f)
        ErrorLog::suspend("world/VisiblePrimitive", 78, "timePassed >= 0");
    mAge += elapsed;
    mFade.advance(elapsed);
    // A finished one-shot fade switches the primitive off.
    if (mFade.finished)
        setActive(false);
}

const CoordFrame& VisiblePrimitive::computeWorldFrame(const CoordFrame& parent)
{
    if (mHasLocalFrame) {
        mPlacement = mLocalFrame;
        // The local frame is carried into world space by the parent's matrix.
        Matrix4(parent).transformFrame(mPlacement);
    } else {
        mPlacement = parent;
    }
    return mPlacement;
}
