/*
 * Holds the game's process-wide settings and flags in one State value created on first use, with
 * plain getters and setters over it. Changing the game mode or entering viewer mode swaps the
 * owned frame drawer. Entering the game also switches the mouse to relative mode and starts the
 * countdown through the services. The event map lives in its own static apart from State, and
 * resetForTests rebuilds State from its defaults and resets the shared values.
 */
#include "app/GameState.h"

#include <cmath>
#include <memory>

#include "app/FrameDrawer.h"
#include "app/Services.h"
#include "event/EventMap.h"
#include "util/ErrorLog.h"

namespace {

struct State {
    // Starts at 2, which is neither InGame nor InConsole, so until setGameMode runs both mode
    // checks fail and no frame drawer exists.
    int32_t gameMode = 2;
    std::unique_ptr<FrameDrawer> frameDrawer;
    bool active = true;
    bool quit = false;
    bool verify = false;
    float cdAudio = 0.0f;
    float mouseSensitivity = 0.0f;
    float cameraSpeedScale = 1.0f;
    bool invertMouse = true;
    bool drawBoundingBoxes = false;
    bool drawDebugVectors = false;
    bool viewerMode = false;
    std::string viewerFileName;
    int32_t viewerObjectId = 0;
    float viewerSpin = 0.0f;
    bool soundEnabled = false;
    bool soundEffectsMade = false;
    bool roomModelLoaded = false;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

namespace GameState {

int32_t getGameMode() { return state().gameMode; }

void setGameMode(int32_t mode)
{
    State& s = state();
    // The old drawer is destroyed before the mode changes and the new one is built, so two drawers
    // never exist at once; an unknown mode still stores its value.
    s.frameDrawer.reset();
    s.gameMode = mode;
    if (mode == InGame) {
        app::services().input->enableRelativeMode();
        s.frameDrawer = std::make_unique<GameFrameDrawer>();
        app::services().screens->startCountdown();
    } else if (mode == InConsole) {
        app::services().input->disableRelativeMode();
        s.frameDrawer = std::make_unique<ConsoleFrameDrawer>();
    } else {
        ErrorLog::suspend("GameState", 253, "false");
    }
}

FrameDrawer* getFrameDrawer() { return state().frameDrawer.get(); }

bool isActive() { return state().active; }
void setActive(bool active) { state().active = active; }
bool getQuit() { return state().quit; }
void setQuit(bool quit) { state().quit = quit; }
bool getVerifyMode() { return state().verify; }
void setVerifyMode(bool verify) { state().verify = verify; }
float getCdAudio() { return state().cdAudio; }
void setCdAudio(float value) { state().cdAudio = value; }
float getMouseSensitivity() { return state().mouseSensitivity; }

void setMouseSensitivity(float value)
{
    // Written as a negated comparison so that a NaN, for which value >= 0 is false, also triggers
    // the assertion.
    if (!(value >= 0.0f))
        ErrorLog::suspend("GameState", 320, "newSens >= 0");
    state().mouseSensitivity = value;
}

float getCameraSpeedScale() { return state().cameraSpeedScale; }
void setCameraSpeedScale(float scale) { state().cameraSpeedScale = scale; }
bool getInvertMouse() { return state().invertMouse; }
void setInvertMouse(bool invert) { state().invertMouse = invert; }
bool getDrawBoundingBoxes() { return state().drawBoundingBoxes; }
void setDrawBoundingBoxes(bool draw) { state().drawBoundingBoxes = draw; }
bool getDrawDebugVectors() { return state().drawDebugVectors; }
void setDrawDebugVectors(bool draw) { state().drawDebugVectors = draw; }
bool getViewerMode() { return state().viewerMode; }

void setViewerMode(bool viewer)
{
    State& s = state();
    s.viewerMode = viewer;
    if (viewer) {
        s.frameDrawer.reset();
        // A later setGameMode call replaces this drawer with the mode's own.
        s.frameDrawer = std::make_unique<ViewerFrameDrawer>();
    }
}

const std::string& getViewerFileName() { return state().viewerFileName; }
void setViewerFileName(const std::string& name) { state().viewerFileName = name; }
int32_t getViewerObjectId() { return state().viewerObjectId; }
void setViewerObjectId(int32_t id) { state().viewerObjectId = id; }
float getViewerSpin() { return state().viewerSpin; }
void addViewerSpin(float delta) { state().viewerSpin += delta; }
bool getSoundEnabled() { return state().soundEnabled; }
void setSoundEnabled(bool enabled) { state().soundEnabled = enabled; }

void createSoundFX(const std::string& mapFile)
{
    State& s = state();
    if (s.soundEffectsMade)
        return;
    // The flag is set before the audio call, so a second call returns at once whatever the first
    // one did; resetForTests clears it.
    s.soundEffectsMade = true;
    app::services().audio->createSoundEffects(mapFile);
}

event::EventMap& getEventMap()
{
    // Kept outside State, so resetForTests leaves its bindings as they are.
    static event::EventMap map;
    return map;
}

void setEventMap(const event::EventMap& map)
{
    getEventMap() = map;
}

void loadRoomModel(const std::string& fileName)
{
    app::services().graphics->loadRoomModel(fileName);
    state().roomModelLoaded = true;
}

void clearRoomModel()
{
    app::services().graphics->clearRoomModel();
    state().roomModelLoaded = false;
}

bool isRoomModelLoaded() { return state().roomModelLoaded; }

void resetForTests()
{
    state() = State();
    resetSharedForTests();
}

} // namespace GameState
