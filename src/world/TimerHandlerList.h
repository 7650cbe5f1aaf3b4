#pragma once
// The scripts' timers: handlers invoked after a period, once or repeatedly, counted down by
// the world tick. Free records stay in the list and are reused; IDs come from the
// program-wide unique counter and are never reused.

#include <cstdint>
#include <list>

#include "vm/VmData.h"

class TimerHandler {
public:
    TimerHandler() = default;
    TimerHandler(const TimerHandler&) = delete;
    TimerHandler& operator=(const TimerHandler&) = delete;
    virtual ~TimerHandler() = default;

    void start(int32_t id, const VmData& handler, float period, bool repeat);
    void free() { mID = 0; }
    // Counts down and fires; true when the record is free afterwards.
    bool tick(float elapsed);

    int32_t mID = 0; // 0: a free record
    VmData handler;
    float period = 0.0f;
    float timeLeft = 0.0f;
    bool paused = false;
    bool repeat = false;
};

class TimerHandlerList {
public:
    static TimerHandlerList& getInstance();

    TimerHandlerList() = default;
    TimerHandlerList(const TimerHandlerList&) = delete;
    TimerHandlerList& operator=(const TimerHandlerList&) = delete;
    virtual ~TimerHandlerList() = default;

    // The new timer's ID; 0 for a value that is not a handler (logged) or a handler whose
    // machine is gone.
    virtual int32_t addHandler(const VmData& handler, float period, bool repeat);
    virtual bool removeHandler(int32_t id);
    virtual bool pauseHandler(int32_t id, bool pause);
    // Removes every record (freed at once, removed after the tick when a timer's script
    // asks while it fires).
    virtual void clear();
    virtual void tick(float elapsed);

    const std::list<TimerHandler>& timers() const { return mTimers; }

private:
    std::list<TimerHandler> mTimers;
    bool mTicking = false;
    bool mClearPending = false;
};
