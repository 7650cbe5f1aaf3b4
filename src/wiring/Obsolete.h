#pragma once
// The obsolete-parts collector of one reload, with the judgement of the wires read: a wire
// whose component, event or property is gone is dropped with a log line, a console message
// and a pointer to the help topic on deleted wires.

#include "attachgrid/ObsoleteCollector.h"

class LogicalWire;

class Obsolete : public ObsoleteCollector {
public:
    // True when the wire survives. The wire's owner is the design being read, with its
    // components loaded.
    bool keepWire(const LogicalWire& wire) const;
};
