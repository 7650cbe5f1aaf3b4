#include "app/GameMain.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameState.h"
#include "app/Services.h"
#include "app/StartupRoutines.h"
#include "app/WindowProc.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/RegistryMap.h"
#include "util/RegistryMapSettings.h"
#include "util/console/CommandProcessor.h"
#include "util/console/GLUTFileOutputter.h"

namespace settings = util::settings;

namespace {

app::Services& ports()
{
    return app::services();
}

std::string versionText()
{
    std::string version;
    GameVariables::findString("version", version);
    return version;
}

void splash(float progress)
{
    ports().graphics->drawSplashScreen(versionText(), progress);
}

int32_t settingInt(const char* path, int32_t fallback)
{
    util::RegEntry& entry = util::RegistryMap::instance()->get(path);
    return entry.exists() ? entry.getInt() : fallback;
}

void setupCamera()
{
    app::CameraSpec camera;
    camera.frame = CoordFrame(0.0f, 0.0f, 0.0f, math::Vector(1.0f, 0.0f, 0.0f), math::Vector(0.0f, 0.0f, 1.0f));
    camera.fieldOfView = static_cast<float>(settingInt(settings::viewAnglePath, settings::viewAngleDefault));
    ports().world->setCamera(camera, 0.1f, 100.0f);
}

// Starts the overdraw measurement of this frame when "computeOverdraw" is on; true when it
// was started.
bool beginOverdraw()
{
    bool compute = false;
    GameVariables::getBool("computeOverdraw", compute);
    app::DisplayPort& display = *ports().display;
    // A display without stencil bits, or a window without area, has nothing to measure.
    if (!compute || display.getStencilBits() <= 0 || display.getWidth() <= 0 || display.getHeight() <= 0)
        return false;
    display.beginOverdrawMeasure();
    return true;
}

// Stores the mean number of fragments drawn per pixel as "overdraw".
void endOverdraw()
{
    app::DisplayPort& display = *ports().display;
    const int32_t width = display.getWidth();
    const int32_t height = display.getHeight();
    const uint64_t sum = display.endOverdrawMeasure(width, height);
    GameVariables::setFloat("overdraw", static_cast<float>(static_cast<double>(sum) /
                                                           (static_cast<double>(width) * height)));
}

} // namespace

std::string programDirectoryOf(const std::string& modulePath)
{
    const auto separator = modulePath.find_last_of("/\\");
    return separator == std::string::npos ? modulePath : modulePath.substr(0, separator + 1);
}

void prepareProcess(const std::string& programDirectory)
{
    GameVariables::setString("homeDirectory", programDirectory);
    initErrorLog();
    readVersionInfo();
    const std::string version = versionText();
    if (ErrorLog::isEnabled('e'))
        ErrorLog::writeLine("Ombrix Version " + version);
}

bool initSubsystems()
{
    app::Services& p = ports();
    p.core->seedRandom();
    setVariableDefaults();
    p.core->resetClocks();
    p.graphics->loadUserFilterSettings();
    GameVariables::setBool("isDebuggerPresent", settingInt(settings::debuggingPath, 0) != 0);
    GameVariables::setBool("useGLScissor", settingInt(settings::useGLScissorPath, 1) != 0);
    p.events->registerKeyListener();
    if (GameState::getVerifyMode())
        p.core->generateHeaders();
    setupCamera();
    p.core->setupNatives();
    if (!GameState::getViewerMode())
        loadEventMap();
    return true;
}

std::optional<int> startGame(const std::vector<std::string>& arguments)
{
    app::Services& p = ports();
    p.display->readSettings();
    p.events->createGameHandler();
    CommandProcessor::getInstance()->enqueue("exec text/default.cfg");
    if (const std::optional<int> exitCode = parseCommandLine(arguments))
        return exitCode;
    // A start-up that cannot go on says so on standard error and ends with a failure code,
    // so that a script or desktop launcher does not take it for a normal end.
    if (!p.display->setupRenderer()) {
        ErrorLog::error("GLDisplayManager::setupRenderer(): Unable to load GL library\n");
        std::fprintf(stderr, "Ombrix: the OpenGL library could not be loaded (see ombrix.log).\n");
        return 1;
    }
    p.core->loadMessages();
    if (!initSubsystems())
        return 1;
    if (!registerWindowClass()) {
        std::fprintf(stderr, "Ombrix: the game window could not be opened: no display? (see ombrix.log)\n");
        return 1;
    }
    p.display->showWindow();
    splash(0.2f);
    if (!GameState::getViewerMode())
        initAudio();
    splash(0.4f);
    if (GameState::getViewerMode())
        BuildViewer();
    else if (const std::vector<std::string> broken = p.screens->createConsole(); !broken.empty()) {
        // A blank console, or a scenario without its pause and results panels, has no way out
        // but killing the program: it ends here instead.
        ErrorLog::error("startGame(): a layout the game needs could not be loaded; ending.\n");
        for (const std::string& file : broken)
            std::fprintf(stderr, "Ombrix: the layout %s could not be loaded (see ombrix.log).\n", file.c_str());
        return 1;
    }
    splash(0.6f);
    p.world->resetClock();
    if (!GameState::getViewerMode())
        GameState::setGameMode(GameState::InConsole);
    else
        p.world->resumeClock();
    p.screens->printGLErrors("GameMain.cpp line 613");
    p.graphics->cacheAllTextures();
    splash(0.8f);
    p.input->initMouse();
    p.input->enableRelativeMode();
    splash(0.9f);
    p.input->initKeyboard();
    p.screens->printGLErrors("GameMain.cpp line 638");
    p.world->resetClock();
    splash(1.0f);
    return std::nullopt;
}

void MainLoop::run()
{
    while (!GameState::getQuit())
        pass();
}

void MainLoop::pass()
{
    int32_t frames = 0;
    GameVariables::getInt("MemSnapshotFrames", frames);
    if (frames != 0)
        GameVariables::setInt("MemSnapshotFrames", frames - 1);
    if (ErrorLog::isEnabled('k'))
        ErrorLog::writeLine("Start of tick.");
    postStartEvent();
    pumpMessages();
    app::Services& p = ports();
    if (p.display->isWindowPending()) {
        pumpMessages();
        p.display->initWindow();
    }
    processEventsAndCommands();
    if (!GameState::isActive() || GameState::getQuit())
        return;
    p.graphics->updateLights();
    p.graphics->buildRoomLightTables();
    p.input->updateMouse();
    updateMouseLook();
    p.input->updateKeyboard();
    if (GameState::getGameMode() == GameState::InGame)
        updateGameFrame();
    else
        updateConsoleFrame();
    const bool measuring = beginOverdraw();
    p.screens->drawFrame();
    if (measuring)
        endOverdraw();
    p.core->runGraphicsHandlers();
    p.core->updateClassStatistics();
}

void MainLoop::postStartEvent()
{
    if (mStartEventCountdown > 0) {
        --mStartEventCountdown;
    } else if (mStartEventCountdown == 0) {
        ports().events->post(event::OpenConsole, "");
        mStartEventCountdown = -1;
    }
}

void MainLoop::pumpMessages()
{
    if (!ports().display->pumpMessages())
        GameState::setQuit(true);
}

void MainLoop::processEventsAndCommands()
{
    app::EventPort& events = *ports().events;
    CommandProcessor* processor = CommandProcessor::getInstance();
    if (events.hasPending()) {
        processor->pauseProcessing("");
        while (events.dueCount() > 0)
            events.processEvent();
        return;
    }
    if (GameState::getGameMode() == GameState::InGame)
        return;
    processor->resumeProcessing("");
    const std::string reply = processor->processNext();
    if (!reply.empty())
        events.post(event::DoDisplayConsoleString, reply);
}

// The world advances by physics ticks no faster than the clock's throttle allows. A pass that
// comes well before the throttle opens leaves the world as it is and goes on to draw, rather
// than waiting in the tick: drawing is not held to the physics rate, and the simulation keeps
// its pace however fast frames are drawn.
void MainLoop::updateGameFrame()
{
    app::WorldPort& world = *ports().world;
    if (!world.isClockPaused() && world.isPhysicsTickNear()) {
        GLUTFileOutputter::getInstance()->newFrame();
        // Every frame: only with its developer's message class, 'F'.
        if (ErrorLog::isEnabled('F'))
            ErrorLog::writeLine("Updating game frame...");
        world.advanceCollisionFrame();
        world.updateVMs();
        world.projectMotion();
        world.genVisibleMatrices();
        if (!GameState::getViewerMode())
            world.genVisibleBoxes();
        world.collideObjects();
        world.flushProjectileDeletes();
        world.expireObjects();
        world.finalizeKinematics();
        world.outputVisible();
        world.tickClock();
        world.checkTimeout();
    }
    updateSoundListener();
}

void MainLoop::updateConsoleFrame()
{
    app::WorldPort& world = *ports().world;
    const bool tick = world.isPhysicsTickNear();
    // While the clock is paused (the console) the motion pass plays the models' animations
    // by the time of the last frame, so it runs every frame; a running clock (the viewer)
    // moves objects by physics steps.
    if (tick || world.isClockPaused())
        world.projectMotion();
    if (tick)
        world.tickClock();
    updateSoundListener();
}

void MainLoop::updateSoundListener()
{
    app::Services& p = ports();
    p.audio->updateListener(p.world->getCameraFrame());
}

void onGLContextCreated()
{
    ports().graphics->cacheAllTextures();
}

void onGLContextReleasing()
{
    ports().graphics->uncacheAllTextures();
}

int shutdown()
{
    app::Services& p = ports();
    p.graphics->uncacheAllTextures();
    p.core->reportClassStatistics();
    WinClose();
    p.core->destroySingletons();
    p.core->reportProfiler();
    return 0;
}

int gameMain(const std::string& programDirectory, const std::vector<std::string>& arguments)
{
    prepareProcess(programDirectory);
    if (const std::optional<int> exitCode = startGame(arguments))
        return *exitCode;
    MainLoop loop;
    loop.run();
    return shutdown();
}
