/*
 * Keeps the value as a raw float that setValue keeps in range, while getValue reads it rounded to
 * the small step, so a drag can rest between steps until mouseReleased snaps it.
 * handleComponentEvent acts on two groups of events. Those addressed to the control by name become
 * presses, hover changes, forced steps and set-value requests. Mouse moves while dragging and
 * button-up notifications are taken whatever their target. Changes reach the parent through
 * notifyChange, which compares rounded values before and after and sends nothing when they match.
 */
#include "consoleui/ValueControl.h"

#include <cmath>
#include <utility>

#include "event/EventTypes.h"
#include "util/ErrorLog.h"

ValueControl::ValueControl(graphics::Texture* primary, graphics::Texture* secondary, bool wrap, float min, float max,
                           float start, float bigStep, float smallStep)
    : mMin(min), mMax(max), mRaw(min), mBigStep(bigStep), mWrap(wrap), mSmallStep(smallStep), mPrimary(primary),
      mSecondary(secondary)
{
    if (mMin > mMax)
        std::swap(mMin, mMax);
    // The initialiser stored the given min, which is the new max after a swap; resetting it leaves
    // an in-range value for setValue to keep if the start is not finite.
    mRaw = mMin;
    setValue(start);
}

void ValueControl::setMin(float min)
{
    mMin = min;
    // Reapplies the range to the raw value, shifted by whole periods when wrapping and clamped
    // otherwise; nothing is sent.
    setValue(mRaw);
}

void ValueControl::setMax(float max)
{
    mMax = max;
    setValue(mRaw);
}

void ValueControl::setValue(float value)
{
    // Layout scripts and big steps of 0 can hand in infinities and NaN: keep the value.
    if (!std::isfinite(value)) {
        ErrorLog::error("ValueControl::setValue: control [%s] was given a value that is not a number (%g); "
                        "keeping %g\n",
                        getName().c_str(), static_cast<double>(value), static_cast<double>(mRaw));
        return;
    }
    if (mWrap) {
        // The value congruent to the given one, modulo the range plus one, that lies in
        // (max - period, max]. Ends reversed by setMin or setMax give no period: no wrap.
        const double period = static_cast<double>(mMax) - static_cast<double>(mMin) + 1.0;
        if (period > 0.0) {
            // Example: min 0, max 359, period 360: value 370 gives r = fmod(-11, 360) = -11, then
            // 349, so 10; value -1 gives r = 0, so 359.
            double r = std::fmod(static_cast<double>(mMax) - static_cast<double>(value), period);
            // fmod keeps the sign of its first argument, so a value above max gives a negative
            // remainder.
            if (r < 0.0)
                r += period;
            value = static_cast<float>(static_cast<double>(mMax) - r);
        }
    } else if (value > mMax) {
        value = mMax;
    } else if (value < mMin) {
        value = mMin;
    }
    mRaw = value;
}

float ValueControl::getValue() const
{
    const float s = std::fabs(mSmallStep);
    if (s == 0.0f)
        return mRaw;
    // Example, step 0.5: raw 1.3 leaves r 0.3 > 0.25, so 1.5; raw 1.25 leaves exactly half, so
    // 1.0; raw -1.3 leaves -0.3, moved to 0.2, so -1.5.
    float r = std::fmod(mRaw, s);
    if (r < 0.0f)
        r += s;
    return r > s / 2.0f ? mRaw + s - r : mRaw - r;
}

float ValueControl::snapOffset() const
{
    const float s = std::fabs(mSmallStep);
    if (s == 0.0f)
        return 0.0f;
    float r = std::fmod(mRaw, s);
    if (r < 0.0f)
        r += s;
    // With step 0.5 and raw 1.3 this gives -0.2, the amount rounded up; raw 1.2 gives 0.2.
    return r > s / 2.0f ? r - s : r;
}

// Carries only the type and the two names, no value.
void ValueControl::sendUIEvent(int32_t type) { sendEvent(event::Event(type, getName(), getParentName()), false); }

bool ValueControl::activate()
{
    mActive = true;
    sendUIEvent(event::ActivateUI);
    return true;
}

bool ValueControl::deactivate()
{
    mActive = false;
    sendUIEvent(event::DeactivateUI);
    return true;
}

bool ValueControl::mouseReleased(bool /*left*/)
{
    mPressed = false;
    mDragging = false;
    sendUIEvent(event::UpUI);
    // The rounding runs after UpUI is sent, so a drag's position between steps is lost on release;
    // the return reports the hover state set by activate and deactivate.
    snapValue();
    return mActive;
}

bool ValueControl::notifyChange(float old, int32_t changeType, int32_t uiType, bool immediate)
{
    const float value = getValue();
    // Both values are rounded, so raw moves within one step send nothing.
    if (value == old)
        return true;
    // The change carries the new rounded value in its float field; the UI event after it has no
    // target and is always queued.
    sendEvent(event::Event(changeType, getName(), getParentName(), 0, 0, 0, 0, value), immediate);
    sendEvent(event::Event(uiType), false);
    return true;
}

bool ValueControl::notifyMinorChange(float old)
{
    return notifyChange(old, event::MinorChange, event::VCMinorChangeUI, false);
}

bool ValueControl::notifyMajorChange(float old)
{
    return notifyChange(old, event::MajorChange, event::VCMajorChangeUI, true);
}

bool ValueControl::step(int kind)
{
    const float old = getValue();
    switch (kind) {
    case 0:
        // A value within a thousandth of a step below a multiple counts as on it.
        setValue(mBigStep * (std::floor(getValue() / mBigStep + 0.001f) + 1.0f));
        break;
    case 1:
        setValue(mBigStep * (std::ceil(getValue() / mBigStep - 0.001f) - 1.0f));
        break;
    case 2:
        increment(mSmallStep);
        break;
    case 3:
        decrement(mSmallStep);
        break;
    default:
        break;
    }
    // Sent for every kind, unknown ones included; it stays silent when the value did not change.
    notifyMajorChange(old);
    return true;
}

bool ValueControl::handleComponentEvent(const event::Event& e)
{
    bool result = false;
    // Addressed handling needs the exact name.
    if (e.target == getName()) {
        switch (e.type) {
        case event::MouseDownLeft:
        case event::MouseDownRight: {
            float x = static_cast<float>(e.x);
            float z = static_cast<float>(e.y);
            pixelToLocal(x, z);
            result = mousePressed(e.type == event::MouseDownLeft, x, z);
            break;
        }
        case event::MouseUpLeft:
        case event::MouseUpRight:
            // An up only releases a control that saw its own press; a press begun elsewhere leaves
            // this one alone.
            if (mPressed)
                result = mouseReleased(e.type == event::MouseUpLeft);
            break;
        case event::MouseMoveFlyover:
            result = activate();
            break;
        case event::MouseMoveFlyoff:
            result = deactivate();
            break;
        case event::DoForceClick:
            // The event's integer field chooses the step kind.
            result = step(e.i);
            break;
        case event::DoSetValue: {
            const float old = getValue();
            setValue(e.f);
            notifyMajorChange(old);
            result = true;
            break;
        }
        case event::DoSetVisible:
            // Claimed without any action here.
            result = true;
            break;
        default:
            break;
        }
    }

    // Whatever the target: drags follow every move, and a button that went up over
    // another component releases the control.
    if (e.type == event::MouseMove) {
        if (mDragging) {
            float x = static_cast<float>(e.x);
            float z = static_cast<float>(e.y);
            pixelToLocal(x, z);
            mouseDragged(x, z);
        }
    } else if (e.type == event::MouseUpLeftNotify || e.type == event::MouseUpRightNotify) {
        // Only when the notification names another component: the release runs and false is
        // returned whatever was handled above.
        if (e.s != getName() && mPressed) {
            mouseReleased(e.type == event::MouseUpLeftNotify);
            return false;
        }
    }
    return result;
}
