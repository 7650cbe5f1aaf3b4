#pragma once
// Fixture of the wiring panel tests: the shipped component classes compiled by qelc and
// loaded into a catalogue, a fresh queue on a fake millisecond clock, a fresh component
// tree and drag helper, an 800 x 600 console, a wiring panel named "WiringPanel" in the
// active root at console (1000, 500) with size 4000 x 3000 and zoom 1 (so panel point
// (0, 0) is pixel (300, 200) and ten panel units are one pixel), and the match maker's
// current design. A watcher at the front of the chain records every dispatched event; a
// stand-in for the wiring screen manager confirms each selection request.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "consoleox/holo/HoloFixture.h"
#include "RecordingNatives.h"
#include "wstgen/ShippedCatalogue.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/SlotDesign.h"
#include "consoleox/WireDefaults.h"
#include "consoleox/WiringPanel.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "consoleui/DragHelper.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "graphics/GLStateCache.h"
#include "platforms/InputFixture.h"
#include "util/GameVariables.h"
#include "util/console/SlowableClock.h"
#include "wiring/WiringState.h"

namespace wiringtest {

// The fake millisecond clock and the recorder of the holo box tests serve here too.
using holotest::timer;
using holotest::Watcher;

// The shipped catalogue, filled once per process.
inline wstgen::ShippedCatalogue& catalogue()
{
    static wstgen::ShippedCatalogue shipped{[](const std::string&, AttachPointSet&) { return true; }};
    static const std::string error = [] {
        std::string reason;
        for (const char* path : {"Components/Logical/Timer", "Components/Logical/LoopTimer",
                                 "Components/Logical/Broadcast",
                                 "Components/Physical/MediumEngine"})
            if (!shipped.add(path, reason))
                return reason;
        return std::string();
    }();
    EXPECT_EQ(error, "");
    return shipped;
}

inline int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// "Type sender->target x,y s=... i=..." of the panel's own events.
inline std::string describe(const event::Event& e)
{
    std::ostringstream out;
    out << event::eventName(e.type);
    if (e.x != 0 || e.y != 0)
        out << " " << e.x << "," << e.y;
    if (!e.s.empty())
        out << " s=" << e.s;
    if (e.i != 0)
        out << " i=" << e.i;
    return out.str();
}

// Answers every selection request as the wiring screen manager does.
class Confirmer : public event::EventHandler {
public:
    bool handleEvent(const event::Event& e) override
    {
        if (e.type == event::RequestChangeWiringSelection && panel != nullptr)
            panel->confirmSelectionChange();
        return false;
    }
    WiringPanel* panel = nullptr;
};

// A component of the design by id: the design's lists move their elements as they grow.
struct Ref {
    WiringState* design = nullptr;
    int32_t id = 0;
    ComponentProxy* get() const { return design->getProxyByID(id); }
    ComponentProxy* operator->() const { return get(); }
    ComponentProxy& operator*() const { return *get(); }
};

using ::installDesign;

class WiringTest : public qeltest::RecordingTest {
protected:
    void SetUp() override
    {
        qeltest::RecordingTest::SetUp();
        catalogue();
        writeDefaults(std::nullopt);
        timer() = 1000;
        display.setSize(800, 600);
        setConsoleDisplay(&display);
        GLStateCache::reset();
        GameVariables::setBool("logEvents", false);
        GameVariables::setBool("showComponentInfo", false);
        event::EventQueue::clear();
        event::EventQueue::setClock(&clock);
        ComponentTree::reset();
        DragHelper::reset();
        event::EventQueue::registerHandler(&watcher, 0);
        event::EventQueue::registerHandler(&confirmer, 2);
        tree = &ComponentTree::getInstance();
        ErrorLog::setFilter("ewi");

        design = RCPtr<WiringState>(new WiringState);
        installDesign(design);
        panel = RCPtr<WiringPanel>(new WiringPanel);
        panel->setName("WiringPanel");
        panel->setPosition(CoordFrame(1000.0f, 0.0f, 500.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        panel->setSize(4000.0f, 3000.0f);
        panel->setZoom(1.0f);
        panel->setAlpha(1.0f);
        tree->addRoot("Wiring", true);
        tree->setRootActive("Wiring", true);
        tree->getCurrentRoot()->setModeNamed("WiringMode")->addComponent(panel);
        confirmer.panel = panel.get();
        event::EventQueue::processDueEvents();
    }
    void TearDown() override
    {
        event::EventQueue::clear();
        ComponentTree::reset();
        DragHelper::reset();
        event::EventQueue::setClock(nullptr);
        setConsoleDisplay(nullptr);
        MatchMaker::getInstance()->clearAllSlots();
        WireDefaults::reset();
        ErrorLog::setFilter("e");
        qeltest::RecordingTest::TearDown();
    }

    // Writes (or removes, for nullopt) the wiring-defaults file; the table reads it anew.
    static void writeDefaults(const std::optional<std::string>& text)
    {
        const std::filesystem::path path = std::filesystem::path(vmtest::programDirectory()) / "text/wiredefaults.txt";
        std::filesystem::create_directories(path.parent_path());
        if (text) {
            std::ofstream(path, std::ios::binary) << *text;
        } else {
            std::filesystem::remove(path);
        }
        WireDefaults::reset();
    }

    // A logical component dropped at panel point (x, y) (its tile's top left corner).
    Ref dropLogical(const std::string& className, float x, float y)
    {
        const auto* proxy = dynamic_cast<const LogicalProxy*>(catalogue().findProxy(className));
        EXPECT_NE(proxy, nullptr) << className;
        LogicalProxy named(*proxy);
        named.setName(className);
        LogicalProxy& stored = design->addLogicalProxy(named);
        stored.assignNewId();
        stored.setPanelPosition(x, y);
        return Ref{design.get(), stored.getId()};
    }
    // A physical component of the design, placed on the panel at (x, y).
    Ref placePhysical(const std::string& className, float x, float y)
    {
        if (!design->getGridList().hasGrids()) {
            APGridList grids;
            grids.addAttachPointSet(AttachPointSet(0.8f, 0.4f, math::Point(0.0f, 0.0f, 0.1f)));
            design->setGridList(grids);
        }
        PhysicalProxy proxy = catalogue().physical(className, className);
        proxy.setAttachPointSet(AttachPointSet(0.1f, 0.05f, math::Point()));
        EXPECT_TRUE(design->addGridComponent(0.2f * design->getNumPhysicalProxies(), 0.0f, proxy));
        ComponentProxy* stored = design->getPhysicalProxy(design->getNumPhysicalProxies() - 1);
        stored->setPanelPosition(x, y);
        return Ref{design.get(), stored->getId()};
    }

    // Window pixels of a panel point (zoom 1, no pan).
    static int32_t pixelX(float panelX) { return static_cast<int32_t>((panelX + 3000.0f) / 10.0f); }
    static int32_t pixelY(float panelY) { return static_cast<int32_t>((panelY + 2000.0f) / 10.0f); }

    // Dispatches one event at once, then everything it queued; the panel's own events. The
    // tree's translator targets mouse events at whatever lies under their pixel.
    std::vector<std::string> inject(event::Event e)
    {
        watcher.seen.clear();
        event::EventQueue::processEvent(e);
        for (int pass = 0; pass < 20 && event::EventQueue::processDueEvents() > 0; ++pass) {
        }
        std::vector<std::string> out;
        for (const event::Event& seen : watcher.seen)
            if (seen.sender.empty() && seen.type != e.type && seen.type != event::MouseDownLeftNotify &&
                seen.type != event::MouseDownRightNotify)
                out.push_back(describe(seen));
        return out;
    }
    std::vector<std::string> aimed(int32_t type, const std::string& target, float panelX, float panelY,
                                   int32_t mod = 0, int32_t i = 0, const std::string& s = {})
    {
        return inject(event::Event(type, {}, target, pixelX(panelX), pixelY(panelY), mod, i, 0.0f, s));
    }
    // A left drag from one panel point to another, each end on the tile or panel named.
    std::vector<std::string> drag(const std::string& from, float x0, float y0, const std::string& to, float x1,
                                  float y1)
    {
        std::vector<std::string> seen = aimed(event::MouseDownLeft, from, x0, y0);
        auto append = [&](const std::vector<std::string>& more) { seen.insert(seen.end(), more.begin(), more.end()); };
        append(aimed(event::MouseDragLeftStart, from, x0, y0));
        append(aimed(event::MouseDragLeftQueryDrop, to, x1, y1, 0, event::WiringPanelDrag));
        append(aimed(event::MouseDragLeftComplete, from, x1, y1, 0, event::WiringPanelDrag));
        append(aimed(event::MouseDragLeftComplete, to, x1, y1, 0, event::WiringPanelDrag));
        return seen;
    }
    static std::string tile(const Ref& proxy) { return WiringPanel::tileName(proxy.id); }

    SlowableClock clock{[] { return timer(); }, ClockSettings{}};
    SizedDisplay display;
    Watcher watcher;
    Confirmer confirmer;
    ComponentTree* tree = nullptr;
    RCPtr<WiringState> design;
    RCPtr<WiringPanel> panel;
};

} // namespace wiringtest
