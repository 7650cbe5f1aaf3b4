#pragma once
// The seam between the mouse logic (Mouse.h) and a real pointing device: a backend opens
// one buffered mouse device for a window; the device reports movements and button
// transitions as buffered elements, and its immediate state (the movement since the last
// state read and the buttons). Results are the buffered-device results of the keyboard's
// seam (event/KeyboardBackend.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "event/KeyboardBackend.h"

using DeviceResult = event::KeyDeviceResult;
using event::PlatformHandle;

// Which part of the mouse state an element reports.
enum class MouseOffset { X, Y, Wheel, Button0, Button1, Button2, Button3 };

struct MouseElement {
    MouseOffset offset = MouseOffset::X;
    int32_t data = 0;        // axes: signed movement; buttons: bit 7 set when pressed
    uint32_t timeStamp = 0;  // SlowableClock::systemMilliseconds() when it happened
    uint32_t sequence = 0;
};

struct MouseState {
    int32_t x = 0; // movement since the previous state read
    int32_t y = 0;
    int32_t z = 0; // wheel
    uint8_t buttons[4] = {}; // bit 7 set: down
};

enum class MouseOpenStep { None, InputSystem, Device, DataFormat, CooperativeLevel };

class MouseDevice {
public:
    virtual ~MouseDevice() = default;
    virtual DeviceResult acquire() = 0;
    virtual DeviceResult unacquire() = 0;
    virtual DeviceResult setBufferSize(uint32_t elements) = 0;
    virtual DeviceResult getState(MouseState& state) = 0;
    // Appends at most `maxElements` buffered elements, oldest first, and removes them.
    virtual DeviceResult getBufferedData(std::vector<MouseElement>& out, std::size_t maxElements) = 0;
};

class MouseBackend {
public:
    virtual ~MouseBackend() = default;
    // Null on failure, with the failed step and the result that made it fail.
    virtual std::unique_ptr<MouseDevice> openMouse(PlatformHandle instance, PlatformHandle window,
                                                   MouseOpenStep& failedStep, DeviceResult& failure) = 0;
};
