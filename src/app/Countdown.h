#pragma once
// The three-second countdown before a scenario starts: the world's clock stays paused
// while "CountdownLayout" shows the whole seconds left on its "CountdownButton"; at 0 the
// clock restarts from zero, so the scenario's time begins when the countdown ends.

class Countdown {
public:
    static Countdown& getInstance();

    // Counts from 3 s, pausing the world's clock (each time game mode begins).
    void start();
    // Once per game frame with the last frame's length.
    void update(float frameSeconds);
    // Holds the countdown and hides its layout (the in-game menu or the results are up).
    void suspend();
    void resume();
    bool isRunning() const { return mRunning; }
    bool isSuspended() const { return mSuspended; }
    float getSecondsLeft() const { return mSecondsLeft; }

    // Back to the state at creation (tests).
    void reset() { *this = Countdown(); }

private:
    bool mRunning = false;
    bool mSuspended = false;
    float mSecondsLeft = 0.0f;
};
