#pragma once
// Function objects that search a design's wire list: attribute getters, matchers of one
// attribute, of a component and attribute, and setters applied by name.

#include <cstdint>
#include <string>

#include "wiring/LogicalWire.h"

// A test over one wire (the argument of WireOwner::anyWire).
class WirePredicate {
public:
    virtual ~WirePredicate() = default;
    virtual bool operator()(const LogicalWire& wire) const = 0;
};

struct WireSourceEvent {
    static std::string get(const LogicalWire& w) { return w.getSourceEvent(); }
};
struct WireSourceProp {
    static std::string get(const LogicalWire& w) { return w.getSourceProp(); }
};
struct WireDestProp {
    static std::string get(const LogicalWire& w) { return w.getDestProp(); }
};
struct WireSourceCompID {
    static int32_t get(const LogicalWire& w) { return w.getSourceCompID(); }
};
struct WireDestCompID {
    static int32_t get(const LogicalWire& w) { return w.getDestCompID(); }
};

// True when the wire's attribute (read by the getter) equals the value.
template <class T>
class WireMatches : public WirePredicate {
public:
    using Getter = T (*)(const LogicalWire&);
    WireMatches(Getter getter, T value) : mGetter(getter), mValue(std::move(value)) {}
    bool operator()(const LogicalWire& wire) const override { return mGetter(wire) == mValue; }
    void setValue(const T& value) { mValue = value; }

private:
    Getter mGetter;
    T mValue;
};

// True when the wire connects the component (by id) through the attribute (by name).
class WireConnectsCompAttr : public WirePredicate {
public:
    WireConnectsCompAttr(WireMatches<int32_t> component, WireMatches<std::string> attribute)
        : mComponent(std::move(component)), mAttribute(std::move(attribute))
    {
    }
    bool operator()(const LogicalWire& wire) const override { return mComponent(wire) && mAttribute(wire); }
    // Replaces the attribute name looked for.
    virtual void setAttribute(const std::string& value) { mAttribute.setValue(value); }

private:
    WireMatches<int32_t> mComponent;
    WireMatches<std::string> mAttribute;
};

// The same, for wires other than the reference wire (told apart by name).
class OtherWireConnectsCompAttr : public WireConnectsCompAttr {
public:
    OtherWireConnectsCompAttr(const LogicalWire& reference, WireMatches<int32_t> component,
                              WireMatches<std::string> attribute)
        : WireConnectsCompAttr(std::move(component), std::move(attribute)), mReference(reference)
    {
    }
    bool operator()(const LogicalWire& wire) const override
    {
        return wire.getName() != mReference.getName() && WireConnectsCompAttr::operator()(wire);
    }

private:
    const LogicalWire& mReference;
};

struct SetSourceEvent {
    static bool apply(LogicalWire& w, const std::string& name) { return w.setSourceEvent(name); }
};
struct SetSourceProp {
    static bool apply(LogicalWire& w, const std::string& name) { return w.setSourceProp(name); }
};
struct SetDestProp {
    static bool apply(LogicalWire& w, const std::string& name) { return w.setDestProp(name); }
};
