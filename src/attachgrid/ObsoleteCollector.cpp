/*
 * Keeps one entry per class name for what the component readers found missing, and logs each
 * report as it is recorded.
 */
#include "attachgrid/ObsoleteCollector.h"

#include "util/ErrorLog.h"

void ObsoleteCollector::componentNotFound(const std::string& className)
{
    // operator[] creates the entry on a class's first report, so later reports for that class add
    // to the same entry.
    mEntries[className].exists = false;
    ErrorLog::error("Component '%s' not found while reloading vehicle -- component not loaded, its wires deleted\n",
                    className.c_str());
}

void ObsoleteCollector::eventGone(const std::string& className, const std::string& event)
{
    // The sets drop repeated names, while every report is still logged.
    mEntries[className].goneEvents.insert(event);
    ErrorLog::error("Component %s no longer has event '%s' -- any wires from this event will be deleted\n",
                    className.c_str(), event.c_str());
}

void ObsoleteCollector::propertyGone(const std::string& className, const std::string& property)
{
    mEntries[className].goneProperties.insert(property);
    ErrorLog::error(
        "Component %s no longer has property '%s' -- any wires to or from this property will be deleted\n",
        className.c_str(), property.c_str());
}

const ObsoleteCollector::Entry* ObsoleteCollector::find(const std::string& className) const
{
    const auto it = mEntries.find(className);
    return it == mEntries.end() ? nullptr : &it->second;
}
