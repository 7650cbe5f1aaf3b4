/*
 * Implements the wire's record reading and writing, its lookups of components through its owner,
 * and the setters that accept an event or property name only when the component has it. A wire is
 * built either fresh, with a new unique id, or from a saved record, taking its owner from
 * WireOwner::getCurrent. Every name, class and check goes through component(), which asks the
 * owner's getProxyByID. The choose* methods pick among candidate names by asking the owner whether
 * any other wire already uses a candidate, then hand the pick to the matching setter.
 * getDescription and toList read the stored fields and the components' current names.
 */
#include "wiring/LogicalWire.h"

#include "attachgrid/ComponentProxy.h"
#include "attachgrid/RecordHelpers.h"
#include "util/ErrorLog.h"
#include "util/RandomStd.h"
#include "util/XMsg.h"
#include "util/math/UniqueID.h"
#include "wiring/WireMatchers.h"
#include "wiring/WireOwner.h"

const std::string& LogicalWire::ProxyNameFunctor::operator()(const ComponentProxy& proxy) const
{
    return proxy.getName();
}

const std::string& LogicalWire::ProxyClassFunctor::operator()(const ComponentProxy& proxy) const
{
    return proxy.getClassName();
}

LogicalWire::LogicalWire(int32_t sourceId, int32_t destId, WireOwner* owner)
    : mSourceId(sourceId), mDestId(destId), mId(getNextUniqueID()), mOwner(owner)
{
}

// The constructor reads no "ctime", "sourceObj" or "destObj", although toList writes them, so the
// pulse phase is drawn anew on every read and the ends are known only by their ids.
LogicalWire::LogicalWire(const Zumbrelo::List& record)
{
    record.getString("name", mName);
    record.getString("sourceEvent", mSourceEvent);
    record.getString("destProp", mDestProp);
    record.getString("sourceProp", mSourceProp);
    record.getString("value", mValue);
    record.getString("dontcare", mDontcare);
    mWireType = getRecordChar(record, "wireType");
    record.getInt("sourceID", mSourceId);
    record.getInt("destID", mDestId);
    record.getFloat("sourceX", mSourceX);
    record.getFloat("sourceY", mSourceY);
    record.getFloat("destX", mDestX);
    record.getFloat("destY", mDestY);
    record.getInt("id", mId);
    record.getInt("wirecolor", mWireColor);
    // WiringState::fromList sets this global before it reads wires. A null owner is reported but
    // the wire is still built; its component lookups then log and answer "CantFind" names.
    mOwner = WireOwner::getCurrent();
    if (mOwner == nullptr)
        ErrorLog::suspend(__FILE__, __LINE__, "parent");
    // A random phase for the wire's pulse, 0 to 3000 ms (in 64 bits: no overflow).
    mCtime = static_cast<int32_t>(static_cast<int64_t>(util::stdRand()) * 3000 / util::STD_RAND_MAX);
}

void LogicalWire::setPanelOffsets(float sourceX, float sourceY, float destX, float destY)
{
    mSourceX = sourceX;
    mSourceY = sourceY;
    mDestX = destX;
    mDestY = destY;
}

void LogicalWire::setTagPosition(float t) const
{
    // A value outside 0..1 is logged but still stored; for example, 1.2 is reported and kept.
    if (t < 0.0f || t > 1.0f)
        ErrorLog::suspend(__FILE__, __LINE__, "false");
    mTagPosition = t;
}

bool LogicalWire::matchesWireColor(int32_t c) const
{
    // Colour 0 acts as "any" on either side: c = 3 matches a wire coloured 0 or 3 but not 5, and c
    // = 0 matches every wire.
    return c == 0 || mWireColor == 0 || mWireColor == c;
}

void LogicalWire::setWireType(char type)
{
    mWireType = type;
    // Only copy wires use a source property, so switching to 's' drops it, and toList then writes
    // an empty "sourceProp".
    if (type != 'c')
        mSourceProp.clear();
}

const ComponentProxy* LogicalWire::component(int32_t id) const
{
    // Without an owner, every caller sees a missing component, and the setters reject the name.
    if (mOwner == nullptr) {
        ErrorLog::suspend(__FILE__, __LINE__, "parent != NULL");
        return nullptr;
    }
    return mOwner->getProxyByID(id);
}

template <class Getter>
std::string LogicalWire::componentText(int32_t id, Getter getter) const
{
    const ComponentProxy* proxy = component(id);
    // For example, id 42 with no proxy gives "CantFind42". This is the text that toList writes as
    // "sourceObj" or "destObj" and that the obsolete-wire messages show.
    return proxy != nullptr ? getter(*proxy) : "CantFind" + std::to_string(id);
}

std::string LogicalWire::getSourceName() const
{
    return componentText(mSourceId, ProxyNameFunctor());
}

std::string LogicalWire::getDestName() const
{
    return componentText(mDestId, ProxyNameFunctor());
}

std::string LogicalWire::getSourceClass() const
{
    return componentText(mSourceId, ProxyClassFunctor());
}

std::string LogicalWire::getDestClass() const
{
    return componentText(mDestId, ProxyClassFunctor());
}

namespace {

void logMissing(const char* setter, const std::string& name, const std::string& className, const char* what)
{
    if (ErrorLog::isEnabled('e'))
        ErrorLog::writeLine(std::string("LogicalWire::") + setter + "(" + name + "): component " + className +
                            " has no such " + what);
}

} // namespace

bool LogicalWire::setSourceEvent(const std::string& name)
{
    const ComponentProxy* source = component(mSourceId);
    // A negative event index means the proxy has no such event. On rejection the old event is
    // kept, and logMissing writes only when log channel 'e' is on.
    if (source == nullptr || source->getEventIndex(name) < 0) {
        logMissing("setSourceEvent", name, getSourceClass(), "event");
        return false;
    }
    mSourceEvent = name;
    return true;
}

bool LogicalWire::setSourceProp(const std::string& name)
{
    const ComponentProxy* source = component(mSourceId);
    if (source == nullptr || source->findProperty(name) == nullptr) {
        logMissing("setSourceProp", name, getSourceClass(), "property");
        return false;
    }
    mSourceProp = name;
    return true;
}

bool LogicalWire::setDestProp(const std::string& name)
{
    const ComponentProxy* dest = component(mDestId);
    // The property found here is kept so that its datatype can be checked below.
    const ComponentProperty* property = dest != nullptr ? dest->findProperty(name) : nullptr;
    if (property == nullptr) {
        logMissing("setDestProp", name, getDestClass(), "property");
        return false;
    }
    mDestProp = name;
    // A property for which isNone is true can only be fired, not given a value. The wire becomes a
    // set wire, which also empties its source property.
    if (property->isNone())
        setWireType('s');
    return true;
}

namespace {

template <class Setter>
bool choose(LogicalWire& wire, const std::vector<std::string>& names, int32_t componentId,
            WireMatches<int32_t>::Getter componentGetter, WireMatches<std::string>::Getter attributeGetter)
{
    // Setter is a type with a static apply(wire, name) that runs one of the checking setters. The
    // order of names is the order of preference.
    if (names.empty())
        return false;
    // A single candidate is applied without asking whether another wire already uses it.
    if (names.size() == 1)
        return Setter::apply(wire, names.front());
    // taken matches any other wire on the same component whose attribute equals the candidate now
    // being tried. For example, with names {"a", "b"} and "a" already wired on that component, "a"
    // is skipped and "b" is applied.
    OtherWireConnectsCompAttr taken(wire, WireMatches<int32_t>(componentGetter, componentId),
                                    WireMatches<std::string>(attributeGetter, std::string()));
    WireOwner* owner = wire.getOwner();
    for (const std::string& name : names) {
        taken.setAttribute(name);
        if (owner != nullptr && owner->anyWire(taken))
            continue;
        // A free candidate that the component rejects moves the loop on to the next one.
        if (Setter::apply(wire, name))
            return true;
    }
    // When every candidate is taken or rejected, the first is applied anyway, so the wire may
    // share it with another wire. The result is false if the component rejects even that.
    return Setter::apply(wire, names.front());
}

} // namespace

bool LogicalWire::chooseSourceEvent(const std::vector<std::string>& names)
{
    return choose<SetSourceEvent>(*this, names, mSourceId, &WireSourceCompID::get, &WireSourceEvent::get);
}

bool LogicalWire::chooseSourceProp(const std::vector<std::string>& names)
{
    return choose<SetSourceProp>(*this, names, mSourceId, &WireSourceCompID::get, &WireSourceProp::get);
}

bool LogicalWire::chooseDestProp(const std::vector<std::string>& names)
{
    return choose<SetDestProp>(*this, names, mDestId, &WireDestCompID::get, &WireDestProp::get);
}

std::string LogicalWire::getDescription() const
{
    const char* key = "WIRE_DESC_COPY";
    // A copy wire is always described as a copy. Otherwise a destination property for which isNone
    // is true gives "fire"; any other property, or a missing component, gives "set".
    if (mWireType != 'c') {
        const ComponentProxy* dest = component(mDestId);
        const ComponentProperty* property = dest != nullptr ? dest->findProperty(mDestProp) : nullptr;
        key = property != nullptr && property->isNone() ? "WIRE_DESC_FIRE" : "WIRE_DESC_SET";
    }
    const std::string destName = getDestName();
    const std::string sourceName = getSourceName();
    // Each key gets all six named arguments, which are the placeholders the message texts may use.
    const xargHelper<std::string> value("value", mValue);
    const xargHelper<std::string> dprop("dprop", mDestProp);
    const xargHelper<std::string> dcomp("dcomp", destName);
    const xargHelper<std::string> sprop("sprop", mSourceProp);
    const xargHelper<std::string> event("event", mSourceEvent);
    const xargHelper<std::string> scomp("scomp", sourceName);
    return XMsg(key, value, dprop, dcomp, sprop, event, scomp).str();
}

Zumbrelo::List LogicalWire::toList() const
{
    Zumbrelo::List record;
    record.addString("name", mName.c_str());
    record.addChar("wireType", mWireType);
    record.addString("sourceObj", getSourceName().c_str());
    record.addString("destObj", getDestName().c_str());
    record.addString("sourceEvent", mSourceEvent.c_str());
    record.addString("destProp", mDestProp.c_str());
    record.addString("sourceProp", mSourceProp.c_str());
    record.addString("value", mValue.c_str());
    record.addInt("sourceID", mSourceId);
    record.addInt("destID", mDestId);
    record.addFloat("sourceX", mSourceX);
    record.addFloat("sourceY", mSourceY);
    record.addFloat("destX", mDestX);
    record.addFloat("destY", mDestY);
    record.addInt("id", mId);
    record.addInt("ctime", mCtime);
    record.addString("dontcare", mDontcare.c_str());
    // A wire colour of 0 is not written at all.
    if (mWireColor != 0)
        record.addInt("wirecolor", mWireColor);
    return record;
}
