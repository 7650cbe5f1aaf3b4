/*
 * Implements a tree of screen regions and modes: a ScreenRegion keeps a list of RegionModes and
 * the index of the current one, and each RegionMode keeps its widgets and an optional nested
 * ScreenRegion, so the pair repeats to any depth. Searches by name, for focus, for events and for
 * mode paths visit every mode in list order and stop at the first hit. Within a mode, widgets are
 * searched before the nested region. Drawing, alpha, hit tests, hide and show go only through the
 * current mode. The current index stays -1 until setModeNamed or setCurrentMode picks a mode.
 */
#include "consoleui/ScreenRegion.h"

#include "event/EventTypes.h"
#include "util/ErrorLog.h"

// ScreenRegion

void ScreenRegion::drawSelf()
{
    // Nothing is drawn while no mode is current.
    if (RCPtr<RegionMode> mode = getCurrentMode())
        mode->draw();
}

ConsoleComponent* ScreenRegion::componentWithName(const std::string& name)
{
    // Every mode is searched, not only the current one, so a widget in a hidden mode can still be
    // found; the first mode in list order wins.
    const std::vector<RCPtr<RegionMode>> modes = mModeList;
    for (const RCPtr<RegionMode>& mode : modes)
        if (ConsoleComponent* found = mode->findComponentWithName(name))
            return found;
    return nullptr;
}

ConsoleComponent* ScreenRegion::focusedComponent()
{
    // The first mode holding a focused widget answers, in list order, whether or not it is
    // current.
    const std::vector<RCPtr<RegionMode>> modes = mModeList;
    for (const RCPtr<RegionMode>& mode : modes)
        if (ConsoleComponent* found = mode->findFocusedComponent())
            return found;
    return nullptr;
}

bool ScreenRegion::handleComponentEvent(const event::Event& e)
{
    // Each mode, current or not, gets the event in list order until one reports it handled.
    const std::vector<RCPtr<RegionMode>> modes = mModeList;
    for (const RCPtr<RegionMode>& mode : modes)
        if (mode->handleEvent(e))
            return true;
    return false;
}

void ScreenRegion::setAlpha(float alpha)
{
    // The alpha is stored on the region first and then passed only to the current mode; other
    // modes are left as they are.
    ConsoleComponent::setAlpha(alpha);
    if (RCPtr<RegionMode> mode = getCurrentMode())
        mode->setAlpha(alpha);
}

std::string ScreenRegion::componentNameAt(float x, float y)
{
    RCPtr<RegionMode> mode = getCurrentMode();
    // With no current mode, the empty string reports no hit.
    return mode ? mode->componentNamesAt(x, y) : std::string();
}

RCPtr<RegionMode> ScreenRegion::setModeNamed(const std::string& name)
{
    // With duplicate names the first mode is picked, so later ones can never be selected by name
    // here.
    for (std::size_t i = 0; i < mModeList.size(); ++i) {
        if (mModeList[i]->getName() == name) {
            mCurrentMode = static_cast<int>(i);
            return mModeList[i];
        }
    }
    // For an unknown name, a new empty mode is appended and made current, so calling twice with
    // the same new name gives one mode, not two.
    RCPtr<RegionMode> mode(new RegionMode);
    mode->setName(name);
    mModeList.push_back(mode);
    // Example: with three modes, the new one is at index 4 - 1 = 3.
    mCurrentMode = static_cast<int>(mModeList.size()) - 1;
    return mode;
}

RCPtr<RegionMode> ScreenRegion::findMode(const std::string& name) const
{
    for (const RCPtr<RegionMode>& mode : mModeList)
        if (mode->getName() == name)
            return mode;
    // A null pointer means no mode has that name; the current mode is not changed.
    return RCPtr<RegionMode>();
}

RCPtr<RegionMode> ScreenRegion::getCurrentMode() const
{
    // Any index outside the list, including the -1 that means no mode, yields null.
    if (mCurrentMode < 0 || mCurrentMode >= static_cast<int>(mModeList.size()))
        return RCPtr<RegionMode>();
    return mModeList[static_cast<std::size_t>(mCurrentMode)];
}

void ScreenRegion::setCurrentMode(int index)
{
    // -1 is accepted and clears the current mode, the same as clearCurrentMode.
    if (index < -1 || index >= static_cast<int>(mModeList.size())) {
        ErrorLog::error("ScreenRegion::setCurrentMode(%d): newMode >= -1 && newMode < "
                        "static_cast<int>(modeList.size())\n",
                        index);
        return;
    }
    mCurrentMode = index;
}

std::string ScreenRegion::getCurrentModePath() const
{
    RCPtr<RegionMode> mode = getCurrentMode();
    if (!mode)
        return std::string();
    // Example: current mode Main, whose nested region's current mode is Garage with nothing below,
    // gives "Main/" + "Garage/" = "Main/Garage/".
    std::string path = mode->getName() + "/";
    // A nested region with no current mode adds nothing, so the path ends after this mode's slash.
    if (RCPtr<ScreenRegion> sub = mode->getSubRegion())
        path += sub->getCurrentModePath();
    return path;
}

bool ScreenRegion::hasModePath(const std::string& name, std::string& collector) const
{
    // Depth-first: each mode and its nested region are tried fully before the next mode, and a
    // miss leaves the collector as it was.
    const std::vector<RCPtr<RegionMode>> modes = mModeList;
    for (const RCPtr<RegionMode>& mode : modes)
        if (mode->findModePath(name, collector))
            return true;
    return false;
}

void ScreenRegion::hideCurrentMode()
{
    // Hide also reaches the nested region's current mode, through RegionMode::hide.
    if (RCPtr<RegionMode> mode = getCurrentMode())
        mode->hide();
}

void ScreenRegion::showCurrentMode()
{
    if (RCPtr<RegionMode> mode = getCurrentMode())
        mode->show();
}

void ScreenRegion::showCurrentModeDeep()
{
    // Unlike showCurrentMode, this also shows the current mode of each nested region, all the way
    // down.
    if (RCPtr<RegionMode> mode = getCurrentMode())
        mode->showDeep();
}

// RegionMode

void RegionMode::drawSelf()
{
    // The nested region is drawn after every widget of this mode.
    const std::vector<RCPtr<ConsoleComponent>> components = mComponents;
    for (const RCPtr<ConsoleComponent>& component : components)
        component->draw();
    if (RCPtr<ScreenRegion> sub = mSubRegion)
        sub->draw();
}

ConsoleComponent* RegionMode::componentWithName(const std::string& name)
{
    // Widgets are searched before the nested region, so a widget here hides a widget of the same
    // name deeper down.
    const std::vector<RCPtr<ConsoleComponent>> components = mComponents;
    for (const RCPtr<ConsoleComponent>& component : components)
        if (ConsoleComponent* found = component->findComponentWithName(name))
            return found;
    RCPtr<ScreenRegion> sub = mSubRegion;
    return sub ? sub->findComponentWithName(name) : nullptr;
}

ConsoleComponent* RegionMode::focusedComponent()
{
    const std::vector<RCPtr<ConsoleComponent>> components = mComponents;
    for (const RCPtr<ConsoleComponent>& component : components)
        if (ConsoleComponent* found = component->findFocusedComponent())
            return found;
    RCPtr<ScreenRegion> sub = mSubRegion;
    return sub ? sub->findFocusedComponent() : nullptr;
}

bool RegionMode::handleComponentEvent(const event::Event& e)
{
    // The nested region gets the event only if no widget of this mode handled it.
    const std::vector<RCPtr<ConsoleComponent>> components = mComponents;
    for (const RCPtr<ConsoleComponent>& component : components)
        if (component->handleEvent(e))
            return true;
    RCPtr<ScreenRegion> sub = mSubRegion;
    return sub && sub->handleEvent(e);
}

void RegionMode::setAlpha(float alpha)
{
    ConsoleComponent::setAlpha(alpha);
    const std::vector<RCPtr<ConsoleComponent>> components = mComponents;
    for (const RCPtr<ConsoleComponent>& component : components)
        component->setAlpha(alpha);
    if (RCPtr<ScreenRegion> sub = mSubRegion)
        sub->setAlpha(alpha);
}

std::string RegionMode::componentNameAt(float x, float y)
{
    const std::vector<RCPtr<ConsoleComponent>> components = mComponents;
    for (const RCPtr<ConsoleComponent>& component : components) {
        // An empty string from a widget counts as a miss, and the search goes on to the next
        // widget.
        std::string name = component->componentNamesAt(x, y);
        if (!name.empty())
            return name;
    }
    RCPtr<ScreenRegion> sub = mSubRegion;
    return sub ? sub->componentNamesAt(x, y) : std::string();
}

RCPtr<ScreenRegion> RegionMode::getOrCreateSubRegion()
{
    // The region is created once; later calls return the same one.
    if (!mSubRegion) {
        mSubRegion = RCPtr<ScreenRegion>(new ScreenRegion);
        // Example: a mode named Main gets "MainSubScreenRegion".
        mSubRegion->setName(getName() + "SubScreenRegion");
    }
    return mSubRegion;
}

bool RegionMode::findModePath(const std::string& name, std::string& collector) const
{
    // The collector's length is saved so that a miss can remove exactly what this mode and its
    // subtree appended.
    const std::size_t saved = collector.size();
    // The segment is appended before the test, so on a hit the collector ends with this mode; for
    // example, Main and then Garage gives "Main/Garage/".
    collector += getName() + "/";
    if (getName() == name)
        return true;
    if (RCPtr<ScreenRegion> sub = mSubRegion)
        if (sub->hasModePath(name, collector))
            return true;
    // Backtrack: this removes this mode's segment and anything the nested search left behind.
    collector.resize(saved);
    return false;
}

void RegionMode::sendToComponents(int32_t type)
{
    const std::vector<RCPtr<ConsoleComponent>> components = mComponents;
    // Each widget gets its own event, addressed to it by name with an empty sender; the change is
    // only sent from here, not applied.
    for (const RCPtr<ConsoleComponent>& component : components)
        sendEvent(event::Event(type, std::string(), component->getName()), false);
}

void RegionMode::hide()
{
    sendToComponents(event::DoSetHidden);
    // Hiding goes down through the nested region's current mode, while show stops at this mode.
    if (RCPtr<ScreenRegion> sub = mSubRegion)
        sub->hideCurrentMode();
}

void RegionMode::show() { sendToComponents(event::DoSetVisible); }

void RegionMode::showDeep()
{
    show();
    if (RCPtr<ScreenRegion> sub = mSubRegion)
        sub->showCurrentModeDeep();
}
