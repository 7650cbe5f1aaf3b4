#pragma once
// Test support of the console tests: a program directory holding font and line textures
// written here, a 1024 x 768 display, the recording GL table and a drain of the event
// queue into a recorder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "consoleui/Alphabet.h"
#include "consoleui/Console2D.h"
#include "event/EventHandler.h"
#include "event/EventQueue.h"
#include "graphics/GLStateCache.h"
#include "graphics/GraphicsTestSupport.h"
#include "platforms/GLDisplayManager.h"
#include "platforms/RecordingGL.h"
#include "util/GameVariables.h"
#include "util/assets/AssetTree.h"
#include "util/assets/asset_test_support.h"

namespace consoletest {

// A font texture: white glyph cells on a transparent ground, so each glyph leaves pixels.
inline std::string fontTga(int size)
{
    std::vector<uint8_t> bgra;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint8_t a = ((x + y) % 3 == 0) ? 255 : 0;
            bgra.insert(bgra.end(), {255, 255, 255, a});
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
        put("textures/font_small2.tga", fontTga(128));
        put("textures/font_medium2.tga", fontTga(128));
        put("textures/font_large2.tga", fontTga(256));
        put("textures/txbs_outline.tga", gfxtest::solidTga(8, 8, 4, {255, 255, 255, 255}));
        AssetTree::getInstance();
    }
    return program.path();
}

class SizedDisplay : public GLDisplayManager {
public:
    void setSize(int32_t width, int32_t height)
    {
        mMode.width = width;
        mMode.height = height;
    }
    bool initWindow() override { return false; }
    int32_t changeToResolution(const DisplayMode&, uint32_t) override { return 0; }
    int32_t tryToChangeResolution(const DisplayMode&) override { return 0; }
    void swapBuffers() override {}
};

class Recorder : public event::EventHandler {
public:
    bool handleEvent(const event::Event& e) override
    {
        seen.push_back(e);
        return true;
    }
    std::vector<event::Event> seen;
};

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
