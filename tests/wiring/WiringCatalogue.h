#pragma once
// A small component catalogue for harnesses and benchmarks of whole designs: a physical
// "Engine" and a logical "Timer". (Tests use the fuller catalogue of DesignTestSupport.h.)

#include <string>

#include "attachgrid/LogicalProxy.h"
#include "attachgrid/PhysicalProxy.h"
#include "attachgrid/ProxyFinder.h"

namespace wiringtest {

class SmallCatalogue : public ProxyFinder {
public:
    SmallCatalogue()
    {
        engine.setClassName("Engine");
        engine.setPropertiesFromString("speed/f/s/0/0/5 fire/n/n label/s/t/hello");
        engine.setEventsFromString("start stop");
        engine.setAttachPointSet(AttachPointSet(0.1f, 0.1f, math::Point()));
        timer.setClassName("Timer");
        timer.setPropertiesFromString("a/i/s/1/0/10 b/i/s/2/0/10");
        timer.setEventsFromString("tick alarm");
    }
    const ComponentProxy* findProxy(const std::string& name) override
    {
        return name == "Engine" ? static_cast<const ComponentProxy*>(&engine) : name == "Timer" ? &timer : nullptr;
    }
    const PhysicalProxy* findPhysicalProxy(const std::string& name) override
    {
        return name == "Engine" ? &engine : nullptr;
    }

    PhysicalProxy engine;
    LogicalProxy timer;
};

} // namespace wiringtest
