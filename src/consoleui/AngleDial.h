#pragma once
// Two circular value controls over one ring: the dial (vcAngle), whose value is a
// direction in degrees shown by a notch, and the angular range (vcRange), whose value is
// the opening of a sector symmetric about up. The mouse acts in the ring between 0.6 and
// 1.0 of half the height from the centre.

#include <vector>

#include "consoleui/ValueControl.h"

// What both controls share: the ring radii and the polar form of a point.
class RingControl : public ValueControl {
public:
    // Angle in degrees (0 up, 90 left, -90 right, 180 down) and radius of a point of the
    // control's own coordinates, about the box centre.
    void pointToPolar(float x, float z, float& angle, float& radius) const;

protected:
    RingControl(bool wrap, float min, float max, float start, float bigStep, float smallStep,
                const char* secondTexture);
    // Fixes the radii at the first press; true when the point lies on the ring.
    bool onRing(float radius);
    // The ring, then the second texture bound in the notch colour; the colours by state.
    void drawRing(Color& notchColor);
    // The read value in whole degrees, centred.
    void drawValueText();
    // A drag stores the value the pointer gives and announces it.
    void followPointer(float value);

private:
    float mInner = -1.0f;
    float mOuter = -1.0f;
};

class vcAngle : public RingControl {
public:
    vcAngle(bool wraps, float min, float max, float start, float bigStep, float smallStep);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    void setMin(float min) override;
    void setMax(float max) override;
    bool mousePressed(bool left, float x, float z) override;
    bool mouseDragged(float x, float z) override
    {
        dragTo(x, z);
        return true;
    }
    void dragTo(float x, float z);

private:
    // Wrap only over a (nearly) full turn.
    void updateWrap();

    bool mWrapRequested;
};

class vcRange : public RingControl {
public:
    // Corners (x, z) of the sector's triangles about the centre of a W x H box, three per
    // triangle, for the half-angle c in degrees; none above 180.
    static std::vector<float> sectorTriangles(float c, float width, float height);

    vcRange(float min, float max, float start, float bigStep, float smallStep);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;
    bool mouseReleased(bool left) override;
    bool mousePressed(bool left, float x, float z) override;
    bool mouseDragged(float x, float z) override
    {
        dragTo(x, z);
        return true;
    }
    void dragTo(float x, float z);
    void drawSector(float c);

    bool isStepPending() const { return mStepPending; }

private:
    bool mStepPending = false;
    int mPendingKind = 0;
    bool mTooWideReported = false;
};
