/*
 * Runs the one-time start-up steps: log set-up, version text, named-variable defaults, audio, the
 * event map, window creation and the model viewer's set-up file. Each setting is read from the
 * registry map only when its entry exists; otherwise the matching default in util::settings is
 * used. Results land in GameVariables, in GameState, or in calls on the installed service ports.
 * The ports must already be installed, because the audio, event, display and world steps reach
 * their subsystems only through app::services().
 */
#include "app/StartupRoutines.h"

#include <vector>

#include "app/AssertReport.h"
#include "app/GameState.h"
#include "app/Services.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/RegistryMap.h"
#include "util/RegistryMapSettings.h"
#include "util/StringUtil.h"
#include "util/console/CommandScript.h"
#include "util/Version.h"
#include "util/assets/AssetTree.h"
#include "vm/VirtualMachine.h"

namespace settings = util::settings;

namespace {

// Looks up a settings entry by path. Callers test exists() before reading the value, so an absent
// entry falls back to its default.
util::RegEntry& setting(const char* path)
{
    return util::RegistryMap::instance()->get(path);
}

// The error hook installed by initErrorLog; it does nothing with the text it is given.
void noErrorHook(const char*) {}

} // namespace

// Levels "0" to "3" map to growing filters of log classes: "", "e", "ew" and "ewi". For example,
// "2" lets errors and warnings through. Any other text, such as "ewiV", is used as the filter
// itself, which can enable extra classes such as the 'V' trace lines of the window code.
void applyErrorLevel(const std::string& level)
{
    if (level == "0") {
        ErrorLog::writeRaw("Setting error level to no log output, careful!\n");
        ErrorLog::setFilter("");
    } else if (level == "1") {
        ErrorLog::writeRaw("Setting error level to log errors only (no warnings or informationals).\n");
        ErrorLog::setFilter("e");
    } else if (level == "2") {
        ErrorLog::writeRaw("Setting error level to log errors and warnings.\n");
        ErrorLog::setFilter("ew");
    } else if (level == "3") {
        ErrorLog::writeRaw("Setting error level to log errors, warnings and informationals.\n");
        ErrorLog::setFilter("ewi");
    } else {
        ErrorLog::writeLine("Setting log-message filter to '" + level + "'");
        ErrorLog::setFilter(level);
    }
}

void initErrorLog()
{
    AssetTree& tree = AssetTree::getInstance();
    ErrorLog::setLogDirectory(tree.getBaseDirectory());
    std::string level = settings::errorLevelDefault;
    if (setting(settings::errorLevelPath).exists())
        level = setting(settings::errorLevelPath).getString();
    applyErrorLevel(level);
    ErrorLog::setSuspendHook(displayAssert);
    ErrorLog::setErrorHook(noErrorHook);
    VirtualMachine::setAbortCallback(statusMessageHook);
}

void readVersionInfo()
{
    const std::string version = util::versionText();
    // The version line is logged only when warnings pass the filter, but the "version" variable is
    // always set.
    if (ErrorLog::isEnabled('w'))
        ErrorLog::writeLine("Version string: '" + version + "'");
    GameVariables::setString("version", version);
}

void setVariableDefaults()
{
    // Every flag in these lists starts false. drawAlphaGeometry, allowFreeLook and useGLScissor
    // are the only ones that start true.
    static const char* const falseFlags[] = {
        "fillClipVolumes", "drawClipVolumes", "drawLightPositions",
    };
    for (const char* name : falseFlags)
        GameVariables::setBool(name, false);
    GameVariables::setBool("drawAlphaGeometry", true);
    static const char* const moreFalseFlags[] = {
        "drawDebugHUD", "drawExtendedHUD", "drawButtonBorders", "drawFontBG", "arenaSorting",
        "haveOpenGLContext", "zelkPhysicsTest", "outputObjects", "computeOverdraw", "logEvents",
        "showComponentInfo", "returnOnEndScenario", "authorizeAll",
    };
    for (const char* name : moreFalseFlags)
        GameVariables::setBool(name, false);
    GameVariables::setBool("allowFreeLook", true);
    GameVariables::setBool("areLoading", false);
    GameVariables::setBool("fullscreen", false);
    GameVariables::setBool("useGLScissor", true);
    GameVariables::setBool("showMouseCoords", false);
    GameVariables::setString("drawOverlayText", "");
    GameVariables::setString("startBrowser", "");
    GameVariables::setString("homeDirectory", "");
    GameVariables::setFloat("overdraw", -1.0f);
    GameVariables::setInt("MemSnapshotFrames", 0);
}

void initAudio()
{
    app::AudioPort& audio = *app::services().audio;
    // A no-CD-ROM setting of exactly 1 forces music to 0. That skips opening the music device, and
    // the value is stored in GameState, where WinClose reads it to decide whether to close music
    // and sound.
    float music = setting(settings::cdAudioPath).exists()
                      ? static_cast<float>(setting(settings::cdAudioPath).getFloat())
                      : static_cast<float>(settings::cdAudioDefault);
    if (setting(settings::noCdRomPath).exists() && setting(settings::noCdRomPath).getFloat() == 1.0)
        music = 0.0f;
    GameState::setCdAudio(music);
    if (music != 0.0f) {
        audio.openMusic();
        // A missing game disc is only logged; the opening track is still requested.
        if (!audio.isGameDisc())
            ErrorLog::error("CD not found in the audio drive; no music will be played.\n");
        audio.playOpeningTrack();
    }

    // The value is truncated towards zero and must land in 1..INT32_MAX, else the fallback is
    // used. For example, 22050.7 gives 22050, while 0.5, negatives, NaN (which fails both
    // comparisons) and huge values all give the fallback.
    auto positiveOr = [](const char* path, double fallback) {
        const double value = setting(path).exists() ? setting(path).getFloat() : fallback;
        const auto whole = static_cast<int32_t>(value > 0.0 && value < 2147483647.0 ? value : 0.0);
        return whole > 0 ? whole : static_cast<int32_t>(fallback);
    };
    const int32_t rate = positiveOr(settings::sampleRatePath, settings::sampleRateDefault);
    const int32_t channels = positiveOr(settings::numChannelsPath, settings::numChannelsDefault);
    // If sound fails, audio set-up stops with sound left disabled and no sound effects created;
    // any music opened above stays open.
    if (!audio.initSound(channels, rate)) {
        ErrorLog::error("initAudio(): Error initializing sound.\n");
        return;
    }
    GameState::setSoundEnabled(true);
    GameState::createSoundFX("sounds/sounds.map");
}

void loadEventMap()
{
    // The map name is logged only when it comes from the settings.
    std::string name = settings::eventMapDefault;
    if (setting(settings::eventMapPath).exists()) {
        name = setting(settings::eventMapPath).getString();
        ErrorLog::info("Found EventMap name: %s\n", name.c_str());
    }
    app::services().events->loadEventMap(name);
}

bool registerWindowClass()
{
    return app::services().display->initWindow();
}

void runViewerSetupLine(const std::string& line)
{
    std::vector<std::string> words;
    tokenize(line, " \t\r\n", words);
    // Blank lines and "rem" lines are skipped, and "skybox" is the only command. A skybox line
    // with no argument passes an empty file name.
    if (words.empty() || words[0] == "rem")
        return;
    if (words[0] == "skybox")
        GameState::loadRoomModel(words.size() > 1 ? words[1] : std::string());
    else
        ErrorLog::warning("Bogus command '%s' in setup file.\n", words[0].c_str());
}

void BuildViewer()
{
    std::string text;
    // A missing or empty set-up file is a fatal error, because viewer mode cannot run without it.
    if (!readGameFile("text/viewer.setup", text) || text.empty())
        fatalError("Couldn't open text/viewer.setup.  You must have this to run Ombrix in viewer mode.\n");
    std::vector<std::string> lines;
    splitLines(text, lines, false);
    for (const std::string& line : lines)
        runViewerSetupLine(line);

    // When GameState holds no viewer file name, no model is added to the world.
    if (GameState::getViewerFileName().empty())
        return;
    const int32_t id = app::services().world->addViewerModel(GameState::getViewerFileName());
    // addViewerModel answers 0 when the object could not be made, so only a nonzero id is stored.
    if (id == 0)
        ErrorLog::error("BuildViewer: ObjectIDException encountered, viewer model not loaded correctly.\n");
    else
        GameState::setViewerObjectId(id);
}
