#pragma once
// A small wire owner for the wiring tests: a list of component proxies and wires.

#include <deque>
#include <memory>
#include <vector>

#include "attachgrid/DesignTestSupport.h"
#include "event/EventHandler.h"
#include "wiring/LogicalWire.h"
#include "wiring/WireMatchers.h"
#include "wiring/WireOwner.h"

namespace wiringtest {

// Keeps every event it is offered, handling none.
class Recorder : public event::EventHandler {
public:
    bool handleEvent(const Event& e) override
    {
        seen.push_back(e);
        return false;
    }
    std::vector<Event> seen;
};

class TestOwner : public WireOwner {
public:
    const ComponentProxy* getProxyByID(int32_t id) const override
    {
        for (const auto& proxy : proxies)
            if (proxy->getId() == id)
                return proxy.get();
        return nullptr;
    }
    bool anyWire(const WirePredicate& predicate) const override
    {
        for (const LogicalWire& wire : wires)
            if (predicate(wire))
                return true;
        return false;
    }

    ComponentProxy& add(const ComponentProxy& proxy)
    {
        proxies.push_back(proxy.clone());
        return *proxies.back();
    }
    LogicalWire& wire(const std::string& name, const ComponentProxy& source, const ComponentProxy& dest)
    {
        wires.emplace_back(source.getId(), dest.getId(), this);
        wires.back().setName(name);
        return wires.back();
    }

    std::vector<std::unique_ptr<ComponentProxy>> proxies;
    std::deque<LogicalWire> wires; // references stay valid as wires are added
};

} // namespace wiringtest
