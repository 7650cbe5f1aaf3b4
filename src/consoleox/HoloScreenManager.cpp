/*
 * Keeps a holo box and its row menu in step through events: a category picked in the menu posts a
 * scroll to that row's first cell, new box content rebuilds the menu's items from the box's rows,
 * and a selection in the box moves the menu's selection. Both components are looked up on the
 * first event.
 */
#include "consoleox/HoloScreenManager.h"

#include "consoleox/HoloBox.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/DropdownList.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/XMsg.h"

HoloScreenManager::HoloScreenManager(const std::string& holoBoxName)
    : mHoloBoxName(holoBoxName), mRowMenuName(holoBoxName + "PickRow")
{
}

HoloScreenManager::~HoloScreenManager() = default;

bool HoloScreenManager::findLayoutComponents()
{
    // Later calls return false at once even when the first lookup failed, so a missing component
    // is never searched for again.
    if (mFound)
        return false;
    mFound = true;
    ComponentTree& tree = ComponentTree::getInstance();
    if (!tree.crucialComponentPtrWithName(mHoloBoxName, mBox))
        return false;
    return tree.crucialComponentPtrWithName(mRowMenuName, mRowMenu);
}

bool HoloScreenManager::handleEvent(const event::Event& e)
{
    findLayoutComponents();
    if (e.type == event::MajorChange && e.sender == mRowMenuName) {
        // The chosen category: its first brick.
        event::EventQueue::post(event::Event(event::DoHoloScroll, {}, mHoloBoxName, 0, e.i, 0, 0));
    } else if (e.type == event::ContentChange && e.sender == mHoloBoxName && mBox != nullptr && mRowMenu != nullptr) {
        mRowMenu->clear();
        for (auto row = mBox->rowsBegin(); row != mBox->rowsEnd(); ++row)
            mRowMenu->addItem(XMsg((*row).c_str()).str());
        mRowMenu->select(mBox->getSelectedRow());
    } else if (e.type == event::HoloSelectNotify && e.sender == mHoloBoxName && mRowMenu != nullptr) {
        mRowMenu->select(e.y);
    }
    return false;
}
