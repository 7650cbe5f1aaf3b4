#pragma once
// The World's tests: a clock of 0.25 s physics steps that never waits, scenario classes
// assembled by hand, a fake arena made through the World's factory, and a handler that
// records the events the World posts.

#include <memory>
#include <string>
#include <vector>

#include "KeptFolders.h"
#include "WorldTestSupport.h"
#include "event/EventHandler.h"
#include "event/EventQueue.h"
#include "event/MessageLogger.h"
#include "util/console/CommandProcessor.h"
#include "util/console/SlowableClock.h"
#include "world/Arena.h"
#include "world/World.h"
#include "world/WorldLinks.h"

namespace worldtest {

// Scenario classes: "WorldScenario" answers descriptor "Race: a race", title "Big Race",
// description "Go fast" and status "Team 1 leads"; "WorldBlankScenario" answers an empty
// descriptor; "WorldUntitled" has a descriptor and no title.
inline void writeScenarioClasses()
{
    using namespace op;
    const vmtest::TypePair kString{VMSTRING, 0};
    vmtest::ClassFileBuilder full;
    full.defineClass(1, "WorldScenario", 0, {0, 0}, {0, 5})
        .method(0, "getScenarioDescriptorString", 0, kString)
        .method(1, "getTitle", 4, kString)
        .method(2, "getDescription", 8, kString)
        .method(3, "getStatus", 12, kString)
        .method(4, "makeCurrent", 16)
        .strings({{0, "Race: a race"}, {1, "Big Race"}, {2, "Go fast"}, {3, "Team 1 leads"}})
        .code({SETFRAME, LDSC1, 0, RETURN, SETFRAME, LDSC1, 1, RETURN, SETFRAME, LDSC1, 2, RETURN,
               SETFRAME, LDSC1, 3, RETURN, SETFRAME, RETURN});
    writeClassFile("Scenarios/WorldScenario.vmf", full);

    vmtest::ClassFileBuilder blank;
    blank.defineClass(1, "WorldBlankScenario", 0, {0, 0}, {0, 2})
        .method(0, "getScenarioDescriptorString", 0, kString)
        .method(1, "getTitle", 4, kString)
        .strings({{0, "  "}, {1, "Blank"}})
        .code({SETFRAME, LDSC1, 0, RETURN, SETFRAME, LDSC1, 1, RETURN});
    writeClassFile("Scenarios/WorldBlankScenario.vmf", blank);

    vmtest::ClassFileBuilder untitled;
    untitled.defineClass(1, "WorldUntitled", 0, {0, 0}, {0, 1})
        .method(0, "getScenarioDescriptorString", 0, kString)
        .strings({{0, "Battle: war"}})
        .code({SETFRAME, LDSC1, 0, RETURN});
    writeClassFile("Scenarios/WorldUntitled.vmf", untitled);
}

// A real arena (without natives) whose vehicle loading the test decides, counting its visibility passes.
class FakeArena : public Arena {
public:
    static inline bool sComponentsLoad = true;
    static inline int sVisibilityPasses = 0;
    static inline int sMade = 0;

    FakeArena() { ++sMade; }
    // The tests have no native system classes.
    std::string scenarioSystemClass() const override { return ""; }
    bool loadComponents() override { return sComponentsLoad; }
    void computeVisibility() override
    {
        ++sVisibilityPasses;
        Arena::computeVisibility();
    }
};

class EventRecorder : public event::EventHandler {
public:
    bool handleEvent(const Event& event) override
    {
        events.push_back(event);
        return true;
    }
    // Dispatches what is queued, then the names of what arrived.
    std::vector<std::string> drain()
    {
        EventQueue::processDueEvents();
        std::vector<std::string> names;
        for (const Event& e : events)
            names.push_back(std::string(eventName(e.type)) + (e.target.empty() ? "" : ">" + e.target) +
                            (e.s.empty() ? "" : ":" + e.s));
        events.clear();
        return names;
    }
    std::vector<Event> events;
};

class WorldRunTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        static bool written = false;
        if (!written) {
            written = true;
            writeScenarioClasses();
            testsupport::keepFolder(programDirectory()); // each test starts from what was written
        }
        mTime = 0;
        mClock = std::make_unique<SlowableClock>([this] { return mTime += 1000; },
                                                 ClockSettings{4.0f, 1000.0f});
        world().setClock(mClock.get());
        mPreviousFactory = World::setArenaFactory([] { return std::make_unique<FakeArena>(); });
        mPreviousLinks = installWorldLinks(&mLinks);
        FakeArena::sComponentsLoad = true;
        FakeArena::sVisibilityPasses = 0;
        EventQueue::clear();
        EventQueue::registerHandler(&mEvents, 2);
        mMessages = programDirectory() + "/messages.log";
        std::remove(mMessages.c_str());
        MessageLogger::getInstance()->openLogFile(mMessages);
    }
    void TearDown() override
    {
        World::Free();
        MessageLogger::getInstance()->closeLogFile();
        EventQueue::clear();
        installWorldLinks(mPreviousLinks);
        World::setArenaFactory(mPreviousFactory);
        CommandProcessor::getInstance()->resumeProcessing("worldScenario");
        WorldTest::TearDown();
    }

    World& world() { return *World::getInstance(); }

    // One pass of the main loop in game mode, as the main loop runs it.
    void gameTick()
    {
        World& w = world();
        if (w.clock().isPaused())
            return;
        w.updateVMs();
        w.projectMotion();
        w.genVisibleMatrices();
        if (!mLinks.getViewerMode())
            w.genVisibleBoxes();
        w.collideObjects();
        w.expireObjects();
        w.finalizeKinematics();
        w.outputVisibles();
        w.tickClock();
        w.checkTimeout();
    }

    std::string messages()
    {
        std::ifstream in(mMessages);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // A loaded and started run of "WorldScenario" with the clock running.
    void startRun()
    {
        std::string category;
        ASSERT_TRUE(world().selectScenario("Scenarios/WorldScenario.vmf", category));
        ASSERT_TRUE(world().startScenario());
        world().resumeClock();
        mEvents.drain();
    }

    uint32_t mTime = 0;
    std::unique_ptr<SlowableClock> mClock;
    World::ArenaFactory mPreviousFactory;
    StandInWorldLinks mLinks;
    WorldLinks* mPreviousLinks = nullptr;
    EventRecorder mEvents;
    std::string mMessages;
};

} // namespace worldtest
