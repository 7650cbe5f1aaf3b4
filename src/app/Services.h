#pragma once
// The start-up wiring's view of its neighbours: one small port per subsystem that start-up,
// the main loop, the window procedure and the game state call. The live ports forward to
// the platform layer, the event queue and the game's subsystems; tests install recording
// fakes. app/ may use util, event, platforms, vm and system; everything else is reached
// through these ports.

#include <cstdint>
#include <string>
#include <vector>

#include "util/math/CoordFrame.h"

namespace app {

// One window message as the window procedure receives it.
struct WndMessage {
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

// The display manager, its window and message queue, and the few GL calls of the loop.
class DisplayPort {
public:
    virtual ~DisplayPort() = default;
    virtual void readSettings() = 0;
    virtual bool setupRenderer() = 0;
    // Creates the game window and its GL context; false when it failed.
    virtual bool initWindow() = 0;
    // False when full screen is asked for and the display has no mode of the game's size.
    virtual bool hasFullscreenMode() = 0;
    virtual void useWindowedMode() = 0;
    virtual void showWindow() = 0;
    virtual bool isWindowPending() = 0;
    virtual int32_t getStencilBits() = 0;
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    virtual bool isActive() = 0;
    virtual void setActive(bool active) = 0;
    virtual bool isLocked() = 0;
    virtual void setDeactivating(bool deactivating) = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual void destroyWindow(bool finalDestruction) = 0;
    // Delivers every pending window message to the window procedure; false when the quit
    // message was taken.
    virtual bool pumpMessages() = 0;
    virtual void postQuitMessage() = 0;
    // The overdraw measurement's GL calls.
    virtual void beginOverdrawMeasure() = 0;
    // Sum of the stencil values of the whole w x h display; stencil testing ends.
    virtual uint64_t endOverdrawMeasure(int32_t width, int32_t height) = 0;
    // Opens a document or web page with the desktop's handler.
    virtual void openDocument(const std::string& address) = 0;
    // Shows a modal report; false when no display could show it.
    virtual bool showReport(const std::string& title, const std::string& text) = 0;
    // Hides the system mouse cursor over the window (the console draws its own).
    virtual void hideCursor() = 0;
    virtual float getGamma() = 0;
    // The display applies only values below 2.0.
    virtual void setGamma(float gamma) = 0;
    virtual void swapBuffers() = 0;
    // Whether a GL rendering context exists.
    virtual bool hasContext() = 0;
};

// Mouse and keyboard devices.
class InputPort {
public:
    virtual ~InputPort() = default;
    virtual void initMouse() = 0;
    virtual void initKeyboard() = 0;
    virtual void enableRelativeMode() = 0;
    virtual void disableRelativeMode() = 0;
    virtual bool isRelativeMode() = 0;
    virtual void updateMouse() = 0;
    virtual void updateKeyboard() = 0;
    virtual int32_t getMouseX() = 0;
    virtual int32_t getMouseY() = 0;
    virtual bool isButton1Down() = 0;
    virtual bool isButton2Down() = 0;
};

// The event queue.
class EventPort {
public:
    virtual ~EventPort() = default;
    // Posts an event of the given type for now, with a string payload.
    virtual void post(int32_t type, const std::string& text) = 0;
    virtual bool hasPending() = 0;
    // Due events of the current drain (those queued when the drain began).
    virtual int32_t dueCount() = 0;
    // Dispatches the next due event.
    virtual void processEvent() = 0;
    // Builds the map from its file and installs it, through the game state, in the queue.
    virtual void loadEventMap(const std::string& fileName) = 0;
    // Registers the developer key listener (priority class 1).
    virtual void registerKeyListener() = 0;
    // Creates the game handler, which registers itself (priority class 2).
    virtual void createGameHandler() = 0;
};

// The world's camera: what start-up sets and mouse look moves.
struct CameraSpec {
    CoordFrame frame;
    float fieldOfView = 55.0f;
    float aspect = 1.33f;
    float nearPlane = 10.0f;
    float farPlane = 1000.0f;
    int32_t width = 640;
    int32_t height = 480;
};

// The world, its tick and its camera.
class WorldPort {
public:
    virtual ~WorldPort() = default;
    virtual void resetClock() = 0;
    virtual void resumeClock() = 0;
    virtual void pauseClock() = 0;
    virtual bool isClockPaused() = 0;
    // Whether this pass runs the physics tick (SlowableClock::isPhysicsTickNear).
    virtual bool isPhysicsTickNear() = 0;
    virtual void advanceCollisionFrame() = 0;
    virtual void updateVMs() = 0;
    virtual void projectMotion() = 0;
    virtual void genVisibleMatrices() = 0;
    virtual void genVisibleBoxes() = 0;
    virtual void collideObjects() = 0;
    virtual void flushProjectileDeletes() = 0;
    virtual void expireObjects() = 0;
    virtual void finalizeKinematics() = 0;
    virtual void outputVisible() = 0;
    virtual void tickClock() = 0;
    virtual void checkTimeout() = 0;
    virtual void free() = 0;
    // Assigns a new camera, then sets its clipping distances.
    virtual void setCamera(const CameraSpec& camera, float nearClip, float farClip) = 0;
    virtual CoordFrame getCameraFrame() = 0;
    virtual void pitchCamera(float angle) = 0;
    virtual void turnCamera(float azimuth, float polar) = 0;
    virtual void moveCameraForward(float distance) = 0;
    virtual void moveCameraBackward(float distance) = 0;
    virtual void slideCameraSideways(float distance) = 0;
    virtual void moveCameraUp(float distance) = 0;
    virtual void setCameraAspect(float aspect) = 0;
    // The scenario selected on the console; the world starts it (it leaves the console).
    virtual void startScenario() = 0;
    // Ends the running scenario and returns to the console.
    virtual void endScenario() = 0;
    // The scenario script's status text ("No status available." when it has none).
    virtual std::string getScenarioStatus() = 0;
    // Plays animation number `index` on a visible object; false when the id is stale.
    virtual bool playAnimation(int32_t objectId, int32_t index) = 0;
    // Adds a visible object showing the model file; its object id, or 0 when the object
    // could not be made (logged).
    virtual int32_t addViewerModel(const std::string& modelFile) = 0;
};

// Textures, lights, splash screen and room model.
class GraphicsPort {
public:
    virtual ~GraphicsPort() = default;
    virtual void loadUserFilterSettings() = 0;
    virtual void cacheAllTextures() = 0;
    virtual void uncacheAllTextures() = 0;
    virtual void updateLights() = 0;
    virtual void buildRoomLightTables() = 0;
    virtual void drawSplashScreen(const std::string& text, float progress) = 0;
    // Loads the room drawn around the viewed model, with clamped texture wrapping.
    virtual void loadRoomModel(const std::string& fileName) = 0;
    virtual void clearRoomModel() = 0;
    // Draws the loaded room model (the sky box) placed at `placement`.
    virtual void drawRoomModel(const CoordFrame& placement) = 0;
};

// Sound output and music.
class AudioPort {
public:
    virtual ~AudioPort() = default;
    virtual bool initSound(int32_t channels, int32_t sampleRate) = 0;
    virtual void closeSound() = 0;
    // Updates the sounds attached to world objects and places the listener.
    virtual void updateListener(const CoordFrame& listener) = 0;
    virtual void openMusic() = 0;
    virtual bool isGameDisc() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void closeMusic() = 0;
    // True when the next track should be played.
    virtual bool musicNotify(uint64_t wParam, int64_t lParam) = 0;
    virtual void playOpeningTrack() = 0;
    virtual void playNextTrack() = 0;
    // Plays one track of the music device once.
    virtual void playTrack(int32_t track) = 0;
    virtual void createSoundEffects(const std::string& mapFile) = 0;
};

// The game screens: console object, frame drawing, countdown, user record.
class ScreensPort {
public:
    virtual ~ScreensPort() = default;
    // Makes the console, which loads the layouts; the layout files the game needs that did
    // not build their roots (missing or damaged), empty when all did.
    virtual std::vector<std::string> createConsole() = 0;
    virtual void destroyConsole() = 0;
    virtual void freeCurrentUser() = 0;
    virtual void startCountdown() = 0;
    virtual void drawFrame() = 0;
    virtual void printGLErrors(const std::string& place) = 0;
    virtual void reshape(int32_t width, int32_t height) = 0;
};

// The roots and components of the in-game layouts ("InGameLayout", "EndGameLayout",
// "CountdownLayout") as the game handler and the countdown reach them.
class LayoutPort {
public:
    virtual ~LayoutPort() = default;
    // False when the tree has no root of that name.
    virtual bool isRootActive(const std::string& name, bool& active) = 0;
    virtual void setRootActive(const std::string& name, bool active) = 0;
    // The in-game menu's "InGameScenarioMessageText"; false (logged) when it is missing.
    virtual bool setScenarioMessage(const std::string& text) = 0;
    // The value of the countdown's "CountdownButton"; false (logged once) when it is missing.
    virtual bool setCountdownValue(float value) = 0;
};

// The core services that tests keep away from the process-wide objects.
class CorePort {
public:
    virtual ~CorePort() = default;
    virtual bool loadMessages() = 0;
    virtual void seedRandom() = 0;
    virtual void resetClocks() = 0;
    // Creates the native registry (registering every native) and frees its start-up list.
    virtual void setupNatives() = 0;
    virtual void generateHeaders() = 0;
    virtual void runGraphicsHandlers() = 0;
    virtual void updateClassStatistics() = 0;
    virtual void reportClassStatistics() = 0;
    virtual void destroySingletons() = 0;
    virtual void reportProfiler() = 0;
};

struct Services {
    DisplayPort* display = nullptr;
    InputPort* input = nullptr;
    EventPort* events = nullptr;
    WorldPort* world = nullptr;
    GraphicsPort* graphics = nullptr;
    AudioPort* audio = nullptr;
    ScreensPort* screens = nullptr;
    CorePort* core = nullptr;
    LayoutPort* layouts = nullptr;
};

// The ports in use; every member is set before start-up runs.
Services& services();
// Installs a set of ports; returns the previous set.
Services installServices(const Services& ports);

} // namespace app
