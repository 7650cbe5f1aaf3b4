#include "app/GameState.h"

#include <cmath>
#include <memory>
#include <vector>

#include "app/FrameDrawer.h"
#include "app/Services.h"
#include "event/EventMap.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/console/CommandScript.h"

namespace {

const char* const roomCodesFile = "text/RoomCodes.txt";

struct State {
    int32_t gameMode = 2;
    std::unique_ptr<FrameDrawer> frameDrawer;
    bool active = true;
    bool quit = false;
    bool verify = false;
    float cdAudio = 0.0f;
    int32_t lastKeyHit = 0;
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
    std::map<std::string, std::string> roomCodes;
    bool roomCodesLoaded = false;
};

State& state()
{
    static State s;
    return s;
}

void loadRoomCodes()
{
    State& s = state();
    if (s.roomCodesLoaded)
        return;
    s.roomCodesLoaded = true;
    std::string text;
    if (!readGameFile(roomCodesFile, text) || text.empty()) {
        ErrorLog::error("GameState::getRoomModelName(): Error loading %s.  No rooms available!\n",
                        roomCodesFile);
        return;
    }
    parseRoomCodes(text, roomCodesFile, s.roomCodes);
}

// The result ends before its first carriage return or line feed.
std::string cutAtLineEnd(std::string text)
{
    const auto end = text.find_first_of("\r\n");
    if (end != std::string::npos)
        text.erase(end);
    return text;
}

} // namespace

void parseRoomCodes(const std::string& text, const std::string& fileName,
                    std::map<std::string, std::string>& codes)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        std::vector<std::string> tokens;
        tokenize(line, " \t\n", tokens);
        if (tokens.size() == 2)
            codes[tokens[0]] = tokens[1];
        else
            ErrorLog::warning("GameState::getRoomModelName: Ignoring invalid line in %s: %s\n",
                              fileName.c_str(), line.c_str());
    }
}

namespace GameState {

int32_t getGameMode() { return state().gameMode; }

void setGameMode(int32_t mode)
{
    State& s = state();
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
int32_t getLastKeyHit() { return state().lastKeyHit; }
void setLastKeyHit(int32_t key) { state().lastKeyHit = key; }
float getMouseSensitivity() { return state().mouseSensitivity; }

void setMouseSensitivity(float value)
{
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
    s.soundEffectsMade = true;
    app::services().audio->createSoundEffects(mapFile);
}

event::EventMap& getEventMap()
{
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

std::string getRoomModelName(const std::string& code)
{
    loadRoomCodes();
    for (const auto& [entryCode, model] : state().roomCodes)
        if (entryCode == code)
            return cutAtLineEnd(model);
    ErrorLog::error("GameState::getRoomModelName(%s): Invalid room code, returning twoLetterCode as model name.\n",
                    code.c_str());
    return cutAtLineEnd(code);
}

std::string getRoomLetterCode(const std::string& modelName)
{
    loadRoomCodes();
    for (const auto& [code, model] : state().roomCodes)
        if (model == modelName)
            return cutAtLineEnd(code);
    ErrorLog::error("GameState::getRoomLetterCode(%s): Invalid model name, returning model name as letter code.\n",
                    modelName.c_str());
    return cutAtLineEnd(modelName);
}

void resetForTests()
{
    state() = State();
}

} // namespace GameState
