/*
 * Builds the live display, input and event ports and wires every port into the process-wide
 * service table. The LivePorts constructor creates each port; installs the world links, the rail
 * world, the scenario frame drawer, the camera-rail and screenshot commands and the arena factory;
 * and saves whatever was installed before. The destructor puts the saved values back in the same
 * order, so a LivePorts made over another setup leaves that setup in place. LiveDisplay installs
 * display hooks and the window procedure for as long as it lives. openWithDesktop starts xdg-open
 * directly, without a shell.
 */
#include "app/LivePorts.h"

#include <spawn.h>

#include "app/DrawFrame.h"
#include "app/FrameDrawer.h"
#include "app/GameHandler.h"
#include "app/GameMain.h"
#include "app/GameScreens.h"
#include "app/GameState.h"
#include "app/KeyListener.h"
#include "app/LiveAudio.h"
#include "app/LiveGraphics.h"
#include "app/LiveWorld.h"
#include "app/Overdraw.h"
#include "app/WindowProc.h"
#include "consoleox/Console.h"
#include "consoleox/DebugHud.h"
#include "consoleox/Loading.h"
#include "consoleox/ScenarioPIP.h"
#include "event/EventMap.h"
#include "event/EventQueue.h"
#include "event/Keyboard.h"
#include "graphics/GLSetup.h"
#include "graphics/Screenshot.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/InputDevices.h"
#include "platforms/MessagePump.h"
#include "platforms/Mouse.h"
#include "platforms/PlatformData.h"
#include "platforms/ReportBox.h"
#include "platforms/SystemCursor.h"
#include "util/ErrorLog.h"

extern char** environ;

namespace app {

namespace {

GLDisplayManager_WIN& displayManager()
{
    return *GLDisplayManager_WIN::getInstance();
}

class LiveDisplay : public DisplayPort {
public:
    LiveDisplay()
    {
        // Starts from the manager's current hooks, so the hooks not overwritten here keep their
        // values.
        DisplayHooks hooks = displayManager().hooks();
        hooks.initGLState = graphics::initGLState;
        hooks.onGLContextCreated = onGLContextCreated;
        hooks.onGLContextReleasing = onGLContextReleasing;
        hooks.initInputDevices = initInputDevices;
        hooks.closeInputDevices = closeInputDevices;
        hooks.reacquireInputDevices = reacquireInputDevices;
        hooks.unacquireInputDevices = unacquireInputDevices;
        displayManager().setHooks(std::move(hooks));
        // Set here and reset to empty in the destructor, so the window procedure routes to the
        // platform handler only while a LiveDisplay exists.
        setWindowProcedure(platformWindowProcedure);
    }
    ~LiveDisplay() override { setWindowProcedure({}); }

    void readSettings() override { displayManager().readSettings(); }
    bool setupRenderer() override { return displayManager().setupRenderer(); }
    bool initWindow() override { return displayManager().initWindow(); }
    bool hasFullscreenMode() override
    {
        GLDisplayManager_WIN& manager = displayManager();
        // True unless the display is fullscreen and checkDisplayMode returns 2 for the current
        // mode; a windowed display always reports fullscreen as available.
        return !manager.isFullscreen() || manager.checkDisplayMode(manager.getMode()) != 2;
    }
    void useWindowedMode() override { displayManager().setFullscreen(false); }
    // The display manager shows the window when it makes it.
    void showWindow() override {}
    bool isWindowPending() override { return displayManager().isWindowPending(); }
    int32_t getStencilBits() override { return displayManager().getStencilBits(); }
    int32_t getWidth() override { return displayManager().getWidth(); }
    int32_t getHeight() override { return displayManager().getHeight(); }
    bool isActive() override { return displayManager().isActive(); }
    void setActive(bool active) override { displayManager().setActive(active); }
    bool isLocked() override { return displayManager().isLocked(); }
    void setDeactivating(bool flag) override { displayManager().setDeactivating(flag); }
    void activate() override { displayManager().activate(); }
    void deactivate() override { displayManager().deactivate(); }
    void destroyWindow(bool finalDestruction) override { displayManager().destroyWindow(finalDestruction); }
    void hideCursor() override { hideSystemCursor(); }
    float getGamma() override { return displayManager().getGamma(); }
    void setGamma(float gamma) override { displayManager().setGamma(gamma); }
    void swapBuffers() override { displayManager().swapBuffers(); }
    bool hasContext() override { return hasCurrentGLContext(); }

    // The scope qualifier calls the global pumpMessages, not this member.
    bool pumpMessages() override { return ::pumpMessages(); }
    void postQuitMessage() override { ::postQuitMessage(0); }

    void beginOverdrawMeasure() override { ::beginOverdrawMeasure(); }
    uint64_t endOverdrawMeasure(int32_t width, int32_t height) override { return ::endOverdrawMeasure(width, height); }

    // The result of openWithDesktop is discarded, so a failure shows only in the error log.
    void openDocument(const std::string& address) override { openWithDesktop(address); }
    bool showReport(const std::string& title, const std::string& text) override { return showReportBox(title, text); }

};

// The keyboard of the event module and the platform layer's mouse.
class LiveInput : public InputPort {
public:
    // Uses the platform's instance and window handles as they are when this is called.
    void initMouse() override { Mouse::getInstance()->initDevice(PlatformData::hInstance, PlatformData::hWnd); }
    void initKeyboard() override { event::Keyboard::getInstance()->initDevice(PlatformData::hInstance, PlatformData::hWnd); }
    void enableRelativeMode() override { Mouse::getInstance()->enableRelativeMode(); }
    void disableRelativeMode() override { Mouse::getInstance()->disableRelativeMode(); }
    bool isRelativeMode() override { return Mouse::getInstance()->isRelativeMode(); }
    void updateMouse() override { Mouse::getInstance()->update(); }
    void updateKeyboard() override { event::Keyboard::getInstance()->update(); }
    int32_t getMouseX() override { return Mouse::getInstance()->getX(); }
    int32_t getMouseY() override { return Mouse::getInstance()->getY(); }
    bool isButton1Down() override { return Mouse::getInstance()->isLeftButtonDown(); }
    bool isButton2Down() override { return Mouse::getInstance()->isRightButtonDown(); }
};

class LiveEvents : public EventPort {
public:
    void post(int32_t type, const std::string& text) override
    {
        // The event carries only its type and text; every other field is empty or zero.
        EventQueue::post(event::Event(type, {}, {}, 0, 0, 0, 0, 0.0f, text));
    }
    bool hasPending() override { return EventQueue::hasPending(); }
    int32_t dueCount() override { return EventQueue::dueCount(); }
    void processEvent() override { EventQueue::processEvent(nullptr); }
    void loadEventMap(const std::string& fileName) override
    {
        // The queue is given the game state's map rather than this local one, whose lifetime ends
        // with the call.
        const event::EventMap map(fileName);
        GameState::setEventMap(map);
        EventQueue::setEventMap(&GameState::getEventMap());
    }
    void registerKeyListener() override { EventQueue::registerHandler(KeyListener::getInstance(), 1); }
    void createGameHandler() override
    {
        // Called only to create the game handler instance before the commands are registered.
        GameHandler::getInstance();
        registerGameCommands();
        registerSetGammaCommand();
        registerDebugMsgCommand();
        registerConsoleCommands();
        // Long console loads draw frames so that the loading indicator moves.
        setLoadingFrameDrawer(&DrawFrame);
    }
};

} // namespace

bool openWithDesktop(const std::string& address)
{
    // One argument, no shell; an address that xdg-open would read as an option is refused.
    if (address.empty() || address[0] == '-') {
        ErrorLog::error("openWithDesktop: refusing to open '%s'.\n", address.c_str());
        return false;
    }
    std::string program = "xdg-open";
    // Writable copies: argv needs char* elements, and data() on a non-const string gives char*.
    std::string argument = address;
    char* const argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp searches PATH for xdg-open and passes the current environment; the child is
    // never waited for, so true means only that it started.
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        ErrorLog::error("openWithDesktop: couldn't start xdg-open for '%s'.\n", address.c_str());
        return false;
    }
    return true;
}

// Every port is created in the initialiser list before any hook or table points at it, and each
// pointer handed out stays valid until the destructor restores the previous ones.
LivePorts::LivePorts()
    : mDisplay(std::make_unique<LiveDisplay>()),
      mInput(std::make_unique<LiveInput>()),
      mEvents(std::make_unique<LiveEvents>()),
      mWorld(std::make_unique<LiveWorld>()),
      mGraphics(std::make_unique<LiveGraphics>()),
      mAudio(std::make_unique<LiveAudio>()),
      mScreens(std::make_unique<GameScreens>()),
      mCore(std::make_unique<LiveCore>()),
      mLayouts(std::make_unique<TreeLayouts>()),
      mWorldLinks(std::make_unique<AppWorldLinks>()),
      mRailWorld(std::make_unique<LiveRailWorld>())
{
    // The previous links and rail world are kept for the destructor.
    mPreviousLinks = installWorldLinks(mWorldLinks.get());
    mPreviousRailWorld = CameraRailer::setWorld(mRailWorld.get());
    // The scenario views draw one game frame into their rectangle.
    ScenarioPIP::setGameFrameDrawer([] {
        // One drawer, built on the first call and reused by every later scenario view.
        static GameFrameDrawer drawer;
        drawer.draw();
    });
    registerCameraRailCommands();
    graphics::registerScreenshotCommands();
    // Every arena the World makes from here on is a GameArena, with the game's room codes, sky box
    // and limits.
    mPreviousArenaFactory = World::setArenaFactory([] { return std::make_unique<GameArena>(); });
    // Installed last; the table it returns is the one the destructor puts back.
    mPrevious = installServices({mDisplay.get(), mInput.get(), mEvents.get(), mWorld.get(), mGraphics.get(),
                                 mAudio.get(), mScreens.get(), mCore.get(), mLayouts.get()});
}

LivePorts::~LivePorts()
{
    // Each saved value is restored, except the frame drawer, which goes back to null instead of to
    // what was set before.
    installWorldLinks(mPreviousLinks);
    CameraRailer::setWorld(mPreviousRailWorld);
    ScenarioPIP::setGameFrameDrawer(nullptr);
    World::setArenaFactory(std::move(mPreviousArenaFactory));
    installServices(mPrevious);
}

} // namespace app
