#pragma once
// Test support of the console tests: a program directory holding font and line textures
// written here, a 1024 x 768 display, the recording GL table and a drain of the event
// queue into a recorder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeptFolders.h"
#include "consoleui/Alphabet.h"
#include "consoleui/Console2D.h"
#include "event/EventHandler.h"
#include "event/EventQueue.h"
#include "graphics/GLStateCache.h"
#include "graphics/GraphicsTestSupport.h"
#include "platforms/GLDisplayManager.h"
#include "platforms/InputFixture.h"
#include "platforms/RecordingGL.h"
#include "util/GameVariables.h"
#include "util/assets/AssetTree.h"
#include "util/assets/asset_test_support.h"

namespace consoletest {

// A font texture: a dotted pattern in every glyph cell but the space's, which stays
// transparent. Rows are written bottom-up, as the file's origin is the lower left.
inline std::string fontTga(int size, int cellW, int cellH)
{
    std::vector<uint8_t> bgra;
    for (int fileRow = 0; fileRow < size; ++fileRow) {
        const int y = size - 1 - fileRow;
        for (int x = 0; x < size; ++x) {
            const bool space = x / cellW == 10 && y / cellH == 8;
            const uint8_t a = (!space && (x + y) % 3 == 0) ? 255 : 0;
            bgra.insert(bgra.end(), {255, 255, 255, a});
        }
    }
    gfxtest::TgaSpec s;
    s.width = size;
    s.height = size;
    s.depth = 32;
    s.descriptor = 8;
    s.pixels = bgra;
    return gfxtest::tga(s);
}

inline const std::string& programDirectory()
{
    static assettest::TempDir settings;
    static assettest::TempDir program;
    static bool made = false;
    if (!made) {
        made = true;
        ::setenv("OMBRIX_SETTINGS_DIR", settings.path().c_str(), 1);
        GameVariables::setString("homeDirectory", program.path());
        auto put = [](const std::string& name, const std::string& bytes) {
            assettest::writeFile(program / name, bytes, 100);
        };
        put("textures/font_small2.tga", fontTga(128, 9, 10));
        put("textures/font_medium2.tga", fontTga(128, 10, 12));
        put("textures/font_large2.tga", fontTga(256, 13, 16));
        put("textures/txbs_outline.tga", gfxtest::solidTga(8, 8, 4, {255, 255, 255, 255}));
        AssetTree::getInstance();
        // Each test starts from these folders as they are now.
        testsupport::keepFolder(program.path());
        testsupport::keepFolder(settings.path());
    }
    return program.path();
}

// The input tests' sized display and recording handler serve here too.
using ::SizedDisplay;
using ::Recorder;

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        programDirectory();
        display.setSize(1024, 768);
        setConsoleDisplay(&display);
        GLStateCache::reset();
        GameVariables::setBool("drawFontBG", false);
        event::EventQueue::clear();
        event::EventQueue::registerHandler(&recorder, 2);
    }
    void TearDown() override
    {
        Alphabet::reset();
        event::EventQueue::clear();
        setConsoleDisplay(nullptr);
    }
    // Every queued event, in dispatch order.
    std::vector<event::Event> drain()
    {
        recorder.seen.clear();
        event::EventQueue::processDueEvents();
        return recorder.seen;
    }
    std::vector<std::string> drainedTypes()
    {
        std::vector<std::string> names;
        for (const event::Event& e : drain())
            names.push_back(std::string(event::eventName(e.type)) + " " + e.sender + "->" + e.target);
        return names;
    }

    RecordingGL gl;
    SizedDisplay display;
    Recorder recorder;
};

} // namespace consoletest
