#pragma once
// The vehicle preview of the component screen: the current vehicle's chassis and physical
// components drawn in 3-D from above inside the console's 2-D pass, with the placement grid
// over them. Dragging with the right button tilts the view while the button is held (the
// mouse stays where the drag began); releasing snaps it back. Events for the grid come here
// (componentWithName answers for "VisibleGrid") and go on to it. The picture-in-picture
// views borrow the preview with their own scale and offset and without the grid.

#include <string>

#include "consoleox/VisibleGrid.h"
#include "consoleui/ConsoleComponent.h"

namespace graphics {
class Structure;
}

class VehiclePreview : public ConsoleComponent {
public:
    explicit VehiclePreview(float size);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;
    ConsoleComponent* componentWithName(const std::string& name) override;
    ConsoleComponent* findComponentWithName(const std::string& name) override { return componentWithName(name); }
    // Over the chassis the preview's own name, elsewhere the grid's answer.
    std::string componentNameAt(float x, float y) override;
    void setPosition(const CoordFrame& frame) override;
    void setSize(float width, float height) override;
    void setAlpha(float alpha) override;

    void setScale(float scale) { mScale = scale; }
    void resetScale() { mScale = 1.0f; }
    void setOffset(float x, float y)
    {
        mOffsetX = x;
        mOffsetY = y;
    }
    void setShowGrid(bool show) { mShowGrid = show; }
    VisibleGrid& getGrid() { return mGrid; }
    bool isRotating() const { return mRotating; }
    float getRotationX() const { return mRotationX; }
    float getRotationY() const { return mRotationY; }

    // Whether the console point (parent coordinates) lies over the chassis model.
    bool isOverChassis(float x, float z);
    // The current design's chassis model; null without a design or chassis.
    graphics::Structure* getChassisStructure();
    // Draws the physical components placed on the current design with the fade, in the
    // chassis' model coordinates under the current modelview (the vehicle view draws them on
    // its own turning chassis).
    static void drawComponents(float alpha);

private:
    void drawVehicle();
    void startRotation(const event::Event& event);
    void endRotation();
    void rotate(const event::Event& event);

    VisibleGrid mGrid;
    bool mRotating = false;
    bool mShowGrid = true;
    float mScale = 1.0f;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
    float mRotationStartX = 0.0f;
    float mRotationStartY = 0.0f;
    float mLastX = 0.0f;
    float mLastY = 0.0f;
    float mRotationX = 0.0f;
    float mRotationY = 0.0f;
    // The chassis model last drawn, kept so a frame looks its model up only when it changes.
    std::string mChassisModelName;
    graphics::Structure* mChassis = nullptr;
};
