#pragma once
// The base of the console's numeric controls (scroll bar, slider, multi-state button,
// dials, colour picker): a float value in a range with a big step, a small step (the
// value's granularity) and a wrap flag. It turns the mouse events addressed to it into
// its subclass's press and drag operations and announces changes of the value to its
// parent with MinorChange (queued) or MajorChange (at once), each followed by an
// untargeted VCMinorChangeUI or VCMajorChangeUI.

#include "consoleui/ConsoleComponent.h"

namespace graphics {
class Texture;
}

class ValueControl : public ConsoleComponent {
public:
    // Reversed ends are exchanged; the start value is stored through setValue.
    ValueControl(graphics::Texture* primary, graphics::Texture* secondary, bool wrap, float min, float max,
                 float start, float bigStep, float smallStep);

    bool handleComponentEvent(const event::Event& event) override;

    virtual void setMin(float min);
    virtual void setMax(float max);
    // Stores the value brought into range (wrapped or clamped); sends nothing.
    virtual void setValue(float value);
    virtual void snapValue() { setValue(getValue()); }
    virtual void setBigStep(float step) { mBigStep = step; }
    virtual void setSmallStep(float step) { mSmallStep = step; }
    virtual bool getWrap() { return mWrap; }
    virtual void setWrap(bool wrap) { mWrap = wrap; }
    virtual void increment(float delta) { setValue(getValue() + delta); }
    virtual void decrement(float delta) { setValue(getValue() - delta); }
    virtual bool activate();
    virtual bool deactivate();
    virtual bool mouseReleased(bool left);
    virtual bool notifyMinorChange(float old);
    virtual bool notifyMajorChange(float old);
    // 0 and 1: up and down to the next multiple of the big step; 2 and 3: by the small step.
    virtual bool step(int kind);
    // Points are in the control's own console coordinates.
    virtual bool mousePressed(bool left, float x, float z) = 0;
    virtual bool mouseDragged(float x, float z) = 0;

    float getMin() const { return mMin; }
    float getMax() const { return mMax; }
    float getBigStep() const { return mBigStep; }
    float getSmallStep() const { return mSmallStep; }
    // The multiple of |small step| nearest to the raw value (a half goes down); not
    // clamped again.
    float getValue() const;
    // The raw value minus the read value.
    float snapOffset() const;
    float getRawValue() const { return mRaw; }

    bool isActive() const { return mActive; }
    bool isPressed() const { return mPressed; }
    bool isDragging() const { return mDragging; }

protected:
    // An event of the type from the control to its parent, queued.
    void sendUIEvent(int32_t type);
    void setPressed(bool pressed) { mPressed = pressed; }
    void setDragging(bool dragging) { mDragging = dragging; }
    graphics::Texture* getPrimaryTexture() const { return mPrimary; }
    graphics::Texture* getSecondaryTexture() const { return mSecondary; }
    void setTextures(graphics::Texture* primary, graphics::Texture* secondary)
    {
        mPrimary = primary;
        mSecondary = secondary;
    }

private:
    bool notifyChange(float old, int32_t changeType, int32_t uiType, bool immediate);

    float mMin;
    float mMax;
    float mRaw;
    float mBigStep;
    bool mWrap;
    float mSmallStep;
    graphics::Texture* mPrimary; // not owned
    graphics::Texture* mSecondary; // not owned
    bool mActive = false;
    bool mDragging = false;
    bool mPressed = false;
};
