/*
 * Provides one recording fake, FakePorts, that implements the nine port interfaces it derives from
 * and installs itself as every one of them for the life of one test. Its constructor resets the
 * game state, empties the command processor's queue, installs the services and a game-file reader
 * backed by the files map, and points the settings directory at its own temporary directory. The
 * destructor puts back the services and reader it replaced and resets the game state again. A test
 * sets the public fields that the query methods answer, runs the wiring, and compares the recorded
 * call strings, whole through joinCalls or filtered through callsStartingWith. queuedLines and
 * setSetting read queued command lines and write settings values.
 */
#pragma once
// Recording fakes of every port the start-up wiring calls, installed for one test, with the
// game state, the command processor and the settings put back to a fresh start.

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/Services.h"
#include "app/WindowProc.h"
#include "util/commands/CommandTestSupport.h"
#include "util/RegistryMap.h"
#include "util/console/CommandProcessor.h"
#include "util/console/CommandScript.h"

// Every call, in order, as "name" or "name(arguments)".
using CallLog = std::vector<std::string>;

// Ends every call, the last one too, with a newline, so an empty log gives an empty string and a
// failure message shows one call per line.
inline std::string joinCalls(const CallLog& log)
{
    std::string text;
    for (const std::string& call : log)
        text += call + "\n";
    return text;
}

// Uses the default stream format of six significant digits, so 1.0f prints as "1" and 0.5f as
// "0.5"; expected call strings must be written in that form.
inline std::string number(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

class FakePorts : public app::DisplayPort,
                  public app::InputPort,
                  public app::EventPort,
                  public app::WorldPort,
                  public app::GraphicsPort,
                  public app::AudioPort,
                  public app::ScreensPort,
                  public app::CorePort,
                  public app::LayoutPort {
public:
    FakePorts()
    {
        // Reset before anything else, so state from an earlier test cannot reach this one's
        // wiring.
        GameState::resetForTests();
        CommandProcessor* processor = CommandProcessor::getInstance();
        // Drains whatever an earlier test left queued, so queuedLines later sees only this test's
        // lines.
        while (processor->hasWork())
            processor->popNext();
        processor->pauseProcessing("");
        // Passes this fake for each of the nine ports and keeps the services it replaced for the
        // destructor.
        mPrevious = app::installServices({this, this, this, this, this, this, this, this, this});
        // File reads go to the files map: a path not found there answers false and leaves text
        // untouched, while a hit copies the stored contents.
        mPreviousReader = setGameFileReader([this](const std::string& path, std::string& text) {
            const auto found = files.find(path);
            if (found == files.end())
                return false;
            text = found->second;
            return true;
        });
        ::setenv("OMBRIX_SETTINGS_DIR", mSettings.file("").c_str(), 1);
    }
    ~FakePorts() override
    {
        // Puts back the services and reader saved by the constructor, then resets the game state
        // so the next test starts fresh.
        app::installServices(mPrevious);
        setGameFileReader(mPreviousReader);
        GameState::resetForTests();
    }

    void record(const std::string& call) { calls.push_back(call); }
    // The calls whose names start with one of the prefixes.
    CallLog callsStartingWith(const std::vector<std::string>& prefixes) const
    {
        // A call matching several prefixes is taken once because of the break; the calls keep
        // their recorded order, and rfind from position 0 tests for a prefix.
        CallLog selected;
        for (const std::string& call : calls)
            for (const std::string& prefix : prefixes)
                if (call.rfind(prefix, 0) == 0) {
                    selected.push_back(call);
                    break;
                }
        return selected;
    }

    // Display.
    void readSettings() override { record("readSettings"); }
    // Answers rendererLoads, so a test can make renderer set-up fail by clearing that field;
    // windowOpens does the same for the window.
    bool setupRenderer() override { record("setupRenderer"); return rendererLoads; }
    bool initWindow() override { record("initWindow"); return windowOpens; }
    bool hasFullscreenMode() override { return fullscreenMode; }
    void useWindowedMode() override { record("useWindowedMode"); }
    void showWindow() override { record("showWindow"); }
    bool isWindowPending() override { return windowPending; }
    int32_t getStencilBits() override { return stencilBits; }
    int32_t getWidth() override { return width; }
    int32_t getHeight() override { return height; }
    bool isActive() override { return displayActive; }
    // Records the call and stores the flag, so isActive answers the last value set.
    void setActive(bool active) override { record(active ? "display.setActive(1)" : "display.setActive(0)"); displayActive = active; }
    bool isLocked() override { return displayLocked; }
    // Stores into displayLocked, so isLocked answers what setDeactivating last set.
    void setDeactivating(bool flag) override { record(flag ? "display.setDeactivating(1)" : "display.setDeactivating(0)"); displayLocked = flag; }
    void activate() override { record("display.activate"); }
    void deactivate() override { record("display.deactivate"); }
    void destroyWindow(bool final) override { record(final ? "destroyWindow(1)" : "destroyWindow(0)"); }
    // Delivers the queued messages to the window procedure up to a quit message.
    bool pumpMessages() override
    {
        // Messages are taken from the front, in the order the test queued them.
        while (!messages.empty()) {
            const app::WndMessage message = messages.front();
            messages.erase(messages.begin());
            record("message(" + std::to_string(message.message) + ")");
            // Message code 0x0012 is recorded and ends the pump with false, without reaching
            // WndProc; messages behind it stay queued for the next pump.
            if (message.message == 0x0012)
                return false;
            // Every other message goes to the application's window procedure.
            WndProc(message);
        }
        // Answers true only when the queue empties without meeting the ending message.
        return true;
    }
    void postQuitMessage() override { record("postQuitMessage"); }
    void beginOverdrawMeasure() override { record("beginOverdraw"); }
    uint64_t endOverdrawMeasure(int32_t w, int32_t h) override
    {
        record("endOverdraw(" + std::to_string(w) + "," + std::to_string(h) + ")");
        // Answers stencilSum as the measured overdraw, so a test picks the measurement by setting
        // that field.
        return stencilSum;
    }
    void openDocument(const std::string& address) override { record("openDocument(" + address + ")"); }
    // Records the call and always answers false.
    bool showReport(const std::string&, const std::string&) override { record("showReport"); return false; }
    void hideCursor() override { record("hideCursor"); }
    float getGamma() override { return gamma; }
    void setGamma(float value) override { record("setGamma(" + number(value) + ")"); gamma = value; }
    void swapBuffers() override { record("swapBuffers"); }
    bool hasContext() override { return context; }

    // Input.
    void initMouse() override { record("initMouse"); }
    void initKeyboard() override { record("initKeyboard"); }
    void enableRelativeMode() override { record("relativeMode(1)"); relative = true; }
    void disableRelativeMode() override { record("relativeMode(0)"); relative = false; }
    bool isRelativeMode() override { return relative; }
    void updateMouse() override { record("updateMouse"); }
    void updateKeyboard() override { record("updateKeyboard"); }
    int32_t getMouseX() override { return mouseX; }
    int32_t getMouseY() override { return mouseY; }
    bool isButton1Down() override { return button1; }
    bool isButton2Down() override { return button2; }

    // Events: a queue of (type, text, due).
    struct Queued {
        int32_t type;
        std::string text;
        bool due;
    };
    void post(int32_t type, const std::string& text) override
    {
        record("post(" + std::to_string(type) + (text.empty() ? "" : "," + text) + ")");
        // Posted events go to posted, not queue, so processEvent never dispatches them; queue
        // holds only what the test puts there.
        posted.push_back({type, text, true});
    }
    bool hasPending() override { return !queue.empty(); }
    int32_t dueCount() override
    {
        // Counts only the due entries, while hasPending counts every entry, due or not.
        int32_t n = 0;
        for (const Queued& event : queue)
            n += event.due ? 1 : 0;
        return n;
    }
    void processEvent() override
    {
        // Dispatches the first due entry only and returns at once after erasing it, since erasing
        // invalidates the iterator; if none is due nothing is recorded and the entries that are
        // not due stay.
        for (auto it = queue.begin(); it != queue.end(); ++it)
            if (it->due) {
                record("dispatch(" + std::to_string(it->type) + ")");
                queue.erase(it);
                return;
            }
    }
    void loadEventMap(const std::string& file) override { record("loadEventMap(" + file + ")"); }
    void registerKeyListener() override { record("registerKeyListener"); }
    void createGameHandler() override { record("createGameHandler"); }

    // World.
    void resetClock() override { record("resetClock"); }
    void resumeClock() override { record("resumeClock"); }
    void pauseClock() override { record("pauseClock"); }
    bool isClockPaused() override { return clockPaused; }
    bool isPhysicsTickNear() override { return physicsTickNear; }
    void advanceCollisionFrame() override { record("advanceCollisionFrame"); }
    void updateVMs() override { record("updateVMs"); }
    void projectMotion() override { record("projectMotion"); }
    void genVisibleMatrices() override { record("genVisibleMatrices"); }
    void genVisibleBoxes() override { record("genVisibleBoxes"); }
    void collideObjects() override { record("collideObjects"); }
    void flushProjectileDeletes() override { record("flushProjectileDeletes"); }
    void expireObjects() override { record("expireObjects"); }
    void finalizeKinematics() override { record("finalizeKinematics"); }
    void outputVisible() override { record("outputVisible"); }
    void tickClock() override { record("tickClock"); }
    void checkTimeout() override { record("checkTimeout"); }
    void free() override { record("world.free"); }
    void setCamera(const app::CameraSpec& spec, float nearClip, float farClip) override
    {
        // Keeps the whole spec, so getCameraFrame returns the frame it carried.
        camera = spec;
        record("setCamera(" + number(spec.fieldOfView) + "," + number(nearClip) + "," + number(farClip) + ")");
    }
    CoordFrame getCameraFrame() override { return camera.frame; }
    void pitchCamera(float a) override { record("pitch(" + number(a) + ")"); }
    void turnCamera(float az, float polar) override { record("turn(" + number(az) + "," + number(polar) + ")"); }
    void moveCameraForward(float d) override { record("forward(" + number(d) + ")"); }
    void moveCameraBackward(float d) override { record("backward(" + number(d) + ")"); }
    void slideCameraSideways(float d) override { record("slide(" + number(d) + ")"); }
    void moveCameraUp(float d) override { record("up(" + number(d) + ")"); }
    void setCameraAspect(float aspect) override { record("setCameraAspect(" + number(aspect) + ")"); }
    void startScenario() override { record("startScenario"); }
    void endScenario() override { record("endScenario"); }
    std::string getScenarioStatus() override { return scenarioStatus; }
    bool playAnimation(int32_t id, int32_t index) override
    {
        record("playAnimation(" + std::to_string(id) + "," + std::to_string(index) + ")");
        // Succeeds only for viewerObjectId, which is also the id addViewerModel answers, so
        // animating a model added through the fake succeeds and any other id fails.
        return id == viewerObjectId;
    }
    int32_t addViewerModel(const std::string& file) override { record("addViewerModel(" + file + ")"); return viewerObjectId; }

    // Graphics.
    void loadUserFilterSettings() override { record("loadUserFilterSettings"); }
    void cacheAllTextures() override { record("cacheAllTextures"); }
    void uncacheAllTextures() override { record("uncacheAllTextures"); }
    void updateLights() override { record("updateLights"); }
    void buildRoomLightTables() override { record("buildRoomLightTables"); }
    void drawSplashScreen(const std::string&, float progress) override { record("splash(" + number(progress) + ")"); }
    void loadRoomModel(const std::string& file) override { record("loadRoomModel(" + file + ")"); }
    void clearRoomModel() override { record("clearRoomModel"); }
    void drawRoomModel(const CoordFrame&) override { record("drawRoomModel"); }

    // Audio.
    bool initSound(int32_t channels, int32_t rate) override
    {
        record("initSound(" + std::to_string(channels) + "," + std::to_string(rate) + ")");
        return soundStarts;
    }
    void closeSound() override { record("closeSound"); }
    void updateListener(const CoordFrame&) override { record("updateListener"); }
    void openMusic() override { record("openMusic"); }
    bool isGameDisc() override { return true; }
    void pauseMusic() override { record("pauseMusic"); }
    void resumeMusic() override { record("resumeMusic"); }
    void closeMusic() override { record("closeMusic"); }
    // Answers nextTrack, so a test decides whether the music notification reports that the next
    // track is due.
    bool musicNotify(uint64_t, int64_t) override { record("musicNotify"); return nextTrack; }
    void playOpeningTrack() override { record("playOpeningTrack"); }
    void playNextTrack() override { record("playNextTrack"); }
    void playTrack(int32_t track) override { record("playTrack(" + std::to_string(track) + ")"); }
    void createSoundEffects(const std::string& map) override { record("createSoundEffects(" + map + ")"); }

    // Screens.
    std::vector<std::string> createConsole() override
    {
        record("createConsole");
        // Answers brokenLayouts, which stays empty unless a test fills it.
        return brokenLayouts;
    }
    void destroyConsole() override { record("destroyConsole"); }
    void freeCurrentUser() override { record("freeCurrentUser"); }
    void startCountdown() override { record("startCountdown"); }
    void drawFrame() override { record("drawFrame"); }
    void printGLErrors(const std::string& place) override { record("printGLErrors(" + place + ")"); }
    void reshape(int32_t w, int32_t h) override { record("reshape(" + std::to_string(w) + "," + std::to_string(h) + ")"); }

    // Layouts: roots by name (absent: no such root), and the two components' values.
    bool isRootActive(const std::string& name, bool& active) override
    {
        // An absent root answers false and leaves active untouched.
        const auto found = roots.find(name);
        if (found == roots.end())
            return false;
        active = found->second;
        return true;
    }
    void setRootActive(const std::string& name, bool active) override
    {
        // Records the call even for an unknown root, but only updates roots already in the map, so
        // it never adds a root.
        record(std::string(active ? "activate(" : "deactivate(") + name + ")");
        if (roots.count(name) != 0)
            roots[name] = active;
    }
    bool setScenarioMessage(const std::string& text) override
    {
        record("scenarioMessage(" + text + ")");
        // Records the text and always answers true.
        return true;
    }
    bool setCountdownValue(float value) override
    {
        record("countdownValue(" + number(value) + ")");
        return true;
    }

    // Core.
    bool loadMessages() override { record("loadMessages"); return true; }
    void seedRandom() override { record("seedRandom"); }
    void resetClocks() override { record("resetClocks"); }
    void setupNatives() override { record("setupNatives"); }
    void generateHeaders() override { record("generateHeaders"); }
    void runGraphicsHandlers() override { record("runGraphicsHandlers"); }
    void updateClassStatistics() override { record("updateClassStatistics"); }
    void reportClassStatistics() override { record("reportClassStatistics"); }
    void destroySingletons() override { record("destroySingletons"); }
    void reportProfiler() override { record("reportProfiler"); }

    // Every recorded call string, in the order the calls came.
    CallLog calls;
    std::map<std::string, std::string> files;
    // Events the test queues for processEvent; entries with due false are counted by hasPending
    // but never dispatched.
    std::vector<Queued> queue;
    // Events sent through post, kept apart from queue.
    std::vector<Queued> posted;
    // Window messages for pumpMessages, taken from the front.
    std::vector<app::WndMessage> messages;
    app::CameraSpec camera;
    bool rendererLoads = true;
    bool windowOpens = true;
    std::vector<std::string> brokenLayouts; // what createConsole answers
    bool fullscreenMode = true;
    bool windowPending = false;
    int32_t stencilBits = 8;
    int32_t width = 640;
    int32_t height = 480;
    uint64_t stencilSum = 0;
    bool displayActive = false;
    bool displayLocked = false;
    bool relative = false;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    bool button1 = false;
    bool button2 = false;
    bool clockPaused = false;
    bool physicsTickNear = true;
    int32_t viewerObjectId = 7;
    bool soundStarts = true;
    bool nextTrack = false;
    float gamma = 1.0f;
    bool context = true;
    std::string scenarioStatus = "No status available.";
    // Known layout roots and their active flags; a name absent here counts as no such root.
    std::map<std::string, bool> roots;

private:
    // The temporary directory that the settings environment variable points into, living as long
    // as the fake.
    TempDir mSettings;
    // The services in place before the constructor installed this fake, put back by the
    // destructor.
    app::Services mPrevious;
    GameFileReader mPreviousReader;
};

// Takes every line queued on the command processor, in order.
inline std::vector<std::string> queuedLines()
{
    // Pops each line, so the processor's queue is empty when this returns and a second call gets
    // nothing.
    std::vector<std::string> lines;
    CommandProcessor* processor = CommandProcessor::getInstance();
    while (processor->hasWork())
        lines.push_back(processor->popNext());
    return lines;
}

// Writes one settings value (path "user/..." or "machine/...") for the current test.
inline void setSetting(const std::string& path, const std::string& value)
{
    util::RegEntry(path).setString(value);
}
