#pragma once
// The workshop's catalogue of the shipped component classes, built as the bricks build it:
// each class file is loaded into a machine of its own and asked for its description,
// texture, point cost, priority, property strings and events, and (physical parts) its
// weight, model and footprint. Installed as the process's proxy finder while it lives.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "attachgrid/LogicalProxy.h"
#include "attachgrid/PhysicalProxy.h"
#include "attachgrid/ProxyFinder.h"

namespace wstgen {

class ShippedCatalogue : public ProxyFinder {
public:
    // The footprint of a model ("models/comp_x.cob"): its first attach-point set.
    using FootprintReader = std::function<bool(const std::string& model, AttachPointSet& footprint)>;

    explicit ShippedCatalogue(FootprintReader footprints);
    ~ShippedCatalogue() override;
    ShippedCatalogue(const ShippedCatalogue&) = delete;
    ShippedCatalogue& operator=(const ShippedCatalogue&) = delete;

    // Loads the class file "<Folder>/<Class>.vmf" below the program directory; false, with
    // the reason in `error`, when the class does not load or a property string fails.
    bool add(const std::string& path, std::string& error);

    const ComponentProxy* findProxy(const std::string& className) override;
    const PhysicalProxy* findPhysicalProxy(const std::string& className) override;

    // A design copy of the class's catalogue proxy with its own name and a new id.
    PhysicalProxy physical(const std::string& className, const std::string& name) const;
    LogicalProxy logical(const std::string& className, const std::string& name) const;

private:
    FootprintReader mFootprints;
    std::map<std::string, std::unique_ptr<PhysicalProxy>> mPhysical;
    std::map<std::string, std::unique_ptr<LogicalProxy>> mLogical;
};

} // namespace wstgen
