#pragma once
// The running game's process-wide state: game mode and its frame drawer, the active and
// quit flags, viewer-mode values, mouse-look settings, debug switches and the room model of
// the viewer. Free functions over file-level values. The last key hit and the room codes,
// which the natives read too, are in util/SharedGameState.h.

#include <cstdint>
#include <string>

#include "util/SharedGameState.h"

class FrameDrawer;

namespace event {
class EventMap;
}

namespace GameState {

inline constexpr int32_t InGame = 0;
inline constexpr int32_t InConsole = 1;

int32_t getGameMode();
// Replaces the frame drawer by the mode's own; a mode other than InGame or InConsole is a
// failed assertion and leaves no drawer.
void setGameMode(int32_t mode);
FrameDrawer* getFrameDrawer();

bool isActive();
void setActive(bool active);
bool getQuit();
void setQuit(bool quit);
bool getVerifyMode();
void setVerifyMode(bool verify);
float getCdAudio();
void setCdAudio(float value);
float getMouseSensitivity();
// A value that is not at least 0 is a failed assertion; it is stored all the same.
void setMouseSensitivity(float value);
float getCameraSpeedScale();
void setCameraSpeedScale(float scale);
bool getInvertMouse();
void setInvertMouse(bool invert);
bool getDrawBoundingBoxes();
void setDrawBoundingBoxes(bool draw);
bool getDrawDebugVectors();
void setDrawDebugVectors(bool draw);
bool getViewerMode();
// True installs the viewer frame drawer; false changes nothing else.
void setViewerMode(bool viewer);
const std::string& getViewerFileName();
void setViewerFileName(const std::string& name);
int32_t getViewerObjectId();
void setViewerObjectId(int32_t id);
float getViewerSpin();
void addViewerSpin(float delta);
bool getSoundEnabled();
void setSoundEnabled(bool enabled);
// Creates the sound-effects handler from the sound map (once per process).
void createSoundFX(const std::string& mapFile);

// The global event map; setEventMap copies the given map's bindings into it.
event::EventMap& getEventMap();
void setEventMap(const event::EventMap& map);

void loadRoomModel(const std::string& fileName);
void clearRoomModel();
bool isRoomModelLoaded();

// Puts every value back to its start-up value (tests).
void resetForTests();

} // namespace GameState
