#pragma once
// The process-wide owner of the menu console's user interface: every root the layout
// scripts create (a named screen region each), the stack of active roots, event routing to
// the most recently activated one, mode switches by name and the console frame's drawing.
//
// It stands at the back of the handler chain (priority class 2) and owns the input
// translator and the quick help. Handlers it calls may add roots, modes and widgets while
// it works, so routing, lookups and drawing walk copies of its lists.
//
// Operations that need a root (or an active root) log an error line and answer false, null
// or "" when there is none: a layout script's fault fails only that operation.

#include <deque>
#include <string>
#include <typeinfo>
#include <vector>

#include "consoleui/ConsoleComponent.h"
#include "consoleui/InputEventTranslator.h"
#include "consoleui/QuickHelp.h"
#include "consoleui/ScreenRegion.h"
#include "event/EventHandler.h"
#include "util/Color.h"
#include "util/ErrorLog.h"

// A root of the tree: a named screen region; a mouse root shows the pointer and its help.
class NamedRegion : public RCObject {
public:
    RCOBJECT_DELETE_SELF()

    NamedRegion(const std::string& name, bool mouseRoot)
        : mName(name), mRegion(new ScreenRegion), mMouseRoot(mouseRoot)
    {
    }

    const std::string& getName() const { return mName; }
    const RCPtr<ScreenRegion>& getRegion() const { return mRegion; }
    bool isMouseRoot() const { return mMouseRoot; }
    // Root names compare without regard to letter case.
    bool isNamed(const std::string& name) const;

private:
    std::string mName;
    RCPtr<ScreenRegion> mRegion;
    bool mMouseRoot;
};

class ComponentTree : public event::EventHandler {
public:
    // Created on first use and registered at priority class 2 (with the drag helper at 1).
    static ComponentTree& getInstance();
    // Forgets the tree, so that the next getInstance makes and registers a fresh one
    // (tests that clear the queue's handler chain).
    static void reset();

    ~ComponentTree() override = default;

    bool handleEvent(const event::Event& event) override;
    virtual ConsoleComponent* componentWithName(const std::string& name);
    virtual ConsoleComponent* findComponent(const std::string& name);
    virtual ConsoleComponent* findFocusedComponent();
    virtual ConsoleComponent* focusedComponent();

    // Roots.
    bool hasRoot(const std::string& name) const;
    bool addRoot(const std::string& name, bool mouseRoot);
    RCPtr<ScreenRegion> getCurrentRoot();
    bool setRootActive(const std::string& name, bool active);
    bool isRootActive(const std::string& name, bool& active) const;
    // The active region: the root that receives input; null (logged) when none is active.
    RCPtr<ScreenRegion> activeRegion();
    std::string componentNamesAt(float x, float y);

    // The component of the name when it is of class T, else null.
    template <class T>
    bool componentPtrWithName(const std::string& name, T*& out)
    {
        out = dynamic_cast<T*>(componentWithName(name));
        return out != nullptr;
    }
    // The same for a component the game cannot do without; its absence is a fault of the
    // layout, so it is logged (the program goes on) and the answer is false.
    template <class T>
    bool crucialComponentPtrWithName(const std::string& name, T*& out)
    {
        if (componentPtrWithName(name, out))
            return true;
        ErrorLog::error("ComponentTree::crucialComponentPtrWithName(): Couldn't find component of correct type with "
                        "name: [%s].\n",
                        name.c_str());
        return false;
    }

    // Modes.
    bool setActiveMode(const std::string& name);
    bool setMode(const std::string& name);
    void setInactiveMode(const std::string& name);
    bool isModeActive(const std::string& name);
    void prepareForDisplay() { mDisplayReady = true; }
    bool isDisplayReady() const { return mDisplayReady; }

    // Drawing and fading.
    void draw();
    void setAlpha(float alpha);
    // A box of text lines ("|" separates them) placed near (x, y), joined by a line to
    // (pointX, pointY) when pointX >= 0; in the current 2-D pass, the text queued.
    static void drawCallout(const std::string& text, float x, float y, float pointX, float pointY, Color textColor,
                            Color fillColor, float alpha);
    // Where a callout box of that size goes for the anchor (x, y).
    static void placeCallout(float x, float y, float width, float height, float& left, float& top);

    const std::vector<RCPtr<NamedRegion>>& getRoots() const { return mRootList; }
    const std::deque<RCPtr<NamedRegion>>& getActiveRegions() const { return mActiveRegions; }
    InputEventTranslator& getTranslator() { return mTranslator; }
    QuickHelp& getQuickHelp() { return mQuickHelp; }

private:
    ComponentTree() = default;

    RCPtr<NamedRegion> findRoot(const std::string& name) const;
    // False, with an error line naming the operation, when no root exists.
    bool requireRoot(const char* operation) const;
    bool anyMouseRootActive() const;

    bool mDisplayReady = false;
    bool mDrawing = false;
    std::vector<RCPtr<NamedRegion>> mRootList; // newest first
    RCPtr<NamedRegion> mCurrentRoot;           // the newest root; null before the first
    std::deque<RCPtr<NamedRegion>> mActiveRegions; // most recently activated first
    InputEventTranslator mTranslator;
    QuickHelp mQuickHelp;
};
