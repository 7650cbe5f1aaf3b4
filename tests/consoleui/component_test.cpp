// Console components and composites: bindings, focus, hit tests, naming and routing.

#include <functional>

#include "FrameAt.h"
#include "ConsoleTestSupport.h"
#include "LogCapture.h"
#include "consoleui/CompositeComponent.h"
#include "consoleui/EventBindings.h"

using consoletest::ConsoleTest;

namespace {

// Leaf component for the tests: its handler records every event it receives and returns `answer`,
// `focusable` drives acceptsFocus, and `draws` counts the calls to drawSelf.
class Probe : public ConsoleComponent {
public:
    RCOBJECT_DELETE_SELF()
    void drawSelf() override { ++draws; }
    // The callback runs before the event is pushed onto `handled`, so a callback that changes the
    // parent composite does so while this event is still being routed.
    bool handleComponentEvent(const event::Event& e) override
    {
        if (onEvent)
            onEvent();
        handled.push_back(e);
        return answer;
    }
    bool acceptsFocus() override { return focusable; }

    std::vector<event::Event> handled;
    // Runs inside the handler, as a script binding may (before the event is recorded).
    std::function<void()> onEvent;
    // Returned by the handler. True tells a composite's untargeted walk that the event was used,
    // which stops the walk at this child.
    bool answer = false;
    bool focusable = false;
    int draws = 0;
};

// Embedded entry whose layout only counts its calls, so the child keeps exactly the position and
// size it was given before it was added.
class Fixed : public EmbeddedComponent {
public:
    RCOBJECT_DELETE_SELF()
    using EmbeddedComponent::EmbeddedComponent;
    void layout(CompositeComponent&) override { ++layouts; }
    // Incremented on every layout call. The routing test reads it to see when the composite lays
    // out its entries again.
    int layouts = 0;
};

class Panel : public CompositeComponent {
public:
    RCOBJECT_DELETE_SELF()
    Probe* add(const std::string& shortName, float x, float z, float w, float h)
    {
        // Position and size are set before the child is wrapped and added, so the entry holds the
        // final geometry. The frame puts the child at (x, 0, z) with its axes along x and z.
        Probe* child = new Probe;
        child->setPosition(CoordFrame(x, 0.0f, z, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        child->setSize(w, h);
        // The short name becomes the suffix of the child's full name, for example "ok" under
        // "Menu" gives "Menu.ok".
        addComponent(shortName, RCPtr<EmbeddedComponent>(new Fixed(child)));
        return child;
    }
};

// Event that a binding posts when it fires. Tests recognise it by the "bind" source and by the
// text in `s`.
event::Event marker(const std::string& text) { return event::Event(event::Nop + 1, "bind", "", 0, 0, 0, 0, 0, text); }

using consoletest::at;

} // namespace

// Pre and post bindings on DoSetEnabledState. The tests expect only "pre" when the component is
// disabled and only "post" when it is enabled again.
TEST_F(ConsoleTest, EnabledStateBindingsFireAroundTheChange)
{
    RCPtr<Probe> c(new Probe);
    c->setName("Button");
    c->getEventBindings().addPre(event::DoSetEnabledState, marker("pre"));
    c->getEventBindings().addPost(event::DoSetEnabledState, marker("post"));

    // The target "button" matches the name "Button" regardless of case. The last value 0 disables
    // the component.
    EXPECT_TRUE(c->handleEvent(event::Event(event::DoSetEnabledState, "", "button", 0, 0, 0, 0)));
    EXPECT_FALSE(c->isEnabled());
    std::vector<event::Event> seen = drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].s, "pre");

    // The value 1 enables the component again. Upper-case "BUTTON" matches the name as well.
    EXPECT_TRUE(c->handleEvent(event::Event(event::DoSetEnabledState, "", "BUTTON", 0, 0, 0, 1)));
    EXPECT_TRUE(c->isEnabled());
    seen = drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].s, "post");

    // Untargeted: refused, no bindings, the class's handler not called.
    EXPECT_FALSE(c->handleEvent(event::Event(event::DoSetEnabledState, "", "", 0, 0, 0, 0)));
    EXPECT_TRUE(drain().empty());
    // `handled` is empty because the handled events above went to the base class and never reached
    // Probe's handler.
    EXPECT_TRUE(c->handled.empty());
}

// A left click on a component that refuses focus posts a focus handoff to its parent. Watch
// bindings fire only when the event type name matches exactly, including case.
TEST_F(ConsoleTest, AClickOnANonFocusableComponentAnnouncesFocusToItsParent)
{
    RCPtr<Probe> c(new Probe);
    c->setName("Menu.ok");
    c->setParentName("Menu");
    c->getEventBindings().addWatch("gotfocus", marker("wrong case"));
    c->getEventBindings().addWatch("LostFocus", marker("watched"));
    // The queue gets GotFocus and then LostFocus, both sent from Menu.ok to Menu, and then the
    // marker of the "LostFocus" watch. The "gotfocus" watch stays silent, and the click still
    // reaches Probe's handler once.
    c->handleEvent(event::Event(event::MouseDownLeft, "", "Menu.ok", 5, 5));
    EXPECT_EQ(drainedTypes(), (std::vector<std::string>{"GotFocus Menu.ok->Menu", "LostFocus Menu.ok->Menu",
                                                        "MouseMove bind->"}));
    EXPECT_FALSE(c->hasFocus());
    ASSERT_EQ(c->handled.size(), 1u);

    // A focusable one keeps the focus; a GotFocus from elsewhere takes it away, one from itself not.
    c->focusable = true;
    c->handleEvent(event::Event(event::MouseDownLeft, "", "Menu.ok"));
    EXPECT_TRUE(c->hasFocus());
    // A GotFocus whose source names this component, here "menu.OK" in any case, leaves its focus
    // alone. One from "Other" clears it.
    c->handleEvent(event::Event(event::GotFocus, "menu.OK", ""));
    EXPECT_TRUE(c->hasFocus());
    c->handleEvent(event::Event(event::GotFocus, "Other", ""));
    EXPECT_FALSE(c->hasFocus());
}

// An untargeted event that a component eats is logged as a warning. The hit tests include the far
// edges of the rectangle.
TEST_F(ConsoleTest, UntargetedEatenEventsWarnAndHitTestsIncludeEdges)
{
    RCPtr<Probe> c(new Probe);
    c->setName("Box");
    c->answer = true;
    ErrorLog::setFilter("ew");
    LogCapture log;
    // `answer` is true, so the untargeted MouseMove is consumed and the warning names both the
    // event type and the component.
    EXPECT_TRUE(c->handleEvent(event::Event(event::MouseMove)));
    EXPECT_TRUE(log.contains("Untargetted event MouseMove was eaten by component named Box"));

    // A position of (100, 200) with size 50 x 40 covers x 100..150 and y 200..240. Both corners
    // hit, and 150.5 is just outside the rectangle.
    c->setPosition(at(100, 200));
    c->setSize(50, 40);
    EXPECT_EQ(c->componentNamesAt(150, 240), "Box");
    EXPECT_EQ(c->componentNamesAt(100, 200), "Box");
    EXPECT_EQ(c->componentNamesAt(150.5f, 240), "");
    // Hidden components are never reported by the hit test.
    c->setHidden(true);
    EXPECT_EQ(c->componentNamesAt(120, 220), "");

    // A new component has alpha 0 and is not drawn.
    c->setHidden(false);
    c->draw();
    EXPECT_EQ(c->draws, 0);
    // Once alpha is above zero, draw reaches drawSelf exactly once.
    c->setAlpha(0.5f);
    c->draw();
    EXPECT_EQ(c->draws, 1);

    LogCapture empty;
    // An empty name is rejected. The lookup returns null and logs an assertion on the name's
    // length.
    EXPECT_EQ(c->componentWithName(""), nullptr);
    EXPECT_TRUE(empty.contains("newName.length()"));
}

// Children are named "parent.short". Renaming the parent renames them, and lookups ignore case.
TEST_F(ConsoleTest, CompositesNameFindAndHitTheirChildren)
{
    RCPtr<Panel> menu(new Panel);
    menu->setName("Menu");
    Probe* ok = menu->add("ok", 0, 0, 100, 100);
    Probe* cancel = menu->add("cancel", 50, 50, 100, 100);
    EXPECT_EQ(ok->getName(), "Menu.ok");
    EXPECT_EQ(cancel->getParentName(), "Menu");
    // Asking the composite for one of its children's full names returns the composite itself. A
    // name it does not contain gives null.
    EXPECT_EQ(menu->findComponentWithName("menu.OK"), menu.get());
    EXPECT_EQ(menu->findComponentWithName("Menu.none"), nullptr);

    menu->setName("Main");
    EXPECT_EQ(ok->getName(), "Main.ok");
    EXPECT_EQ(cancel->getName(), "Main.cancel");
    EXPECT_EQ(ok->getParentName(), "Main");
    // entryWithName takes the short name, in any case. entryForComponent returns the entry that
    // wraps the given child.
    EXPECT_NE(menu->entryWithName("OK"), nullptr);
    EXPECT_EQ(menu->entryForComponent(cancel), menu->entryWithName("cancel"));

    // Overlap: the first added is hit; drawing draws the last added over it.
    menu->setPosition(at(1000, 500));
    // Relative to the panel at (1000, 500), ok covers 1000..1100 and cancel covers 1050..1150. The
    // point (1075, 575) lies in both and ok wins, while (1120, 620) lies only in cancel.
    EXPECT_EQ(menu->componentNamesAt(1075, 575), "Main.ok");
    EXPECT_EQ(menu->componentNamesAt(1120, 620), "Main.cancel");
    // Alpha set on the composite is passed on to its children.
    menu->setAlpha(1.0f);
    EXPECT_EQ(ok->getAlpha(), 1.0f);

    // A layout can break the naming rule; the child still gets a name after the new one.
    ok->setName("");
    LogCapture log;
    menu->setName("Top");
    EXPECT_TRUE(log.contains("oldname.at(oldlen) == '.'"));
    EXPECT_EQ(ok->getName(), "Top.");
    EXPECT_EQ(cancel->getName(), "Top.cancel");

    // removeComponent takes the short name. One entry is left after the removal.
    menu->removeComponent("cancel");
    EXPECT_EQ(menu->getEntryCount(), 1u);
    EXPECT_EQ(menu->entryWithName("cancel"), nullptr);
}

TEST_F(ConsoleTest, CompositesRouteEventsRelativeToThemselves)
{
    // The display is 800 x 600 pixels against the 8000 x 6000 console space, so one console unit
    // is a tenth of a pixel on both axes.
    display.setSize(800, 600);
    RCPtr<Panel> menu(new Panel);
    menu->setName("Menu");
    Probe* ok = menu->add("ok", 0, 0, 100, 100);
    Probe* cancel = menu->add("cancel", 0, 0, 100, 100);
    menu->setPosition(at(1000, 500));
    auto* fixed = static_cast<Fixed*>(menu->entryWithName("ok"));
    // Only the wrapper's layout counter is checked. The setSize call below raises it from 1 to 2,
    // so a resize lays out the entries again.
    EXPECT_EQ(fixed->layouts, 1);
    menu->setSize(10, 10);
    EXPECT_EQ(fixed->layouts, 2);

    // Targeted: only the named child, true even when it ignores the event.
    EXPECT_TRUE(menu->handleEvent(event::Event(event::MouseMove, "", "menu.CANCEL", 300, 200)));
    EXPECT_TRUE(ok->handled.empty());
    ASSERT_EQ(cancel->handled.size(), 1u);
    // Console (1000, 500) in 800 x 600 is pixel (100, 50).
    EXPECT_EQ(cancel->handled[0].x, 200);
    EXPECT_EQ(cancel->handled[0].y, 150);

    // Untargeted: offered in order until one uses it.
    cancel->answer = true;
    // ok declines and cancel accepts, so each is offered the event once and the result is true.
    EXPECT_TRUE(menu->handleComponentEvent(event::Event(event::MouseMove, "", "", 1, 1)));
    EXPECT_EQ(ok->handled.size(), 1u);
    EXPECT_EQ(cancel->handled.size(), 2u);

    // Addressed to the composite itself: no child sees it.
    EXPECT_FALSE(menu->handleComponentEvent(event::Event(event::MouseMove, "", "Menu")));
    EXPECT_EQ(cancel->handled.size(), 2u);
}

// A child's handler can remove entries or add them while the composite walks its entries.
TEST_F(ConsoleTest, ACompositeSurvivesChildrenThatChangeItsEntriesWhileTheyRun)
{
    RCPtr<Panel> menu(new Panel);
    menu->setName("Menu");
    Probe* first = menu->add("first", 0, 0, 100, 100);
    Probe* second = menu->add("second", 0, 0, 100, 100);
    // The first child's handler drops itself and adds enough entries to move the list.
    first->onEvent = [&menu] {
        menu->removeComponent("first");
        for (int n = 0; n < 32; ++n)
            menu->add("more" + std::to_string(n), 0, 0, 1, 1);
    };
    // No child accepts, so the result is false. Yet second is still reached after first's handler
    // removed first and added 32 new entries.
    EXPECT_FALSE(menu->handleComponentEvent(event::Event(event::MouseMove, "", "", 1, 1)));
    EXPECT_EQ(second->handled.size(), 1u) << "the walk goes on over the entries it started with";
    // 33 entries remain: second plus the 32 added by the handler.
    EXPECT_EQ(menu->getEntryCount(), 33u);
    EXPECT_EQ(menu->entryWithName("first"), nullptr);
}

// Pre bindings post their events in the order they were added and keep duplicates. The clipboard
// is one shared instance.
TEST(EventBindings, PostInOrderAndTheClipboardIsShared)
{
    event::EventQueue::clear();
    consoletest::Recorder recorder;
    event::EventQueue::registerHandler(&recorder, 2);
    EventBindings b;
    // With nothing bound, firePre returns false and posts nothing.
    EXPECT_FALSE(b.firePre(event::MouseMove));
    b.addPre(event::MouseMove, marker("one"));
    b.addPre(event::MouseMove, marker("two"));
    // The same binding added twice is kept twice, so three events are queued.
    b.addPre(event::MouseMove, marker("two"));
    EXPECT_TRUE(b.firePre(event::MouseMove));
    // fireWatch returns false for a name that has no watch.
    EXPECT_FALSE(b.fireWatch("MouseMove"));
    // Delivers the queued events to the registered recorder in posting order: "one", "two", "two".
    event::EventQueue::processDueEvents();
    ASSERT_EQ(recorder.seen.size(), 3u);
    EXPECT_EQ(recorder.seen[0].s, "one");
    EXPECT_EQ(recorder.seen[2].s, "two");
    event::EventQueue::clear();

    // The text set through one getInstance call is read back through another.
    EditClipboard::getInstance().setText("copied");
    EXPECT_EQ(EditClipboard::getInstance().getText(), "copied");
}
