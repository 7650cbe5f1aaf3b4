#pragma once
// A miniature of the wiring panel: the panel itself drawn in the view's rectangle, zoomed
// to fit. The panel's own position, size, fade, zoom and pan are lent for the drawing and
// put back, so it draws as before in its own screen.

#include <string>

#include "consoleox/WiringPanel.h"
#include "consoleui/ConsoleComponent.h"

class ComponentPIP : public ConsoleComponent {
public:
    // Looks the panel up at once; without it the view draws nothing (logged).
    explicit ComponentPIP(const std::string& panelName);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event&) override { return false; }

    const std::string& getPanelName() const { return mPanelName; }

private:
    std::string mPanelName;
    RCPtr<WiringPanel> mPanel;
};
