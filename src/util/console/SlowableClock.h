#pragma once
// The simulation clock: fixed physics steps, a throttle that keeps physics ticks from
// running faster than a set rate, and a graphics frame time that follows real time but
// slips (the game slows down) when the machine falls behind.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The clock's settings as found in the settings store; absent values take the defaults.
struct ClockSettings {
    std::optional<float> physicsRate;
    std::optional<float> physicsThrottle;
};

// Reads "PhysicsRate" and "PhysicsThrottle" from the settings store.
ClockSettings readClockSettings();

class SlowableClock {
public:
    // Milliseconds of a monotonic clock, wrapping at 2^32 (timeGetTime semantics).
    using MillisecondSource = std::function<uint32_t()>;

    static constexpr float DEFAULT_PHYSICS_RATE = 20.0f;
    static constexpr float DEFAULT_PHYSICS_THROTTLE = 30.0f;

    // The process-wide clock on the system timer, created on first use.
    static SlowableClock* getInstance();
    static uint32_t systemMilliseconds();

    // Ends the process with the settings' message when they break the rules.
    SlowableClock(MillisecondSource milliseconds, const ClockSettings& settings);
    virtual ~SlowableClock();
    SlowableClock(const SlowableClock&) = delete;
    SlowableClock& operator=(const SlowableClock&) = delete;

    virtual bool isPhysicsTickDue();
    virtual void physicsTick();
    virtual float getPhysicsDeltaT();
    virtual float getRealTime();
    virtual void setPaused(bool paused);
    virtual bool isPaused();
    virtual void graphicsTick();
    virtual float getGraphicsDeltaT();
    virtual float getFrameTime();
    virtual float getGameTime();
    virtual bool isSlowed();
    virtual std::string report();

    float getSecondsSinceStart();
    uint32_t getMillisecondsSinceStart();
    uint32_t toMillisecondsSinceStart(uint32_t time) const;
    float getSecondsSinceReset();
    void resetClocks();
    int32_t getThrottleWait();
    // Whether the main loop had better start its physics tick in this pass than draw another
    // frame first: by the time the pass reaches the tick (as long as the last tick's pass
    // took from its frame to its tick), the throttle wait left is at most half a frame (the
    // last one's time). The ticks then come about as close together as when every pass
    // waits for its tick, while the passes between them only draw.
    bool isPhysicsTickNear();
    void sleepForExtraRealTime();

    int32_t getThrottleInterval() const { return mThrottleInterval; }
    int32_t getGraphicsFrames() const { return mGraphicsFrames; }
    int32_t getPhysicsFrames() const { return mPhysicsFrames; }
    float getSlip() const { return mSlip; }

private:
    uint32_t now() { return mMilliseconds(); }
    // Busy-waits until the timer moves on.
    void spin();

    MillisecondSource mMilliseconds;
    float mRealTime = 0.0f;
    float mPhysicsDeltaT = 0.0f;
    float mFrameTime = 0.0f;
    float mGraphicsDeltaT = 0.0f;
    float mSlip = 0.0f;
    uint32_t mStartTime = 0;
    uint32_t mResetTime = 0;
    bool mSlowed = false;
    bool mPaused = true;
    int32_t mGraphicsFrames = 0;
    int32_t mPhysicsFrames = 0;
    uint32_t mLastPhysicsTickTime = 0;
    int32_t mThrottleInterval = 0;
    // When the last graphics tick came, and how long after the frame before it the last
    // physics tick was reached (at most the throttle interval).
    uint32_t mLastGraphicsTickTime = 0;
    int32_t mTickLead = 0;
    // Running physics steps since the reset; realTime is derived from it so that the
    // snapping to 1/16384 s never accumulates.
    int64_t mRunningSteps = 0;
};
