/*
 * Implements the base proxy shared by catalogue and design components. The record constructor
 * reads the component's own fields, then copies description, texture, cost, priority, properties
 * and events from the catalogue proxy that ProxyFinder finds, and finally lays the stored property
 * values over the copied properties. Events and properties named in the record that the catalogue
 * no longer has are reported to the ObsoleteCollector instead of being kept. toList writes the
 * same record shape that the record constructor reads, and the other methods answer property,
 * event and wiring queries over the two lists.
 */
#include "attachgrid/ComponentProxy.h"

#include <cstdlib>
#include <utility>

#include "attachgrid/ObsoleteCollector.h"
#include "attachgrid/ProxyFinder.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"
#include "util/math/UniqueID.h"

namespace {

constexpr std::size_t ReservedEntries = 5;

// The value starts at 0, and that is what is returned whenever getFloat does not write it.
float readFloat(const Zumbrelo::List& list, const char* name)
{
    float value = 0.0f;
    list.getFloat(name, value);
    return value;
}

} // namespace

ComponentProxy::ComponentProxy() : mId(getNextUniqueID())
{
    mProperties.reserve(ReservedEntries);
    mEvents.reserve(ReservedEntries);
}

ComponentProxy::ComponentProxy(const Zumbrelo::List& record, ObsoleteCollector& obsolete) : ComponentProxy()
{
    record.getString("name", mName);
    record.getString("class", mClassName);
    Zumbrelo::List position;
    record.getList("position", position);
    mX = readFloat(position, "x");
    mY = readFloat(position, "y");
    mPanelX = readFloat(record, "panelX");
    mPanelY = readFloat(record, "panelY");
    record.getInt("id", mId);
    // Every component read from a record counts as placed on the wiring panel.
    mPlaced = true;

    const ComponentProxy* catalogue = ProxyFinder::getInstance()->findProxy(mClassName);
    if (catalogue == nullptr) {
        obsolete.componentNotFound(mClassName);
        // The class is reported first, so the collector knows about it even though construction
        // ends with the exception.
        THROW_TRELMOOR(InvalidComponent, mClassName.c_str());
    }
    mDescription = catalogue->mDescription;
    mTextureName = catalogue->mTextureName;
    mPointCost = catalogue->mPointCost;
    mPriority = catalogue->mPriority;
    mProperties = catalogue->mProperties;
    mEvents = catalogue->mEvents;

    Zumbrelo::List events;
    record.getList("events", events);
    // toList writes events as repeated "name" strings. They are only checked against the
    // catalogue's event list here, never stored, so the event list always comes from the
    // catalogue.
    for (auto it = events.beginStrings(); it != events.end(); it.nextString()) {
        const std::string event = it.getString();
        if (getEventIndex(event) < 0)
            obsolete.eventGone(mClassName, event);
    }
    Zumbrelo::List properties;
    record.getList("properties", properties);
    // Each stored property is a sublist and is matched by its "name" item; a name the catalogue
    // lacks is reported rather than added.
    for (auto it = properties.beginLists(); it != properties.end(); it.nextList()) {
        const Zumbrelo::List stored = it.getList();
        std::string name;
        stored.getString("name", name);
        if (ComponentProperty* property = getProperty(name))
            property->fromList(stored);
        else
            obsolete.propertyGone(mClassName, name);
    }
}

// n indexes the whole list, undefined entries included, unlike getNumProperties, which skips them.
const ComponentProperty& ComponentProxy::getPropertyAt(int32_t n) const
{
    if (n < 0 || n >= static_cast<int32_t>(mProperties.size())) {
        ErrorLog::suspend(__FILE__, __LINE__, "(0 <= n) && (n < static_cast<int>(mProperties.size()))");
        // The blank is reset on each bad index, so an edit made through the non-const overload to
        // an earlier blank does not show up in the next one.
        mInvalidProperty = ComponentProperty();
        return mInvalidProperty;
    }
    return mProperties[static_cast<std::size_t>(n)];
}

ComponentProperty& ComponentProxy::getPropertyAt(int32_t n)
{
    // The const overload does the range check. Casting its result back is allowed because *this is
    // non-const in this overload.
    return const_cast<ComponentProperty&>(std::as_const(*this).getPropertyAt(n));
}

void ComponentProxy::setPointCost(int32_t cost)
{
    if (cost < 0)
        ErrorLog::error("ComponentProxy::setPointCost(%d): %s has a negative point cost\n", cost, mClassName.c_str());
    mPointCost = cost;
}

void ComponentProxy::setPosition(float x, float y)
{
    mX = x;
    mY = y;
}

void ComponentProxy::setPanelPosition(float x, float y)
{
    mPanelX = x;
    mPanelY = y;
    mPlaced = true;
}

int32_t ComponentProxy::assignNewId()
{
    mId = getNextUniqueID();
    return mId;
}

// Example: three entries where one has datatype '?' give 2.
int32_t ComponentProxy::getNumProperties() const
{
    int32_t count = 0;
    for (const ComponentProperty& property : mProperties)
        count += property.isUndefined() ? 0 : 1;
    return count;
}

const ComponentProperty* ComponentProxy::findProperty(const std::string& name) const
{
    for (const ComponentProperty& property : mProperties)
        if (property.getName() == name)
            return &property;
    return nullptr;
}

ComponentProperty* ComponentProxy::getProperty(const std::string& name)
{
    for (ComponentProperty& property : mProperties)
        if (property.getName() == name)
            return &property;
    return nullptr;
}

// Each token gets a fresh default property before parsing, so a failed parse leaves only the
// fields read so far.
void ComponentProxy::setPropertiesFromString(const std::string& text)
{
    std::vector<std::string> tokens;
    tokenize(text, " ", tokens);
    mProperties.clear();
    for (const std::string& token : tokens) {
        mProperties.emplace_back();
        mProperties.back().readProperty(token);
    }
}

std::string ComponentProxy::getEventNum(int32_t n) const
{
    if (n < 0 || n >= static_cast<int32_t>(mEvents.size())) {
        ErrorLog::error("ComponentProxy::getEventNum(%d): Index probably invalid (this proxy has only %u events).\n", n,
                        static_cast<unsigned>(mEvents.size()));
        return {};
    }
    return mEvents[static_cast<std::size_t>(n)];
}

int32_t ComponentProxy::getEventIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < mEvents.size(); ++i)
        if (mEvents[i] == name)
            return static_cast<int32_t>(i);
    return -1;
}

void ComponentProxy::setEventsFromString(const std::string& text)
{
    tokenize(text, " ", mEvents);
}

bool ComponentProxy::hasWritableProperty() const
{
    for (const ComponentProperty& property : mProperties)
        if (property.isWritable())
            return true;
    return false;
}

// Only the destination property must be writable. Example: an 'f' source feeds a writable 's'
// destination, because a number feeds any valued property, but an 's' source cannot feed an 'f'
// destination.
bool ComponentProxy::canFeedAnyOf(const ComponentProxy& other) const
{
    for (const ComponentProperty& a : mProperties)
        for (const ComponentProperty& b : other.mProperties)
            if (b.isWritable() && a.getDatatype().canFeed(b.getDatatype()))
                return true;
    return false;
}

std::string ComponentProxy::getDescriptionText() const
{
    const xargHelper<std::string> name("name", mName);
    std::string text = XMsg("COMP_DESC", name).str();
    const int32_t count = getNumProperties();
    // Each pass wraps the text so far as "prev" in COMP_DESC_ADDPROP, so the message decides how
    // properties join. previous is copied because text is reassigned.
    for (int32_t i = 0; i < count; ++i) {
        const ComponentProperty& property = getPropertyAt(i);
        if (!property.isEditable())
            continue;
        const std::string previous = text;
        const std::string description = property.getDescription();
        const xargHelper<std::string> prev("prev", previous);
        const xargHelper<std::string> prop("prop", description);
        text = XMsg("COMP_DESC_ADDPROP", prev, prop).str();
    }
    return text;
}

// Id, positions and properties play no part in the comparison.
bool ComponentProxy::equals(const ComponentProxy& other) const
{
    return mClassName == other.mClassName && mName == other.mName;
}

Zumbrelo::List ComponentProxy::toList() const
{
    Zumbrelo::List record;
    record.addString("name", mName.c_str());
    record.addString("class", mClassName.c_str());
    record.addChar("type", getType());
    Zumbrelo::List position;
    position.addFloat("x", mX);
    position.addFloat("y", mY);
    record.addList("position", position);
    record.addBool("placed", mPlaced);
    record.addFloat("panelX", mPanelX);
    record.addFloat("panelY", mPanelY);
    record.addInt("id", mId);
    record.addInt("priority", mPriority);
    Zumbrelo::List properties;
    // Undefined properties are left out, and each sublist is keyed by its property's name.
    for (const ComponentProperty& property : mProperties)
        if (!property.isUndefined())
            properties.addList(property.getName().c_str(), property.toList());
    record.addList("properties", properties);
    Zumbrelo::List events;
    for (const std::string& event : mEvents)
        events.addString("name", event.c_str());
    record.addList("events", events);
    return record;
}
