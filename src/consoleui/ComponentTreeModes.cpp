// Mode switches of the component tree: the named mode is found at any depth below the
// active region and the path of modes that leads to it becomes current, with hide and show
// events once the layout is ready for display.

#include <vector>

#include "consoleui/ComponentTree.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/StringUtil.h"

namespace {

// The levels of a mode path ("Main/Track/"), empty ones dropped.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> tokens;
    tokenize(path, "/", tokens);
    return tokens;
}

} // namespace

bool ComponentTree::setActiveMode(const std::string& name)
{
    if (!requireRoot("setActiveMode"))
        return false;
    const RCPtr<ScreenRegion> top = activeRegion();
    if (!top)
        return false;
    std::string found;
    if (!top->hasModePath(name, found))
        return false;
    if (!name.empty())
        event::EventQueue::post(event::Event(event::HelpSelection, name, {}, 0, 0, 0, 0, 0.0f, name));

    const bool display = mDisplayReady;
    const std::vector<std::string> oldPath = splitPath(top->getCurrentModePath());
    const std::vector<std::string> newPath = splitPath(found);
    RCPtr<ScreenRegion> region = top;
    bool differ = false;
    for (std::size_t i = 0; i < newPath.size() && region; ++i) {
        const std::string& token = newPath[i];
        const std::string old = i < oldPath.size() ? oldPath[i] : std::string();
        RCPtr<RegionMode> mode;
        if (!differ && token == old) {
            mode = region->findMode(token);
        } else {
            if (!differ) {
                differ = true;
                if (display && !old.empty())
                    if (RCPtr<RegionMode> oldMode = region->findMode(old))
                        oldMode->hide();
            }
            mode = region->setModeNamed(token);
            if (display)
                region->showCurrentMode();
        }
        region = mode ? mode->getSubRegion() : RCPtr<ScreenRegion>();
    }
    if (region && differ && display)
        region->showCurrentModeDeep();
    return true;
}

bool ComponentTree::setMode(const std::string& name)
{
    if (!requireRoot("setMode"))
        return false;
    const RCPtr<ScreenRegion> top = activeRegion();
    if (!top)
        return false;
    const std::vector<std::string> current = splitPath(top->getCurrentModePath());
    if (current.empty()) {
        ErrorLog::error("ComponentTree::setMode(%s): the active root has no current mode (tokenIndex >= 0)\n",
                        name.c_str());
        return false;
    }
    const std::string innermost = current.back();
    const bool display = mDisplayReady;
    mDisplayReady = false;
    bool result = setActiveMode(name);
    if (result)
        result = setActiveMode(innermost);
    mDisplayReady = display;
    return result;
}

void ComponentTree::setInactiveMode(const std::string& name)
{
    if (!requireRoot("setInactiveMode"))
        return;
    RCPtr<ScreenRegion> region = activeRegion();
    if (!region)
        return;
    std::string found;
    if (!region->hasModePath(name, found))
        return;
    const std::vector<std::string> path = splitPath(found);
    if (path.size() < 2) {
        ErrorLog::error("ComponentTree::setInactiveMode(%s): Mode must be at least two levels down in hierarchy.\n",
                        name.c_str());
        return;
    }
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        RCPtr<RegionMode> mode = region->findMode(path[i]);
        region = mode ? mode->getSubRegion() : RCPtr<ScreenRegion>();
        if (!region)
            return;
    }
    // The last level is not consulted: whatever mode is current there is closed.
    region->hideCurrentMode();
    region->clearCurrentMode();
}

bool ComponentTree::isModeActive(const std::string& name)
{
    if (!requireRoot("isModeActive"))
        return false;
    const RCPtr<ScreenRegion> top = activeRegion();
    if (!top)
        return false;
    for (const std::string& token : splitPath(top->getCurrentModePath()))
        if (token == name)
            return true;
    return false;
}
