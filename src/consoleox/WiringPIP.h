#pragma once
// A zoom on the vehicle preview beside the wiring panel: it shows the preview without its
// grid, centred on the view's position, and eases onto a single selected physical component
// (three times the base scale, when "useGLScissor" is set) or back out to the whole vehicle.
// The preview's position, fade, grid, scale and offset are lent for the drawing and put back.

#include <string>

#include "consoleox/VehiclePreview.h"
#include "consoleui/ConsoleComponent.h"

class SlowableClock;

class WiringPIP : public ConsoleComponent {
public:
    WiringPIP(const std::string& previewName, float baseScale);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;
    // The rectangle is centred on the view's position.
    std::string componentNameAt(float x, float z) override;

    // The clock whose frame time runs the easing (not owned); null: the process clock.
    void setClock(SlowableClock* clock) { mClock = clock; }

    float getScale() const { return mScale; }
    float getOffsetX() const { return mOffsetX; }
    float getOffsetY() const { return mOffsetY; }
    float getTargetScale() const { return mTargetScale; }
    float getTargetX() const { return mTargetX; }
    float getTargetY() const { return mTargetY; }

private:
    void zoomOut();
    void focusOn(int32_t componentID);
    // The preview, looked up on first use; null (logged once) when the layout has none.
    VehiclePreview* preview();

    std::string mPreviewName;
    RCPtr<VehiclePreview> mPreview;
    bool mLookedUp = false;
    float mBaseScale;
    float mScale;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
    float mTargetScale;
    float mTargetX = 0.0f;
    float mTargetY = 0.0f;
    SlowableClock* mClock = nullptr;
};
