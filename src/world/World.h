#pragma once
// The process-wide owner of the running scenario and of the tick passes: loads a scenario
// into a new arena, starts, restarts, replays and ends runs with their random seed, ends a
// run at its time-out, shows results, keeps the scene camera, the keyframe helpers that
// animate outside the pool and the scripts' global properties, and runs the passes over
// the world objects that the main loop calls once per physics tick.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "camera/Camera.h"
#include "graphics/KeyframeHelper.h"
#include "util/console/HandlerRegistry.h"

class Arena;
class SlowableClock;
class VirtualMachine;

class World {
public:
    using ArenaFactory = std::function<std::unique_ptr<Arena>()>;

    // Marks the world in use while it lives: a tick pass over the world objects, or a
    // script's native that reaches the rest of the game. Ending, restarting or replaying
    // the run deletes the arena and every world object (their machines with them), so
    // these wait for a safe point while any such scope lives, and loading or starting a
    // scenario is refused then.
    class InUse {
    public:
        explicit InUse(World& world) : mWorld(world) { ++mWorld.mInUse; }
        ~InUse() { --mWorld.mInUse; }
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;

    private:
        World& mWorld;
    };

    static World* getInstance();
    // Logs, deletes every world object and the World.
    static void Free();

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Every arena is made through the factory (tests install their own); returns the
    // previous one. An empty factory puts the plain Arena back.
    static ArenaFactory setArenaFactory(ArenaFactory factory);
    // The clock the World reads and ticks (not owned); null: the process clock.
    void setClock(SlowableClock* clock) { mClock = clock; }
    SlowableClock& clock();

    // Scenario run.
    // False (logged) while a run is shown, or when no arena could be made.
    bool loadScenario(const std::string& name);
    bool selectScenario(const std::string& name, std::string& category);
    bool startScenario();
    // These three wait (and restart and replay answer true) while the world is in use.
    bool restartScenario();
    bool replayScenario();
    void endScenario();
    void showResults(const std::string& text);
    void reset();
    bool isScenarioRunning() const { return mScenarioRunning; }
    void checkTimeout();
    bool isInUse() const { return mInUse > 0; }
    // Runs the end, restart or replay that waited for a safe point (the last one asked
    // for); the main loop's graphics tick calls it after the frame.
    void runPendingChange();

    void setSeed(int32_t seed) { mSeed = seed; }
    int32_t getSeed() const { return mSeed; }
    void setNewSeedFlag(bool fresh) { mNewSeedOnStart = fresh; }
    bool getNewSeedFlag() const { return mNewSeedOnStart; }
    void setScenarioTimeout(float seconds) { mTimeoutSeconds = seconds; }
    float getScenarioTimeout() const { return mTimeoutSeconds; }

    // Without an arena each logs an error and answers empty text.
    std::string getScenarioName();
    std::string getScenarioTitle();
    std::string getScenarioDescription();
    std::string& getScenarioStatus(std::string& text);
    // Null without an arena.
    VirtualMachine* getArenaVM();
    Arena* getArena();
    int32_t getArenaID() const { return mArenaID; }
    const std::string& getLoadedScenarioName() const { return mScenarioName; }

    Camera& getCamera() { return mCamera; }
    void setCamera(const Camera& camera) { mCamera = camera; }
    float getGravity() const { return mGravity; }
    bool getGlobalProperty(const std::string& key, std::string& value) const;
    bool setGlobalProperty(const std::string& key, const std::string& value);
    HandlerRegistry& getCleanupHandlers() { return mCleanupHandlers; }
    // A copy of the helper, held and advanced by the World (nodes that use it take their
    // own reference).
    KeyframeHelper* newKeyframeHelper(const KeyframeHelper& source);
    std::size_t keyframeHelperCount() const { return mKeyframeHelpers.size(); }

    void resetClock();
    void pauseClock();
    void resumeClock();
    void tickClock();
    void graphicsTick();

    // The passes of one tick, in the order the main loop calls them.
    void updateVMs();
    void projectMotion();
    void genVisibleMatrices();
    void genVisibleBoxes();
    void collideObjects();
    void expireObjects();
    void finalizeKinematics();
    void outputVisibles();
    // The opaque pass of every visible object, then (while the switch is on) the alpha
    // pass and the queued translucent models.
    void DrawObjects();

    static bool isAlphaDrawingOn();
    static void toggleAlphaDrawing();

private:
    enum class RunChange { None, End, Restart, Replay };
    class SafePoint;

    int32_t createArena(const std::string& name);
    // True when the change must wait: it is recorded (replacing one that waits already).
    bool deferWhileInUse(RunChange change);
    // False (logged) while the world is in use.
    bool refuseWhileInUse(const char* operation, const std::string& name);
    bool internalStartScenario();
    // Logs the error line of a scenario getter called without an arena.
    Arena* arenaFor(const char* getter);

    int32_t mArenaID = 0;
    Camera mCamera;
    std::string mScenarioName;
    // Shared with the model nodes that animate through them.
    std::vector<RCPtr<KeyframeHelper>> mKeyframeHelpers;
    int32_t mBaseHelperCount = -1;
    bool mScenarioRunning = false;
    HandlerRegistry mCleanupHandlers;
    int32_t mSeed = 0;
    bool mNewSeedOnStart = true;
    float mGravity = 9.8f;
    std::map<std::string, std::string> mGlobalProperties;
    float mTimeoutSeconds = 0.0f;
    SlowableClock* mClock = nullptr;
    int32_t mInUse = 0;
    RunChange mPendingChange = RunChange::None;
    // Registered with the graphics tick while a change waits.
    std::unique_ptr<SafePoint> mSafePoint;
};

// Registers "loadscenario", "togglealphadrawing" and "setscenariotimeout". Idempotent;
// the World's getter calls it.
void registerWorldCommands();
// A number of seconds as the run's messages print it ("120", "90.5").
std::string formatSeconds(float seconds);
