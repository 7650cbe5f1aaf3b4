// The component tree: roots and their activation, routing to the active region only, name
// and focus lookups, mode switches by name and the console frame's drawing order.

#include "TreeTestSupport.h"

using namespace treetest;

namespace {

// Keeps the events that begin with the type and a space. rfind from position 0 tests a prefix, and
// the space keeps "KeyPress" from matching a longer type name.
std::vector<std::string> ofType(const std::vector<std::string>& events, const std::string& type)
{
    std::vector<std::string> out;
    for (const std::string& e : events)
        if (e.rfind(type + " ", 0) == 0)
            out.push_back(e);
    return out;
}

// Main{Garage, Track} and Login in the root "Console", each mode with one widget; Login
// current, Garage current below Main.
class ModeTest : public TreeTest {
protected:
    // addWidget with a path such as "Main/Garage" builds the nested mode. Making Login current and
    // then draining leaves every test with an empty queue and Login current.
    void SetUp() override
    {
        TreeTest::SetUp();
        ASSERT_TRUE(tree->addRoot("Console", true));
        root = tree->getCurrentRoot();
        addWidget(root, "Main", "MainW", 0, 0, 10, 10);
        addWidget(root, "Main/Garage", "GarageW", 0, 0, 10, 10);
        addWidget(root, "Main/Track", "TrackW", 0, 0, 10, 10);
        addWidget(root, "Login", "LoginW", 0, 0, 10, 10);
        root->setModeNamed("Login");
        drain();
    }
    // Root region of the tree, which holds the modes Main and Login.
    RCPtr<ScreenRegion> root;
};

// Recorded calls whose "name(args)" line starts with the prefix.
int countLines(const RecordingGL& gl, const std::string& prefix)
{
    int n = 0;
    for (const std::string& line : gl.lines())
        if (line.rfind(prefix, 0) == 0)
            ++n;
    return n;
}

} // namespace

// Every new root posts its activation, but only the newest active root receives untargeted input.
TEST_F(TreeTest, RootsActivateOnCreationAndOnlyTheNewestGetsInput)
{
    ASSERT_TRUE(tree->addRoot("A", true));
    std::vector<std::string> activations = ofType(drain(), "GotRootActiveState");
    RCPtr<Widget> a = addWidget(tree->getCurrentRoot(), "M", "WA", 0, 0, 10, 10);
    // The flag is not activation: B, added with false, still posts GotRootActiveState. The draw
    // test treats roots added with true as those that show the cursor.
    ASSERT_TRUE(tree->addRoot("B", false));
    EXPECT_EQ(a->handled, (std::vector<std::string>{})); // B is active and on top
    for (const std::string& e : ofType(drain(), "GotRootActiveState"))
        activations.push_back(e);
    EXPECT_EQ(activations,
              (std::vector<std::string>{"GotRootActiveState 0,0 -> s=A", "GotRootActiveState 0,0 -> s=B"}));
    RCPtr<Widget> b = addWidget(tree->getCurrentRoot(), "M", "WB", 0, 0, 10, 10);
    // Root names are compared regardless of case, so adding "a" fails as a duplicate of "A" and
    // the count stays 2.
    EXPECT_TRUE(tree->hasRoot("b"));
    EXPECT_FALSE(tree->addRoot("a", true));
    EXPECT_EQ(tree->getRoots().size(), 2u);
    EXPECT_EQ(tree->activeRegion().get(), tree->getCurrentRoot().get());

    // Both roots are active, yet the untargeted key press goes only to B's widget.
    event::EventQueue::post(event::Event(event::KeyPress));
    drain();
    EXPECT_TRUE(a->handled.empty());
    EXPECT_EQ(b->handled, (std::vector<std::string>{"KeyPress 0,0 ->"}));

    // setRootActive returns false when the state would not change, and posts nothing then.
    EXPECT_FALSE(tree->setRootActive("A", true)); // already active: nothing posted
    EXPECT_TRUE(drain().empty());
    // Deactivation returns true the first time and false the second. Neither posts an event.
    EXPECT_TRUE(tree->setRootActive("B", false));
    EXPECT_FALSE(tree->setRootActive("B", false));
    EXPECT_TRUE(drain().empty()); // deactivation posts nothing
    event::EventQueue::post(event::Event(event::KeyPress));
    drain();
    EXPECT_EQ(a->handled, (std::vector<std::string>{"KeyPress 0,0 ->"}));
    bool active = true;
    // Returns true for a known root and writes its state into `active`. An unknown root returns
    // false.
    EXPECT_TRUE(tree->isRootActive("b", active));
    EXPECT_FALSE(active);
    EXPECT_FALSE(tree->isRootActive("C", active));
    EXPECT_FALSE(tree->setRootActive("C", true));
}

// The tree handles SetRootActiveState only after routing it, so the widget in A sees the event
// first. Its value 0 then deactivates A.
TEST_F(TreeTest, SetRootActiveStateAppliesAfterRouting)
{
    ASSERT_TRUE(tree->addRoot("A", true));
    drain();
    RCPtr<Widget> a = addWidget(tree->getCurrentRoot(), "M", "WA", 0, 0, 10, 10);
    event::EventQueue::post(event::Event(event::SetRootActiveState, {}, {}, 0, 0, 0, 0, 0.0f, "A"));
    drain();
    EXPECT_EQ(a->handled, (std::vector<std::string>{"SetRootActiveState 0,0 -> s=A"}));
    EXPECT_TRUE(tree->getActiveRegions().empty());
    // With no root active the tree still obeys it.
    event::EventQueue::post(event::Event(event::SetRootActiveState, {}, {}, 0, 0, 0, 1, 0.0f, "a"));
    EXPECT_EQ(ofType(drain(), "GotRootActiveState"), (std::vector<std::string>{"GotRootActiveState 0,0 -> s=A"}));
    EXPECT_EQ(tree->getActiveRegions().size(), 1u);
}

// Name lookups run through every root, newest first, whatever their active state or current mode.
TEST_F(TreeTest, LookupsSearchEveryRootNewestFirst)
{
    ASSERT_TRUE(tree->addRoot("A", true));
    RCPtr<Widget> inA = addWidget(tree->getCurrentRoot(), "M", "Same", 0, 0, 10, 10);
    RCPtr<Widget> onlyA = addWidget(tree->getCurrentRoot(), "Hidden", "OnlyA", 0, 0, 10, 10);
    ASSERT_TRUE(tree->addRoot("B", true));
    RCPtr<Widget> inB = addWidget(tree->getCurrentRoot(), "M", "Same", 0, 0, 10, 10);
    tree->setRootActive("A", false);
    // Both roots hold a "Same" widget. B is newer, so its widget is found, with the name matched
    // regardless of case.
    EXPECT_EQ(tree->findComponent("same"), inB.get());
    // componentWithName also finds widgets in an inactive root and in a mode that is not current.
    EXPECT_EQ(tree->componentWithName("OnlyA"), onlyA.get()); // inactive root, mode not current
    EXPECT_EQ(tree->findComponent(""), nullptr);
    Widget* out = nullptr;
    // The typed lookup succeeds only when the found component has the requested type. "OnlyA" is a
    // Widget, not a ScreenRegion.
    EXPECT_TRUE(tree->componentPtrWithName("OnlyA", out));
    ScreenRegion* wrong = nullptr;
    EXPECT_FALSE(tree->componentPtrWithName("OnlyA", wrong));
    LogCapture log; // a layout without a crucial widget is logged; the program goes on
    EXPECT_TRUE(tree->crucialComponentPtrWithName("OnlyA", out));
    // The crucial lookup logs the missing name, sets `out` to null and returns false.
    EXPECT_FALSE(tree->crucialComponentPtrWithName("Panel", out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(log.contains(
        "ComponentTree::crucialComponentPtrWithName(): Couldn't find component of correct type with name: [Panel].\n"));
    // A region or mode never answers for its own name.
    EXPECT_EQ(tree->findComponent("M"), nullptr);
}

// Without any root, each tree operation logs an assertion and returns null, false or an empty
// string.
TEST_F(TreeTest, OperationsWithoutARootLogAndFail)
{
    LogCapture log;
    EXPECT_EQ(tree->findComponent("x"), nullptr);
    EXPECT_EQ(tree->findFocusedComponent(), nullptr);
    EXPECT_FALSE(tree->getCurrentRoot());
    EXPECT_FALSE(tree->setActiveMode("Main"));
    EXPECT_FALSE(tree->setMode("Main"));
    EXPECT_FALSE(tree->isModeActive("Main"));
    EXPECT_EQ(tree->componentNamesAt(0, 0), "");
    tree->setInactiveMode("Main");
    EXPECT_TRUE(log.contains("ComponentTree::findComponent(): there is no root (rootList.size() > 0)\n"));
    EXPECT_TRUE(log.contains("(currentRoot != rootList.end())"));
    // With a root that is inactive there is no active region, so focus lookup and setActiveMode
    // fail on a different check.
    ASSERT_TRUE(tree->addRoot("A", true));
    tree->setRootActive("A", false);
    EXPECT_EQ(tree->findFocusedComponent(), nullptr);
    EXPECT_FALSE(tree->activeRegion());
    EXPECT_FALSE(tree->setActiveMode("Main"));
    EXPECT_TRUE(log.contains("(activeRegions.size() > 0)"));
    EXPECT_TRUE(drain().size() >= 1u); // the activation of A; nothing else broke
}

// Handlers may grow the tree while an event is routed, without breaking the delivery of that event
// or of later ones.
TEST_F(TreeTest, HandlersMayAddRootsModesAndWidgetsWhileAnEventIsRouted)
{
    ASSERT_TRUE(tree->addRoot("A", true));
    RCPtr<ScreenRegion> region = tree->getCurrentRoot();
    RCPtr<RegionMode> mode = region->setModeNamed("M");
    // Adds widgets to its own mode, a mode to its region and a new root, for every event.
    class Grower : public Widget {
    public:
        RCOBJECT_DELETE_SELF()
        Grower(RegionMode* mode, ScreenRegion* region) : Widget("Grower", 0, 0, 10, 10), mMode(mode), mRegion(region)
        {
        }
        bool handleComponentEvent(const event::Event& e) override
        {
            // Only key presses make the tree grow. Every other event is declined.
            if (e.type != event::KeyPress)
                return false;
            // Each key press adds 40 widgets to the grower's mode, creates and leaves an extra
            // mode, adds a root and deactivates and reactivates A.
            for (int i = 0; i < 40; ++i)
                mMode->addComponent(RCPtr<ConsoleComponent>(new Widget("W" + std::to_string(n++), 0, 0, 1, 1)));
            mRegion->setModeNamed("Extra" + std::to_string(n));
            mRegion->setModeNamed("M");
            ComponentTree& tree = ComponentTree::getInstance();
            tree.addRoot("R" + std::to_string(n), true);
            tree.setRootActive("A", false);
            tree.setRootActive("A", true);
            return Widget::handleComponentEvent(e);
        }
        int n = 0;

    private:
        RegionMode* mMode;     // held by the tree
        ScreenRegion* mRegion; // held by the tree
    };
    RCPtr<Grower> grower(new Grower(mode.get(), region.get()));
    mode->addComponent(grower);
    tree->setRootActive("A", false);
    tree->setRootActive("A", true);
    drain();
    event::EventQueue::post(event::Event(event::KeyPress));
    // The first key press is untargeted and the second is addressed to the grower by name.
    event::EventQueue::post(event::Event(event::KeyPress, {}, "Grower"));
    drain();
    EXPECT_EQ(grower->handled.size(), 2u);
    // Two handled key presses leave at least 1 + 2 x 40 = 81 components in the mode.
    EXPECT_GE(mode->getComponents().size(), 81u);
}

// A region keeps one mode per name and reports its current modes as a path.
TEST_F(ModeTest, RegionsKeepModesAndPaths)
{
    EXPECT_EQ(root->getModes().size(), 2u);
    root->setModeNamed("Login");
    // Naming a mode that already exists makes it current without adding a new one.
    EXPECT_EQ(root->getModes().size(), 2u);
    root->setModeNamed("Main");
    // The path lists the current mode at each level, each name followed by '/'. Garage is Main's
    // current mode.
    EXPECT_EQ(root->getCurrentModePath(), "Main/Garage/");
    std::string path;
    // A bare mode name is looked up anywhere below, and its full path is written out. A name that
    // contains '/' fails and leaves `path` untouched.
    EXPECT_TRUE(root->hasModePath("Track", path));
    EXPECT_EQ(path, "Main/Track/");
    path.clear();
    EXPECT_FALSE(root->hasModePath("Main/Track", path));
    EXPECT_EQ(path, "");
    // The nested region of a mode is named after the mode with "SubScreenRegion" appended.
    EXPECT_EQ(root->findMode("Main")->getSubRegion()->getName(), "MainSubScreenRegion");
    RCPtr<ScreenRegion> fresh(new ScreenRegion);
    EXPECT_EQ(fresh->getCurrentModePath(), "");
    EXPECT_EQ(fresh->componentNamesAt(0, 0), "");
}

// setActiveMode walks to a mode by its bare name. Before prepareForDisplay it posts only
// HelpSelection and no hide or show events.
TEST_F(ModeTest, SetActiveModeWalksThePathAndSendsNothingBeforeDisplay)
{
    EXPECT_TRUE(tree->setActiveMode("Track"));
    EXPECT_EQ(root->getCurrentModePath(), "Main/Track/");
    EXPECT_FALSE(tree->setActiveMode("Main/Track"));
    EXPECT_EQ(drain(), (std::vector<std::string>{"HelpSelection 0,0 Track-> s=Track"}));
    // A mode counts as active when it lies on the current path, so the ancestor Main is active as
    // well as Track.
    EXPECT_TRUE(tree->isModeActive("Track"));
    EXPECT_TRUE(tree->isModeActive("Main"));
    EXPECT_FALSE(tree->isModeActive("Main/Track"));
    EXPECT_FALSE(tree->isModeActive("Login"));
}

// After prepareForDisplay, a switch posts HelpSelection, then hides the widgets of the old path,
// then shows those of the new path.
TEST_F(ModeTest, AfterPrepareForDisplayModeSwitchesHideAndShow)
{
    tree->prepareForDisplay();
    EXPECT_TRUE(tree->setActiveMode("Track"));
    EXPECT_EQ(drain(), (std::vector<std::string>{"HelpSelection 0,0 Track-> s=Track", "DoSetHidden 0,0 ->LoginW",
                                                 "DoSetVisible 0,0 ->MainW", "DoSetVisible 0,0 ->TrackW"}));
    EXPECT_TRUE(tree->setActiveMode("Login")); // hiding Main reaches its nested current mode
    EXPECT_EQ(drain(), (std::vector<std::string>{"HelpSelection 0,0 Login-> s=Login", "DoSetHidden 0,0 ->MainW",
                                                 "DoSetHidden 0,0 ->TrackW", "DoSetVisible 0,0 ->LoginW"}));
    EXPECT_TRUE(tree->setActiveMode("Main")); // shown deeply: the nested current mode too
    EXPECT_EQ(drain(), (std::vector<std::string>{"HelpSelection 0,0 Main-> s=Main", "DoSetHidden 0,0 ->LoginW",
                                                 "DoSetVisible 0,0 ->MainW", "DoSetVisible 0,0 ->TrackW"}));
}

// setMode returns true and posts no hide or show events. The path stays "Main/Garage/" and Main's
// nested region keeps its two modes.
TEST_F(ModeTest, SetModeRestoresTheInnermostModeWithoutEvents)
{
    tree->prepareForDisplay();
    root->setModeNamed("Main");
    EXPECT_TRUE(tree->setMode("Track"));
    EXPECT_EQ(root->getCurrentModePath(), "Main/Garage/");
    const std::vector<std::string> seen = drain();
    EXPECT_TRUE(ofType(seen, "DoSetHidden").empty());
    EXPECT_TRUE(ofType(seen, "DoSetVisible").empty());
    EXPECT_TRUE(tree->isDisplayReady());
    EXPECT_EQ(root->findMode("Main")->getSubRegion()->getModes().size(), 2u);
}

// setInactiveMode closes a level above the named mode. A mode directly below the root is refused.
TEST_F(ModeTest, SetInactiveModeClosesTheLevelOfThePath)
{
    LogCapture log;
    tree->setInactiveMode("Top");
    // Login is a mode of the root itself, so the call is logged and the path stays "Login/".
    tree->setInactiveMode("Login");
    EXPECT_TRUE(log.contains(
        "ComponentTree::setInactiveMode(Login): Mode must be at least two levels down in hierarchy.\n"));
    EXPECT_EQ(root->getCurrentModePath(), "Login/");
    root->setModeNamed("Main");
    tree->setInactiveMode("Track"); // the last level is not consulted: Garage closes
    // Closing leaves "Main/" as the path and hides only GarageW.
    EXPECT_EQ(root->getCurrentModePath(), "Main/");
    EXPECT_EQ(ofType(drain(), "DoSetHidden"), (std::vector<std::string>{"DoSetHidden 0,0 ->GarageW"}));
}

// containsLine matches a whole logged line. The refused call leaves "Top/" as the path.
TEST_F(TreeTest, SetInactiveModeOfAModeOfTheRootLogsItsLine)
{
    ASSERT_TRUE(tree->addRoot("A", true));
    tree->getCurrentRoot()->setModeNamed("Top");
    LogCapture log;
    tree->setInactiveMode("Top");
    EXPECT_TRUE(log.containsLine(
        "ComponentTree::setInactiveMode(Top): Mode must be at least two levels down in hierarchy."))
        << log.text();
    EXPECT_EQ(tree->getCurrentRoot()->getCurrentModePath(), "Top/");
}

// Roots are drawn oldest first, each in its own 2-D pass, and the focused component is drawn last
// in a pass of its own.
TEST_F(TreeTest, DrawPaintsRootsBackToFrontThenTheFocusedComponent)
{
    RecordingGL gl;
    ASSERT_TRUE(tree->addRoot("A", false));
    addWidget(tree->getCurrentRoot(), "M", "WA", 0, 0, 10, 10);
    ASSERT_TRUE(tree->addRoot("B", false));
    RCPtr<Widget> focused = addWidget(tree->getCurrentRoot(), "M", "Focus", 0, 0, 10, 10);
    addWidget(tree->getCurrentRoot(), "M", "WB", 0, 0, 10, 10);
    // New components have alpha 0 and are not drawn, so alpha is raised first.
    tree->setAlpha(1.0f);
    Mouse::getInstance()->disableRelativeMode();
    tree->draw();
    EXPECT_EQ(drawLog, (std::vector<std::string>{"WA", "Focus", "WB"}));
    // The "glOrtho(0, 8000, -6000" prefix begins each console 2-D pass, so two roots give two
    // passes.
    EXPECT_EQ(countLines(gl, "glOrtho(0, 8000, -6000"), 2); // two root passes
    EXPECT_EQ(countLines(gl, "glOrtho(0, 800, 600, 0, -50, 50)"), 0); // no cursor: only non-mouse roots
    EXPECT_FALSE(Mouse::getInstance()->isRelativeMode());
    gl.clear();

    focused->focusable = true;
    focused->takeFocus();
    drawLog.clear();
    tree->draw();
    // Once it holds focus, Focus is moved from its place between WA and WB to the end, and its own
    // pass makes the count 3.
    EXPECT_EQ(drawLog, (std::vector<std::string>{"WA", "WB", "Focus"}));
    EXPECT_FALSE(focused->isHidden());

    EXPECT_EQ(countLines(gl, "glOrtho(0, 8000, -6000"), 3); // and the focused component's pass

    // A mouse root (now the active region, so the focus in B is not searched) adds the
    // tutorial and the cursor (a 2-D pass of its own and a pixel-space ortho).
    tree->addRoot("C", true);
    tree->setAlpha(1.0f);
    gl.clear();
    tree->draw();
    // Three root passes plus the tutorial's own pass make 4. The single pixel-space ortho is the
    // cursor's.
    EXPECT_EQ(countLines(gl, "glOrtho(0, 8000, -6000"), 4);
    EXPECT_EQ(countLines(gl, "glOrtho(0, 800, 600, 0, -50, 50)"), 1);
    EXPECT_EQ(gl.count("glBegin"), 1); // the cursor's triangle (no cursor model here)

    // With no root active nothing is drawn and the mouse is switched to relative mode. The test
    // switches it back afterwards.
    tree->setRootActive("A", false);
    tree->setRootActive("B", false);
    tree->setRootActive("C", false);
    gl.clear();
    drawLog.clear();
    tree->draw();
    EXPECT_TRUE(drawLog.empty());
    EXPECT_EQ(gl.count("glOrtho"), 0);
    EXPECT_TRUE(Mouse::getInstance()->isRelativeMode());
    Mouse::getInstance()->disableRelativeMode();
}

// setAlpha reaches only the current mode of each active root. Other, in the mode that is not
// current, and Later, in the inactive root B, stay at 0.
TEST_F(TreeTest, AlphaReachesOnlyTheActiveRootsAndCurrentModes)
{
    ASSERT_TRUE(tree->addRoot("A", true));
    RCPtr<Widget> shown = addWidget(tree->getCurrentRoot(), "M", "Shown", 0, 0, 10, 10);
    RCPtr<Widget> other = addWidget(tree->getCurrentRoot(), "N", "Other", 0, 0, 10, 10);
    ASSERT_TRUE(tree->addRoot("B", true));
    RCPtr<Widget> later = addWidget(tree->getCurrentRoot(), "M", "Later", 0, 0, 10, 10);
    tree->setRootActive("B", false);
    tree->setAlpha(0.5f);
    EXPECT_EQ(shown->getAlpha(), 0.5f);
    EXPECT_EQ(other->getAlpha(), 0.0f);
    EXPECT_EQ(later->getAlpha(), 0.0f);
}

TEST_F(TreeTest, RegionsRouteToEveryModeButHitTestOnlyTheCurrentOne)
{
    ASSERT_TRUE(tree->addRoot("A", true));
    RCPtr<ScreenRegion> root = tree->getCurrentRoot();
    drain();
    RCPtr<Widget> first = addWidget(root, "Shown", "First", 0, 0, 1000, 1000);
    RCPtr<Widget> over = addWidget(root, "Shown", "Over", 500, 500, 1000, 1000);
    RCPtr<Widget> elsewhere = addWidget(root, "Other", "Elsewhere", 0, 0, 1000, 1000);
    elsewhere->consumesUntargeted = true;
    root->setModeNamed("Shown");
    // Overlapping widgets: the one added first wins; the other mode is not hit.
    EXPECT_EQ(tree->componentNamesAt(700, 700), "First");
    EXPECT_EQ(tree->componentNamesAt(1200, 1200), "Over");
    EXPECT_EQ(tree->componentNamesAt(5000, 5000), "");
    first->setHidden(true);
    EXPECT_EQ(tree->componentNamesAt(700, 700), "Over");
    // An untargeted event the current mode declines reaches the mode that is not current.
    event::EventQueue::post(event::Event(event::KeyPress));
    drain();
    EXPECT_EQ(over->handled, (std::vector<std::string>{"KeyPress 0,0 ->"}));
    EXPECT_EQ(elsewhere->handled, (std::vector<std::string>{"KeyPress 0,0 ->"}));
    // Hiding a mode reaches the current mode of its nested region; showing only its own.
    addWidget(root, "Shown/Inner", "InnerW", 0, 0, 10, 10);
    root->findMode("Shown")->getSubRegion()->setModeNamed("Inner");
    root->findMode("Shown")->hide();
    EXPECT_EQ(ofType(drain(), "DoSetHidden"),
              (std::vector<std::string>{"DoSetHidden 0,0 ->First", "DoSetHidden 0,0 ->Over",
                                        "DoSetHidden 0,0 ->InnerW"}));
    root->findMode("Shown")->show();
    EXPECT_EQ(ofType(drain(), "DoSetVisible"),
              (std::vector<std::string>{"DoSetVisible 0,0 ->First", "DoSetVisible 0,0 ->Over"}));
}
