/*
 * Loads each component class into its own VirtualMachine and reads its description, texture,
 * costs, properties and events by calling the class's getters. It keeps one template proxy per
 * class name: physical ones in mPhysical, logical ones in mLogical. For its lifetime the catalogue
 * is the ProxyFinder instance, so finder lookups reach these maps. physical() and logical() hand
 * out named copies with fresh ids for building designs.
 */
#include "ShippedCatalogue.h"

#include <filesystem>

#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"

namespace wstgen {

namespace {

// Calls the named method of the loaded class through Qelfunc. On failure only error is set, naming
// the method, and out is left unchanged.
template <class T>
bool ask(VirtualMachine& vm, const char* method, T& out, std::string& error)
{
    Qelfunc<T> call(&vm, nullptr, method, T());
    if (!call.succeeded()) {
        error = std::string("can't call ") + method;
        return false;
    }
    out = call.result();
    return true;
}

} // namespace

ShippedCatalogue::ShippedCatalogue(FootprintReader footprints) : mFootprints(std::move(footprints))
{
    ProxyFinder::setInstance(this);
}

ShippedCatalogue::~ShippedCatalogue()
{
    ProxyFinder::setInstance(nullptr);
}

// path has no extension. "Components/Physical/MediumEngine" loads path + ".vmf" as a
// PhysicalComponentSystemObject and is stored under "MediumEngine".
bool ShippedCatalogue::add(const std::string& path, std::string& error)
{
    const bool physical = path.find("/Physical/") != std::string::npos;
    VirtualMachine vm;
    if (!vm.loadVMF(path + ".vmf", false, physical ? "PhysicalComponentSystemObject" : "LogicalComponentSystemObject")) {
        error = path + ": the class does not load";
        return false;
    }
    // The proxy is built as the matching subtype so that the static_casts further down are valid.
    std::unique_ptr<ComponentProxy> proxy;
    if (physical)
        proxy = std::make_unique<PhysicalProxy>();
    else
        proxy = std::make_unique<LogicalProxy>();
    std::string description, texture, properties, events;
    int32_t points = 0, priority = 0;
    // The || chain stops at the first failing call, and the path is put in front of its message,
    // e.g. "Components/Logical/Timer: can't call getPriority".
    if (!ask(vm, "getDescription", description, error) || !ask(vm, "getTextureName", texture, error) ||
        !ask(vm, "getPointCost", points, error) || !ask(vm, "getPriority", priority, error) ||
        !ask(vm, "getPropertyStrings", properties, error) || !ask(vm, "getEventNames", events, error)) {
        error = path + ": " + error;
        return false;
    }
    proxy->setClassName(std::filesystem::path(path).filename().string());
    proxy->setDescription(description);
    proxy->setTextureName(texture);
    proxy->setPointCost(points);
    proxy->setPriority(priority);
    proxy->setPropertiesFromString(properties);
    proxy->setEventsFromString(events);
    // A class with any property string that does not parse is rejected before anything is stored.
    for (const ComponentProperty& property : proxy->properties())
        if (property.isUndefined()) {
            error = path + ": the property string of " + property.getName() + " does not parse";
            return false;
        }
    const std::string className = proxy->getClassName();
    if (!physical) {
        // Adding the same class again replaces the earlier template.
        mLogical[className].reset(static_cast<LogicalProxy*>(proxy.release()));
        return true;
    }
    auto* part = static_cast<PhysicalProxy*>(proxy.get());
    int32_t weight = 0;
    std::string model;
    AttachPointSet footprint;
    if (!ask(vm, "getWeight", weight, error) || !ask(vm, "getModelName", model, error)) {
        error = path + ": " + error;
        return false;
    }
    // The footprint is read from the class's own model by the FootprintReader given at
    // construction.
    if (!mFootprints(model, footprint)) {
        error = path + ": no footprint in " + model;
        return false;
    }
    part->setWeight(weight);
    part->setModelName(model);
    part->setAttachPointSet(footprint);
    mPhysical[className].reset(static_cast<PhysicalProxy*>(proxy.release()));
    return true;
}

// Physical classes are searched first; the result is null when neither map has the name.
const ComponentProxy* ShippedCatalogue::findProxy(const std::string& className)
{
    if (auto it = mPhysical.find(className); it != mPhysical.end())
        return it->second.get();
    auto it = mLogical.find(className);
    return it == mLogical.end() ? nullptr : it->second.get();
}

const PhysicalProxy* ShippedCatalogue::findPhysicalProxy(const std::string& className)
{
    auto it = mPhysical.find(className);
    return it == mPhysical.end() ? nullptr : it->second.get();
}

PhysicalProxy ShippedCatalogue::physical(const std::string& className, const std::string& name) const
{
    auto it = mPhysical.find(className);
    // An unknown class yields a default-constructed proxy rather than an error. assignNewId on
    // each call gives two parts of one class, like RaceBot's two TrackSensors, distinct ids.
    PhysicalProxy proxy = it != mPhysical.end() ? *it->second : PhysicalProxy();
    proxy.setName(name);
    proxy.assignNewId();
    return proxy;
}

LogicalProxy ShippedCatalogue::logical(const std::string& className, const std::string& name) const
{
    auto it = mLogical.find(className);
    LogicalProxy proxy = it != mLogical.end() ? *it->second : LogicalProxy();
    proxy.setName(name);
    proxy.assignNewId();
    return proxy;
}

} // namespace wstgen
