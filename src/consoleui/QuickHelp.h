#pragma once
// The help box shown beside the mouse pointer after it has rested over a component for a
// moment, removed as soon as the mouse or the console is used again. The component is told
// when its help starts and stops. With "showComponentInfo" on, the box shows the
// component's name, position and size instead of its help text.

#include <string>

#include "event/Event.h"

class ConsoleComponent;

class QuickHelp {
public:
    virtual ~QuickHelp() = default;

    // Every event the tree routes, after input translation.
    virtual void update(const event::Event& event);
    // Once per console frame while a mouse root is active; makes its own 2-D pass.
    void draw();

    void setEnabled(bool enabled) { mEnabled = enabled; }
    void setAlpha(float alpha) { mAlpha = alpha; }
    bool isShowing() const { return mShowing; }
    const std::string& getHoverName() const { return mHoverName; }

private:
    void drawHelpBox(ConsoleComponent& component);
    // A help start or stop notice carrying the hover name.
    event::Event helpNotice(int32_t type) const;

    float mDelay = 0.65f;
    float mLastActivity = -1.0f; // game seconds; -1: never
    std::string mHoverName;
    ConsoleComponent* mHelpComponent = nullptr; // found at the last draw; not owned
    float mX = 0.0f;
    float mY = 0.0f;
    bool mEnabled = true;
    bool mShowing = false;
    float mAlpha = 0.0f;
};
