#pragma once
// A horizontal slider: a notch moving along a track between a label with the minimum and
// one with the maximum, the value written above the notch. The notch drags; a press
// beside it steps by the big step (left button) or the small step (right button).

#include <string>

#include "consoleui/ValueControl.h"

class vcSlider : public ValueControl {
public:
    // The track inside the labels: it starts at left and is slide units long.
    struct Track {
        float left;
        float slide;
    };
    // Labels minW and maxW wide in a slider W x H.
    static Track track(float minW, float maxW, float width, float height);

    vcSlider(float min, float max, float start, float bigStep, float smallStep);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool mousePressed(bool left, float x, float z) override;
    bool mouseDragged(float x, float) override
    {
        dragTo(x);
        return true;
    }

    // Between values and x along the track, in the slider's own coordinates. A track of
    // no length answers its left end and the minimum.
    float valueToPosition(float v);
    float positionToValue(float x);
    void dragTo(float x);

    // The labels' texts: general notation with six significant digits; the value with
    // one decimal when the small step is below 1.
    std::string minLabel() const;
    std::string maxLabel() const;
    std::string valueLabel() const;

private:
    Track currentTrack() const;
    // A slider too small for its labels or track is logged once, by name.
    void reportSize(const char* what);

    bool mSizeReported = false;
};
