#pragma once
// The vehicle design's wiring: logical wires between component events and properties,
// the matchers that search a wire list, and the judgement of wires whose parts are gone
// when a saved design is reloaded. Uses util, event, macro and attachgrid.
//
// A wire's owner: the design that holds the wire and its components. The wiring state
// implements it; a wire finds its components only through it.

#include <cstdint>

class ComponentProxy;
class WirePredicate;

class WireOwner {
public:
    virtual ~WireOwner() = default;

    // The component with this id (grids first, then the logical components), or null.
    virtual const ComponentProxy* getProxyByID(int32_t id) const = 0;
    // Whether some wire of the design satisfies the predicate.
    virtual bool anyWire(const WirePredicate& predicate) const = 0;

    // The design being read from a state file at the moment: wires read from records take
    // it as owner. Set at the start of reading; it stays set afterwards.
    static WireOwner* getCurrent();
    static void setCurrent(WireOwner* owner);
};
