#pragma once
// The input tests' fixture: a fake millisecond clock behind a fresh event queue, a handler
// that records every dispatched event, and a display of a chosen size.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "event/EventHandler.h"
#include "event/EventQueue.h"
#include "event/Keyboard.h"
#include "platforms/GLDisplayManager.h"
#include "util/ErrorLog.h"
#include "util/console/SlowableClock.h"

// A display manager that only has a size.
class SizedDisplay : public GLDisplayManager {
public:
    void setSize(int32_t width, int32_t height)
    {
        mMode.width = width;
        mMode.height = height;
    }
    bool initWindow() override { return false; }
    int32_t changeToResolution(const DisplayMode&, uint32_t) override { return 0; }
    int32_t tryToChangeResolution(const DisplayMode&) override { return 0; }
    void swapBuffers() override {}
};

class Recorder : public event::EventHandler {
public:
    bool handleEvent(const event::Event& e) override
    {
        seen.push_back(e);
        return true;
    }
    std::vector<event::Event> seen;
};

class InputFixture : public ::testing::Test {
protected:
    // Timer values start at 1000, so since-start times are (timer - 1000).
    static uint32_t& timer()
    {
        static uint32_t ms = 1000;
        return ms;
    }
    static uint32_t stamp(int32_t sinceStart) { return 1000u + static_cast<uint32_t>(sinceStart); }

    void SetUp() override
    {
        timer() = 1000;
        EventQueue::clear();
        EventQueue::setClock(&clock);
        EventQueue::registerHandler(&recorder, 2);
        Keyboard::getInstance()->resetState();
        display.setSize(640, 480);
        ErrorLog::setFilter("ewi");
    }
    void TearDown() override
    {
        EventQueue::clear();
        EventQueue::setClock(nullptr);
        ErrorLog::setLevel(1);
    }
    void setNow(int32_t sinceStart) { timer() = stamp(sinceStart); }
    void drain() { EventQueue::processDueEvents(); }

    SlowableClock clock{[] { return timer(); }, ClockSettings{}};
    Recorder recorder;
    SizedDisplay display;
};
