#pragma once
// Fixture of the component-tree tests: a fake millisecond clock behind a fresh queue, an
// 800 x 600 console, a fresh tree and drag helper, and a recorder at the front of the
// handler chain that sees every dispatched event without consuming it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ConsoleTestSupport.h"
#include "LogCapture.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/DragHelper.h"
#include "consoleui/MouseCursor.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/console/SlowableClock.h"

namespace treetest {

inline uint32_t& timer()
{
    static uint32_t ms = 1000;
    return ms;
}

// "Type x,y sender->target" plus the string and float payloads when set.
inline std::string describe(const event::Event& e)
{
    std::ostringstream out;
    out << event::eventName(e.type) << " " << e.x << "," << e.y << " " << e.sender << "->" << e.target;
    if (!e.s.empty())
        out << " s=" << e.s;
    if (e.f != 0.0f)
        out << " f=" << e.f;
    if (e.i != 0)
        out << " i=" << e.i;
    return out.str();
}

class Watcher : public event::EventHandler {
public:
    bool handleEvent(const event::Event& e) override
    {
        if (e.type != event::Nop)
            seen.push_back(describe(e));
        return false;
    }
    std::vector<std::string> seen;
};

// A widget that records what reaches it and draws its name into a shared log.
class Widget : public ConsoleComponent {
public:
    RCOBJECT_DELETE_SELF()
    Widget(const std::string& name, float x, float z, float w, float h, std::vector<std::string>* drawLog = nullptr)
        : mDrawLog(drawLog)
    {
        setName(name);
        setPosition(CoordFrame(x, 0.0f, z, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        setSize(w, h);
    }
    void drawSelf() override
    {
        if (mDrawLog != nullptr)
            mDrawLog->push_back(getName());
    }
    bool handleComponentEvent(const event::Event& e) override
    {
        handled.push_back(describe(e));
        if (!componentNamesMatch(e.target, getName()))
            return consumesUntargeted && e.target.empty();
        if (e.type == event::MouseDragLeftStart || e.type == event::MouseDragRightStart)
            DragHelper::getInstance().startValidDrag(getName(), e);
        if ((e.type == event::MouseDragLeftQueryDrop || e.type == event::MouseDragRightQueryDrop) && acceptsDrop)
            DragHelper::getInstance().setCurrentDropTarget(getName());
        return true;
    }
    bool acceptsFocus() override { return focusable; }

    std::vector<std::string> handled;
    bool focusable = false;
    bool acceptsDrop = false;
    bool consumesUntargeted = false;

private:
    std::vector<std::string>* mDrawLog;
};

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        consoletest::programDirectory();
        timer() = 1000;
        display.setSize(800, 600);
        setConsoleDisplay(&display);
        GLStateCache::reset();
        GameVariables::setBool("drawFontBG", false);
        GameVariables::setBool("logEvents", false);
        GameVariables::setBool("showComponentInfo", false);
        event::EventQueue::clear();
        event::EventQueue::setClock(&clock);
        ComponentTree::reset();
        DragHelper::reset();
        event::EventQueue::registerHandler(&watcher, 0);
        tree = &ComponentTree::getInstance();
        ErrorLog::setFilter("ewi");
    }
    void TearDown() override
    {
        event::EventQueue::clear();
        ComponentTree::reset();
        DragHelper::reset();
        Alphabet::reset();
        event::EventQueue::setClock(nullptr);
        setConsoleDisplay(nullptr);
        ErrorLog::setFilter("e");
    }
    static void setNow(int32_t ms) { timer() = 1000 + static_cast<uint32_t>(ms); }

    // Dispatches what is queued, pass after pass, and answers what the watcher saw.
    std::vector<std::string> drain()
    {
        watcher.seen.clear();
        for (int pass = 0; pass < 20 && event::EventQueue::processDueEvents() > 0; ++pass) {
        }
        return watcher.seen;
    }
    // Posts a raw mouse event (window pixels) and drains.
    std::vector<std::string> mouse(int32_t type, int32_t x, int32_t y)
    {
        event::EventQueue::post(event::Event(type, {}, {}, x, y));
        return drain();
    }
    // A widget added to the mode path of a root ("Main" or "Main/Garage").
    RCPtr<Widget> addWidget(const RCPtr<ScreenRegion>& root, const std::string& modePath, const std::string& name,
                            float x, float z, float w, float h)
    {
        RCPtr<ScreenRegion> region = root;
        RCPtr<RegionMode> mode;
        std::string rest = modePath;
        while (true) {
            const std::size_t slash = rest.find('/');
            const std::string level = rest.substr(0, slash);
            mode = region->findMode(level);
            if (!mode) {
                const int current = region->getCurrentModeIndex();
                mode = region->setModeNamed(level);
                if (current >= 0)
                    region->setCurrentMode(current);
            }
            if (slash == std::string::npos)
                break;
            rest = rest.substr(slash + 1);
            region = mode->getOrCreateSubRegion();
        }
        RCPtr<Widget> widget(new Widget(name, x, z, w, h, &drawLog));
        mode->addComponent(widget);
        return widget;
    }

    SlowableClock clock{[] { return timer(); }, ClockSettings{}};
    consoletest::SizedDisplay display;
    Watcher watcher;
    ComponentTree* tree = nullptr;
    std::vector<std::string> drawLog;
};

} // namespace treetest
