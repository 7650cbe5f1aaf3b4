/*
 * Posts stored event lists to the event queue by type, and holds the single process-wide edit
 * clipboard.
 */
#include "consoleui/EventBindings.h"

#include "event/EventQueue.h"

bool EventBindings::fire(const TypeLists& lists, int type)
{
    auto it = lists.find(type);
    // No list for the type: nothing is posted and the result is false.
    if (it == lists.end())
        return false;
    for (const event::Event& event : it->second)
        event::EventQueue::post(event);
    return true;
}

EditClipboard& EditClipboard::getInstance()
{
    static EditClipboard clipboard;
    return clipboard;
}
