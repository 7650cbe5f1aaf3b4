#pragma once
// The base of the workshop screens' managers (component, vehicle and wiring screens): it
// binds a holo box to the row menu beside it, named after the box + "PickRow", so that
// picking a category scrolls the box and the menu follows the box's selection.

#include <string>

#include "event/EventHandler.h"

class DropdownList;
class HoloBox;

class HoloScreenManager : public event::EventHandler {
public:
    explicit HoloScreenManager(const std::string& holoBoxName);
    ~HoloScreenManager() override;

    // Never consumes an event: subclasses call it and go on.
    bool handleEvent(const event::Event& event) override;
    // Looks the box and its menu up on the first call only (a missing one is logged once);
    // true when that first call found both, false on every later call.
    virtual bool findLayoutComponents();

    HoloBox* getHoloBox() const { return mBox; }
    DropdownList* getRowMenu() const { return mRowMenu; }
    const std::string& getHoloBoxName() const { return mHoloBoxName; }
    const std::string& getRowMenuName() const { return mRowMenuName; }

protected:
    std::string mHoloBoxName;
    std::string mRowMenuName;
    bool mFound = false;
    HoloBox* mBox = nullptr;         // the component tree's
    DropdownList* mRowMenu = nullptr; // the component tree's
};
