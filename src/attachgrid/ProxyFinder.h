#pragma once
// Finds the catalogue proxy of a component class: the proxy that the class's brick built
// from the class's script. The workshop installs the finder over its bricks; until one is
// installed every class is unknown.

#include <string>

class ComponentProxy;
class PhysicalProxy;

class ProxyFinder {
public:
    virtual ~ProxyFinder() = default;

    // The catalogue proxy of a physical class, else of a logical class; null when none.
    virtual const ComponentProxy* findProxy(const std::string& className) = 0;
    // The catalogue proxy of a physical class; null when none.
    virtual const PhysicalProxy* findPhysicalProxy(const std::string& className) = 0;

    // The installed finder (one that knows no class when none is installed).
    static ProxyFinder* getInstance();
    // Installs a finder (not owned); null uninstalls it.
    static void setInstance(ProxyFinder* finder);
};
