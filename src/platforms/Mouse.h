#pragma once
// The mouse: read once per main-loop pass (before the keyboard) from a buffered device.
// Pollers read a position clamped to the window, or in relative mode the last movement;
// the console receives MouseMove, MouseDownLeft/Right, MouseUpLeft/Right and
// MouseDownCoords events through the event queue. The device comes from a MouseBackend
// (SDL in the game, ScriptedMouseBackend in tests).

#include <cstdint>
#include <memory>

#include "platforms/MouseBackend.h"

class GLDisplayManager;

// The drag state the mouse copies on each update; the console's drag tracker provides it.
class MouseDragSource {
public:
    virtual ~MouseDragSource() = default;
    virtual bool isDragging() = 0;
    virtual bool hasDropTarget() = 0;
};

class Mouse {
public:
    static constexpr uint32_t BUFFER_SIZE = 256;

    // The process-wide mouse, created on first use and never destroyed.
    static Mouse* getInstance();

    Mouse() = default;
    ~Mouse();
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    // The backend that opens devices (owned); closes an open device first.
    void setBackend(std::unique_ptr<MouseBackend> backend);
    MouseBackend* getBackend() const { return mBackend.get(); }
    // The display whose size clamps the position (default: the process-wide manager).
    void setDisplay(GLDisplayManager* display) { mDisplay = display; }
    // Not owned; null: no drag under way.
    void setDragSource(MouseDragSource* source) { mDragSource = source; }

    bool initDevice(PlatformHandle instance, PlatformHandle window);
    bool reAcquire();
    void unAcquire();
    bool closeDevice();
    bool hasDevice() const { return mDevice != nullptr; }
    bool update();

    int32_t getX() const { return mRelative ? mState.x : mX; }
    int32_t getY() const { return mRelative ? mState.y : mY; }
    int32_t getRawX() const { return mRawX; }
    int32_t getRawY() const { return mRawY; }
    void setX(int32_t x);
    void setY(int32_t y);
    void enableRelativeMode() { mRelative = true; }
    void disableRelativeMode() { mRelative = false; }
    bool isRelativeMode() const { return mRelative; }
    bool isLeftButtonDown() const { return mState.buttons[0] != 0; }
    bool isRightButtonDown() const { return mState.buttons[1] != 0; }
    bool isDragging() const { return mDragging; }
    bool hasDropTarget() const { return mDropTarget; }
    bool isAcquired() const { return mAcquired; }
    bool isLost() const { return mLost; }

private:
    int32_t clampX(int32_t x);
    int32_t clampY(int32_t y);
    GLDisplayManager& display();

    std::unique_ptr<MouseBackend> mBackend;
    std::unique_ptr<MouseDevice> mDevice;
    GLDisplayManager* mDisplay = nullptr;
    MouseDragSource* mDragSource = nullptr;
    PlatformHandle mWindow = nullptr;
    PlatformHandle mInstance = nullptr;
    MouseState mState;
    bool mAcquired = false;
    int32_t mRawX = 320;
    int32_t mRawY = 240;
    int32_t mX = 320;
    int32_t mY = 240;
    bool mRelative = false;
    bool mDragging = false;
    bool mDropTarget = false;
    bool mLost = false;
};
