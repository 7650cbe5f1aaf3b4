/*
 * Reads a component class's catalogue entries by calling script methods on the brick's virtual
 * machine and writing each answer into a component proxy, and announces the brick's selection
 * through events. The string readers leave the proxy untouched when their call fails.
 */
#include "consoleox/ComponentBrick.h"

#include "attachgrid/ComponentProxy.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "vm/Qelfunc.h"

bool ComponentBrick::callString(const char* reader, const char* method, std::string& out)
{
    VirtualMachine* vm = machineForRead(reader);
    if (vm == nullptr)
        return false;
    Qelfunc<std::string> call(vm, nullptr, std::string());
    if (!call.call(method))
        return false;
    // out is written only on success, so a caller's own value survives a failed call.
    out = call.result();
    return true;
}

void ComponentBrick::readTextureName(ComponentProxy& proxy)
{
    std::string name;
    if (callString("ComponentBrick::readTextureName()", "getTextureName", name))
        proxy.setTextureName(name);
}

void ComponentBrick::readPropertyStrings(ComponentProxy& proxy)
{
    std::string text;
    if (callString("ComponentBrick::readPropertyStrings()", "getPropertyStrings", text))
        proxy.setPropertiesFromString(text);
}

void ComponentBrick::readEventNames(ComponentProxy& proxy)
{
    std::string text;
    if (callString("ComponentBrick::readEventNames()", "getEventNames", text))
        proxy.setEventsFromString(text);
}

void ComponentBrick::readPointCostAndPriority(ComponentProxy& proxy)
{
    VirtualMachine* vm = getVM();
    if (vm == nullptr)
        return;
    // The cost is set only when its call succeeds, leaving the proxy's earlier cost otherwise,
    // whereas a failed priority call resets the priority to 0.
    Qelfunc<int32_t> cost(vm, nullptr, 0);
    if (cost.call("getPointCost"))
        proxy.setPointCost(cost.result());
    Qelfunc<int32_t> priority(vm, nullptr, 0);
    proxy.setPriority(priority.call("getPriority") ? priority.result() : 0);
}

void ComponentBrick::sendSelection(int32_t pointCost, int32_t weight)
{
    event::Event selected(event::ComponentSelected, getName());
    // Class name and description travel in one string split by a line break; the point cost goes
    // in i and the weight in f as a float.
    selected.s = mClassName + "\n" + mDescription;
    selected.i = pointCost;
    selected.f = static_cast<float>(weight);
    sendEvent(selected, true);
    // The help event names the class only and goes through the queue rather than straight to
    // handlers.
    event::Event help(event::HelpSelection, "Component");
    help.s = mClassName;
    event::EventQueue::post(help);
}
