/*
 * Judges each wire of a design being read against the collector of obsolete classes, events and
 * properties that the component and grid loads filled in. keepWire checks, in order, the source
 * component, its event, a copy wire's source property, the destination component and its property.
 * It stops at the first problem, so a dropped wire is reported once. report writes the reason to
 * the error log, posts a console message, and opens the help topic on deleted wires.
 */
#include "wiring/Obsolete.h"

#include "attachgrid/ComponentProxy.h"
#include "event/Event.h"
#include "event/EventQueue.h"
#include "util/ErrorLog.h"
#include "util/XMsg.h"
#include "wiring/LogicalWire.h"
#include "wiring/WireOwner.h"

namespace {

enum class Reason { Component, Event, Property };

// Logs, shows and points to help for one deleted wire.
void report(const LogicalWire& wire, Reason reason, const std::string& compClass, const std::string& bad)
{
    // The names are taken from the wire's owner; an end that did not load shows as "CantFind"
    // followed by its id.
    const std::string name = wire.getName();
    const std::string source = wire.getSourceName();
    const std::string dest = wire.getDestName();
    const char* format = nullptr;
    const char* key = nullptr;
    switch (reason) {
    case Reason::Component:
        format = "Wire %s from %s.%s to %s.%s deleted because component %s is obsolete\n";
        key = "OBSOLETE_COMPONENT";
        break;
    case Reason::Event:
        format = "Wire %s from %s.%s to %s.%s deleted because component %s's event %s is obsolete\n";
        key = "OBSOLETE_EVENT";
        break;
    case Reason::Property:
        format = "Wire %s from %s.%s to %s.%s deleted because component %s's property %s is obsolete\n";
        key = "OBSOLETE_PROP";
        break;
    }
    // All three formats take the same argument list. The component format has six placeholders, so
    // the seventh argument (bad, which is empty here) is passed but not printed.
    ErrorLog::error(format, name.c_str(), source.c_str(), wire.getSourceEvent().c_str(), dest.c_str(),
                    wire.getDestProp().c_str(), compClass.c_str(), bad.c_str());

    const xargHelper<std::string> wireArg("wire", name);
    const xargHelper<std::string> scompname("scompname", source);
    const xargHelper<std::string> sevent("sevent", wire.getSourceEvent());
    const xargHelper<std::string> dcompname("dcompname", dest);
    const xargHelper<std::string> dprop("dprop", wire.getDestProp());
    const xargHelper<std::string> compclass("compclass", compClass);
    const xargHelper<std::string> badprop("badprop", bad);
    // Only the property message takes the bad name as "badprop"; the other two keys get the first
    // six arguments.
    const std::string text = reason == Reason::Property
                                 ? XMsg(key, wireArg, scompname, sevent, dcompname, dprop, compclass, badprop).str()
                                 : XMsg(key, wireArg, scompname, sevent, dcompname, dprop, compclass).str();

    // Each dropped wire posts one console line with the text and one help selection for the
    // "DeletedWires" topic.
    EventQueue::post(Event(event::DoDisplayConsoleString, "", "", 0, 0, 0, 8, 0.0f, text, 0, -1));
    EventQueue::post(Event(event::HelpSelection, "DeletedWires", "", 0, 0, 0, 0, 0.0f, "DeletedWires", 0, -1));
}

} // namespace

bool Obsolete::keepWire(const LogicalWire& wire) const
{
    const WireOwner* owner = wire.getOwner();
    // A component counts as missing when there is no owner, when the owner has no proxy with that
    // id, or when the collector lists its class as no longer existing.
    const auto missing = [&](int32_t id, const std::string& className) {
        if (owner == nullptr || owner->getProxyByID(id) == nullptr)
            return true;
        const Entry* entry = find(className);
        return entry != nullptr && !entry->exists;
    };

    const std::string sourceClass = wire.getSourceClass();
    // This entry is null when the collector recorded nothing for the class, and then the event and
    // property checks pass.
    const Entry* source = find(sourceClass);
    if (missing(wire.getSourceCompID(), sourceClass)) {
        report(wire, Reason::Component, sourceClass, "");
        return false;
    }
    if (source != nullptr && source->goneEvents.count(wire.getSourceEvent()) != 0) {
        report(wire, Reason::Event, sourceClass, wire.getSourceEvent());
        return false;
    }
    // Only copy wires read a source property, so a gone source property does not drop a set wire.
    if (source != nullptr && wire.getWireType() == 'c' && source->goneProperties.count(wire.getSourceProp()) != 0) {
        report(wire, Reason::Property, sourceClass, wire.getSourceProp());
        return false;
    }
    const std::string destClass = wire.getDestClass();
    // For example, a wire from a loaded source to a component id that did not load passes the
    // source checks, fails here, and is reported with the class "CantFind" plus that id.
    if (missing(wire.getDestCompID(), destClass)) {
        report(wire, Reason::Component, destClass, "");
        return false;
    }
    const Entry* dest = find(destClass);
    if (dest != nullptr && dest->goneProperties.count(wire.getDestProp()) != 0) {
        report(wire, Reason::Property, destClass, wire.getDestProp());
        return false;
    }
    return true;
}
