#pragma once
// A console screen splits into regions, each showing one of its modes at a time; a mode
// holds the widgets of one page and may hold a nested region with modes of its own. A
// mode path names one mode per level, each followed by "/" ("Main/Garage/").
//
// Name lookups, focus searches and event routing look into every mode of a region; drawing,
// fading and hit tests use only the current mode. Every walk runs over a copy of the list
// (counted pointers), because an event handler may add modes or widgets while it runs.

#include <string>
#include <vector>

#include "consoleui/ConsoleComponent.h"

class RegionMode;

class ScreenRegion : public ConsoleComponent {
public:
    RCOBJECT_DELETE_SELF()

    ScreenRegion() = default;

    void drawSelf() override;
    // Only what it holds answers; never the region or mode itself.
    ConsoleComponent* findComponentWithName(const std::string& name) override { return componentWithName(name); }
    ConsoleComponent* componentWithName(const std::string& name) override;
    ConsoleComponent* focusedComponent() override;
    bool handleComponentEvent(const event::Event& event) override;
    void setAlpha(float alpha) override;
    std::string componentNameAt(float x, float y) override;

    // The first mode of that name becomes current, created empty (and appended) when new.
    RCPtr<RegionMode> setModeNamed(const std::string& name);
    RCPtr<RegionMode> findMode(const std::string& name) const;
    RCPtr<RegionMode> getCurrentMode() const;
    // An index outside -1 .. size - 1 is logged and changes nothing.
    void setCurrentMode(int index);
    void clearCurrentMode() { mCurrentMode = -1; }
    int getCurrentModeIndex() const { return mCurrentMode; }
    const std::vector<RCPtr<RegionMode>>& getModes() const { return mModeList; }

    // "" without a current mode; else its name, "/", and the nested region's path.
    std::string getCurrentModePath() const;
    // Whether a mode anywhere below bears exactly the name; the collector then ends with
    // the path to the first such mode in depth-first order.
    bool hasModePath(const std::string& name, std::string& collector) const;

    void hideCurrentMode();
    void showCurrentMode();
    void showCurrentModeDeep();

private:
    std::vector<RCPtr<RegionMode>> mModeList;
    int mCurrentMode = -1;
};

class RegionMode : public ConsoleComponent {
public:
    RCOBJECT_DELETE_SELF()

    RegionMode() = default;

    void drawSelf() override;
    // Only what it holds answers; never the region or mode itself.
    ConsoleComponent* findComponentWithName(const std::string& name) override { return componentWithName(name); }
    ConsoleComponent* componentWithName(const std::string& name) override;
    ConsoleComponent* focusedComponent() override;
    bool handleComponentEvent(const event::Event& event) override;
    void setAlpha(float alpha) override;
    std::string componentNameAt(float x, float y) override;

    void addComponent(const RCPtr<ConsoleComponent>& component) { mComponents.push_back(component); }
    const std::vector<RCPtr<ConsoleComponent>>& getComponents() const { return mComponents; }
    RCPtr<ScreenRegion> getSubRegion() const { return mSubRegion; }
    // The nested region, created empty and named "<mode>SubScreenRegion" on first use.
    RCPtr<ScreenRegion> getOrCreateSubRegion();

    bool findModePath(const std::string& name, std::string& collector) const;

    // Queues DoSetHidden for the widgets, then hides the nested region's current mode.
    void hide();
    // Queues DoSetVisible for this mode's own widgets.
    void show();
    void showDeep();

private:
    void sendToComponents(int32_t type);

    std::vector<RCPtr<ConsoleComponent>> mComponents;
    RCPtr<ScreenRegion> mSubRegion;
};
