// The layout natives called from layout classes compiled by qelc: the layout cursor, event
// bindings from EventBinding objects, and a whole console built and clicked through.

#include <algorithm>

#include "LayoutFixture.h"

using namespace layouttest;

namespace {

// Build the console: Main{Garage, Track} and Login, Main current with Garage below it.
const char* const kBuild = R"(
class ALayout
  sys as LayoutSystemObject
  sub init(s as LayoutSystemObject)
    sys = s
    call sys.createRoot("Console")
    call sys.setRegionMode("Main")
    call sys.pushScreenRegion()
    call sys.setRegionMode("Garage")
    call sys.setRegionMode("Track")
    call sys.setRegionMode("Garage")
    call sys.popScreenRegion()
    call sys.setRegionMode("Login")
    call sys.setRegionMode("Main")
    call sys.finalizeRoot()
  end sub
end class
)";

// Bind a click on Go to the mode Track and entering Track to an event for Lap, then get
// ready for display.
const char* const kBind = R"(
class BLayout
  sys as LayoutSystemObject
  sub init(s as LayoutSystemObject)
    eb as EventBinding
    onTrack as EventBinding
    sys = s
    eb = new EventBinding
    eb.sourceEventName = "MouseClickLeft"
    eb.eventName = "SetConsoleMode"
    eb.sData = "Track"
    call sys.bindPreEvent("Go", eb)
    onTrack = new EventBinding
    onTrack.eventName = "ActivateUI"
    onTrack.targetName = "Lap"
    call sys.bindModeEvent("Track", onTrack)
    call sys.prepareForDisplay()
  end sub
end class
)";

// Pushes the starting translation, moves by (7, 7), resets to identity, then moves twice by (100,
// -50). The push is never popped, so one stack entry remains.
const char* const kTranslate = R"(
class TranslateProbe
  sys as LayoutSystemObject
  sub init(s as LayoutSystemObject)
    sys = s
    call sys.pushTranslation()
    call sys.translate(7, 7)
    call sys.loadIdentityTranslation()
    call sys.translate(100, -50)
    call sys.translate(100, -50)
  end sub
end class
)";

// Counts the calls of its getters; getX fails when `failX` is set (a FOR step of 0).
const char* const kBindings = R"(
class CountingBinding extends EventBinding
  public calls as integer
  public failX as boolean
  zero as integer
  k as integer
  public function getSourceEventName() as string
    calls = calls + 1
    getSourceEventName = sourceEventName
  end function
  public function getX() as integer
    calls = calls + 1
    if failX then
      for k = 1 to 2 step zero
      next
    end if
    getX = x
  end function
end class
class BindProbe
  sys as LayoutSystemObject
  sub init(s as LayoutSystemObject)
    eb as CountingBinding
    bad as CountingBinding
    sys = s
    call sys.setDisabledState("Target")
    eb = new CountingBinding
    eb.sourceEventName = "MouseClickLeft"
    eb.eventName = "NoSuchEvent"
    if not sys.bindPreEvent("Nowhere", eb) then
      call sys.createRoot("AnsweredFalse")
    end if
    if eb.calls = 0 then
      call sys.createRoot("NoGetterCalled")
    end if
    if sys.bindPostEvent("Target", eb) then
      call sys.createRoot("BoundUnknown")
    end if
    bad = new CountingBinding
    bad.sourceEventName = "KeyPress"
    bad.eventName = "DoSetValue"
    bad.targetName = "Target"
    bad.iData = 7
    bad.x = 5
    bad.failX = true
    if sys.bindPreEvent("Target", bad) then
      call sys.createRoot("BoundFailing")
    end if
    if bad.calls = 2 then
      call sys.createRoot("AllGettersCalled")
    end if
    call sys.bindWatchEvent("Target", "GotFocus", bad)
    call sys.bindWatchEvent("Missing", "GotFocus", bad)
    if sys.bindHelp("Target", "Press it") and not sys.bindHelp("Missing", "x") then
      call sys.createRoot("HelpBound")
    end if
  end sub
end class
)";

// Every fault a layout can make: logged, the native fails, the cursor stays.
const char* const kFaults = R"(
class FaultProbe
  sys as LayoutSystemObject
  sub init(s as LayoutSystemObject)
    sys = s
    call sys.setRegionMode("Lost")
    call sys.pushScreenRegion()
    call sys.popScreenRegion()
    call sys.createRoot("Faults")
    call sys.pushScreenRegion()
    call sys.popScreenRegion()
    call sys.popTranslation()
    call sys.translate(10, 20)
    call sys.setRegionMode("M")
    call sys.createRoot("faults")
    if not sys.setRootActiveState("Absent", true) then
      call sys.setRegionMode("N")
    end if
  end sub
end class
)";

// Switches console modes; each switch is done when the native returns.
const char* const kModes = R"(
class ModeProbe
  sys as LayoutSystemObject
  sub init(s as LayoutSystemObject)
    sys = s
    call sys.setConsoleMode("Track")
  end sub
end class
)";
// Run after ModeProbe, this leaves Track again through the inactive native.
const char* const kModeOff = R"(
class ModeOffProbe
  sys as LayoutSystemObject
  sub init(s as LayoutSystemObject)
    sys = s
    call sys.setConsoleModeInactive("Track")
  end sub
end class
)";

class LayoutNativesTest : public LayoutTest {
protected:
    // The sources are compiled before the base SetUp resets the singletons. compileOnce skips any
    // path an earlier test of the process has already built, so qelc runs for this set only once.
    void SetUp() override
    {
        compileOnce({{"layouts/ALayout.qel", kBuild},
                      {"layouts/BLayout.qel", kBind},
                      {"probes/TranslateProbe.qel", kTranslate},
                      {"probes/BindProbe.qel", kBindings},
                      {"probes/FaultProbe.qel", kFaults},
                      {"probes/ModeProbe.qel", kModes},
                      {"probes/ModeOffProbe.qel", kModeOff}});
        LayoutTest::SetUp();
    }
};

} // namespace

// Trace: starting at (0,0,0), the push leaves one entry; translate(7,7) gives (7,0,7); identity
// gives (0,0,0); then two translate(100,-50) calls give (200,0,-100). This shows that translate's
// second argument goes to z and that each call adds to the current translation.
TEST_F(LayoutNativesTest, TranslationsAccumulate)
{
    ASSERT_TRUE(load("probes/TranslateProbe.vmf"));
    const SystemLayout::LayoutCursor& c = SystemLayout::cursor();
    EXPECT_EQ(c.currentTranslation.x, 200.0f);
    EXPECT_EQ(c.currentTranslation.y, 0.0f);
    EXPECT_EQ(c.currentTranslation.z, -100.0f);
    EXPECT_EQ(c.translationStack.size(), 1u);
}

TEST_F(LayoutNativesTest, BindingsCallTheGettersAndSurviveTheirFaults)
{
    ComponentTree& tree = ComponentTree::getInstance();
    // The target must be in the tree before the layout runs, because the bind natives look their
    // source component up by name.
    ASSERT_TRUE(tree.addRoot("Probe", true));
    RCPtr<PlacedButton> target(new PlacedButton("Target", 0, 0, 100, 100));
    tree.getCurrentRoot()->setModeNamed("M")->addComponent(target);
    // The capture starts before load so that it collects every line the natives log.
    LogCapture log;
    ASSERT_TRUE(load("probes/BindProbe.vmf"));

    // The bind on Nowhere fails before it reads the binding, so the layout both saw false and
    // found calls still at 0.
    EXPECT_TRUE(log.contains("SystemLayout::sys_bindPreEvent(): Source component Nowhere not found!\n"));
    EXPECT_TRUE(tree.hasRoot("AnsweredFalse"));
    EXPECT_TRUE(tree.hasRoot("NoGetterCalled"));
    EXPECT_TRUE(log.contains("SystemLayout::bindEvent(): There is no event named NoSuchEvent\n"));
    // The unknown event name is logged, yet bindPostEvent still answers true.
    EXPECT_TRUE(tree.hasRoot("BoundUnknown"));
    const std::string failed =
        "SystemLayout::bindEvent(): One or more Qel calls failed in trying to get the event data in buildEvent\n";
    // The failing binding's getX runs a FOR loop with step 0, so that getter call fails inside the
    // machine.
    const std::string text = log.text();
    // One line for each bind of the failing binding (pre and watch), whatever failed.
    int lines = 0;
    // Each search starts one character past the previous hit, so every occurrence is counted once.
    for (std::size_t at = text.find(failed); at != std::string::npos; at = text.find(failed, at + 1))
        ++lines;
    // There are two lines, from the pre bind and the watch bind on Target. The watch bind on
    // Missing adds none, so the source component is looked up before the event is built.
    EXPECT_EQ(lines, 2) << text;
    EXPECT_TRUE(tree.hasRoot("BoundFailing"));
    // Only the two getters are overridden and each adds one, so calls = 2 means both were called
    // once, including the failing getX.
    EXPECT_TRUE(tree.hasRoot("AllGettersCalled"));
    EXPECT_TRUE(tree.hasRoot("HelpBound"));
    EXPECT_EQ(target->getHelpText(), "Press it");
    EXPECT_FALSE(target->isEnabled()); // dispatched before the roots below took the input

    // The unknown name was bound as Nop (posting drops it); the failing binding still
    // carries every value its other getters gave, x 0.
    EventBindings& bindings = target->getEventBindings();
    // This drain discards the events posted while the layout loaded, so the drains below see only
    // what the bindings fire.
    drain();
    // The post binding exists, so firePost answers true, but its Nop event produces nothing.
    EXPECT_TRUE(bindings.firePost(event::MouseClickLeft));
    EXPECT_TRUE(drain().empty());
    // The pre binding on KeyPress fires the DoSetValue built by the failing binding.
    EXPECT_TRUE(bindings.firePre(event::KeyPress));
    std::vector<event::Event> seen = drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, event::DoSetValue);
    EXPECT_EQ(seen[0].target, "Target");
    EXPECT_EQ(seen[0].i, 7);
    // The layout set x to 5, but getX failed, so the event keeps x at 0 while targetName and iData
    // (7) came through.
    EXPECT_EQ(seen[0].x, 0);
    EXPECT_TRUE(bindings.fireWatch("GotFocus")); // keyed by the native's parameter
    // The watch binding is keyed only by the GotFocus parameter, not by the binding's own
    // sourceEventName of KeyPress.
    EXPECT_FALSE(bindings.fireWatch("KeyPress"));
}

TEST_F(LayoutNativesTest, LayoutFaultsAreLoggedAndLeaveTheCursor)
{
    LogCapture log;
    // Trace: the first three natives run before any root, so they log !!currentRegion. After the
    // root Faults, the push has no mode and the pop and popTranslation find empty stacks. Then
    // translate(10,20) and mode M are set, and createRoot("faults") is refused as a duplicate of
    // Faults despite the different case. Finally setRootActiveState answers false, so mode N is
    // set.
    ASSERT_TRUE(load("probes/FaultProbe.vmf"));
    for (const char* line : {"SystemLayout::sys_setRegionMode(): !!currentRegion\n",
                             "SystemLayout::sys_pushScreenRegion(): !!currentRegion\n",
                             "SystemLayout::sys_popScreenRegion(): !!currentRegion\n",
                             "SystemLayout::sys_pushScreenRegion(): !!currentMode\n",
                             "SystemLayout::sys_popScreenRegion(): screenRegionStack.size() > 0\n",
                             "SystemLayout::sys_popTranslation(): !translationStack.empty()\n",
                             "SystemLayout::internalCreateRoot(): Root with name faults already exists!\n",
                             "SystemLayout::sys_setRootActiveState(): Couldn't find root with name Absent.\n"})
        EXPECT_TRUE(log.contains(line)) << line << log.text();
    ComponentTree& tree = ComponentTree::getInstance();
    // The refused duplicate adds no root, so Faults is the only one.
    EXPECT_EQ(tree.getRoots().size(), 1u);
    const SystemLayout::LayoutCursor& c = SystemLayout::cursor();
    // The duplicate root reset the translation and kept the region; the mode after it went
    // to the one root.
    EXPECT_EQ(c.currentTranslation.x, 0.0f);
    EXPECT_EQ(c.currentRegion.get(), tree.getCurrentRoot().get());
    // setRegionMode switches the current mode at the region's own level, so N replaced M rather
    // than nesting under it.
    EXPECT_EQ(tree.getCurrentRoot()->getCurrentModePath(), "N/");
    EXPECT_EQ(c.currentMode->getName(), "N");
    // Both the push and the pop that failed left the region stack untouched.
    EXPECT_TRUE(c.screenRegionStack.empty());
}

TEST_F(LayoutNativesTest, TwoLayoutsBuildAConsoleThatAClickSwitches)
{
    // The console must exist before the layouts run, because BLayout's mode binding and the switch
    // to Track go through it.
    Console::getInstanceWithoutLayouts();
    // The layouts folder's class files in name order, as the console loads them; another
    // test of the process may have compiled a layout of its own beside this test's two.
    std::vector<std::string> layouts;
    // Directory order is unspecified, so the names are sorted below.
    for (const auto& entry : fs::directory_iterator(vmtest::programDirectory() + "/layouts"))
        if (entry.path().extension() == ".vmf")
            layouts.push_back("layouts/" + entry.path().filename().string());
    std::sort(layouts.begin(), layouts.end());
    ASSERT_GE(layouts.size(), 2u);
    // WidgetLayout.vmf sorts after both names, so after sorting the first two entries are this
    // test's layouts.
    layouts.resize(2);
    ASSERT_EQ(layouts, (std::vector<std::string>{"layouts/ALayout.vmf", "layouts/BLayout.vmf"}));
    ComponentTree& tree = ComponentTree::getInstance();
    // ALayout trace: root Console, mode Main, push into Main's subregion, Garage then Track then
    // Garage (ending on Garage), pop, Login then Main. The current path is therefore Main/Garage/,
    // and Login stays a sibling of Main.
    ASSERT_TRUE(load(layouts[0]));
    RCPtr<ScreenRegion> root = tree.getCurrentRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getCurrentModePath(), "Main/Garage/");
    EXPECT_TRUE(root->findMode("Login"));
    RCPtr<PlacedButton> go(new PlacedButton("Go", 1000, 1000, 1000, 500)); // pixels 100..200 x 100..150
    // Go goes into Garage, the mode now showing, and Lap goes into Track, which is not current
    // yet.
    root->findMode("Main")->getSubRegion()->findMode("Garage")->addComponent(go);
    RCPtr<PlacedButton> trackWidget(new PlacedButton("Lap", 0, 0, 10, 10));
    root->findMode("Main")->getSubRegion()->findMode("Track")->addComponent(trackWidget);
    // BLayout binds a click on Go to SetConsoleMode Track, binds entering Track to ActivateUI for
    // Lap, and then prepares the tree for display.
    ASSERT_TRUE(load(layouts[1]));
    EXPECT_TRUE(tree.isDisplayReady());
    drain();

    // The point (150, 120) lies inside Go's pixels. Down and up are drained separately, and the
    // widget then sees a MouseClickLeft as well, which fires Go's pre binding.
    event::EventQueue::post(event::Event(event::MouseDownLeft, {}, {}, 150, 120));
    drain();
    event::EventQueue::post(event::Event(event::MouseUpLeft, {}, {}, 150, 120));
    const std::vector<std::string> seen = names(drain());
    // The click's SetConsoleMode moved the subregion from Garage to Track.
    EXPECT_EQ(root->getCurrentModePath(), "Main/Track/");
    std::vector<std::string> modeEvents;
    // Only the mode-switch events are kept, since mouse, focus and other events also pass the
    // watcher.
    for (const std::string& n : seen)
        if (n.rfind("SetConsoleMode", 0) == 0 || n.rfind("DoSet", 0) == 0 || n.rfind("HelpSelection", 0) == 0 ||
            n.rfind("ActivateUI", 0) == 0)
            modeEvents.push_back(n);
    EXPECT_EQ(modeEvents, (std::vector<std::string>{"SetConsoleMode", "HelpSelection", "DoSetHidden ->Go",
                                                    "DoSetVisible ->Lap", "ActivateUI ->Lap"}));
    // Go receives DoSetHidden after its click because its mode, Garage, was left.
    EXPECT_EQ(go->seen, (std::vector<std::string>{"MouseDownLeft", "MouseUpLeft", "MouseClickLeft", "DoSetHidden"}));
}

TEST_F(LayoutNativesTest, TheConsolePostsTheEventsOfTheExactModeItEnters)
{
    // Mode events bound by name, posted when that exact mode is entered.
    Console& console = Console::getInstanceWithoutLayouts();
    ASSERT_TRUE(load("layouts/ALayout.vmf"));
    // Both events are bound to the same mode name and come back in the order they were bound.
    console.bindModeEvent("Track", event::Event(event::ActivateUI, {}, "X"));
    console.bindModeEvent("Track", event::Event(event::DeactivateUI, {}, "X"));
    drain();
    // processEvent dispatches at once instead of queueing. The lowercase name yields no events at
    // all.
    event::EventQueue::processEvent(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "track"));
    EXPECT_TRUE(drain().size() == 0u);
    // The exact name switches to Track. The drain returns the HelpSelection the switch posts,
    // followed by the two bound events.
    event::EventQueue::processEvent(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "Track"));
    std::vector<std::string> seen = names(drain());
    EXPECT_EQ(seen, (std::vector<std::string>{"HelpSelection", "ActivateUI ->X", "DeactivateUI ->X"}));
    // Leaving Track takes the path back to Main/ and drops the subregion's mode.
    event::EventQueue::processEvent(event::Event(event::SetConsoleModeInactive, {}, {}, 0, 0, 0, 0, 0.0f, "Track"));
    EXPECT_EQ(ComponentTree::getInstance().getCurrentRoot()->getCurrentModePath(), "Main/");
}

TEST_F(LayoutNativesTest, ConsoleModeNativesSwitchBeforeTheyReturn)
{
    Console::getInstanceWithoutLayouts();
    // ALayout leaves the path at Main/Garage/, which each probe then changes.
    ASSERT_TRUE(load("layouts/ALayout.vmf"));
    RCPtr<ScreenRegion> root = ComponentTree::getInstance().getCurrentRoot();
    ASSERT_TRUE(load("probes/ModeProbe.vmf"));
    // The path is checked straight after load with no drain, so the switch happened inside the
    // native call rather than through a queued event.
    EXPECT_EQ(root->getCurrentModePath(), "Main/Track/");
    ASSERT_TRUE(load("probes/ModeOffProbe.vmf"));
    EXPECT_EQ(root->getCurrentModePath(), "Main/");
}
