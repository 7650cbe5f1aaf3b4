#pragma once
// The game screens' widgets that layouts create (vehicle slots, holo boxes, the wiring
// panel, previews, picture-in-picture views, the loading indicator) until the screens
// exist: a named box that draws nothing and takes no event, keeping its kind and the
// values it was made with, so a layout builds and places them all.

#include <string>
#include <vector>

#include "consoleui/ConsoleComponent.h"

class ScreenWidgetStandIn : public ConsoleComponent {
public:
    ScreenWidgetStandIn(std::string kind, std::vector<std::string> arguments)
        : mKind(std::move(kind)), mArguments(std::move(arguments))
    {
    }
    RCOBJECT_DELETE_SELF()

    void drawSelf() override {}
    bool handleComponentEvent(const event::Event&) override { return false; }
    // The holo boxes' fill with their bricks.
    void populate(const std::string& what) { mPopulated.push_back(what); }

    const std::string& getKind() const { return mKind; }
    const std::vector<std::string>& getArguments() const { return mArguments; }
    const std::vector<std::string>& getPopulateCalls() const { return mPopulated; }

private:
    std::string mKind;
    std::vector<std::string> mArguments;
    std::vector<std::string> mPopulated;
};
