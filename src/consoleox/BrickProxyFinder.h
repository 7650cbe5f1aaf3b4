#pragma once
// The game's proxy finder: the catalogue proxy of a component class is the proxy of the
// class's brick in the console's component tree ("PhysicalBrick." or "LogicalBrick." + the
// class name, as the holo boxes name their bricks).

#include <string>

#include "attachgrid/ProxyFinder.h"

class BrickProxyFinder : public ProxyFinder {
public:
    // The process-wide finder, kept until exit.
    static BrickProxyFinder& getInstance();
    // Installs it as the design records' finder.
    static void install();

    // A physical brick's proxy, else a logical brick's; null when neither exists.
    const ComponentProxy* findProxy(const std::string& className) override;
    const PhysicalProxy* findPhysicalProxy(const std::string& className) override;

private:
    const std::string mPhysicalPrefix = "PhysicalBrick.";
    const std::string mLogicalPrefix = "LogicalBrick.";
};
