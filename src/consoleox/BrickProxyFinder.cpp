/*
 * Answers the design records' proxy lookups by finding a class's brick in the component tree under
 * its prefixed name and handing back a pointer into that brick.
 */
#include "consoleox/BrickProxyFinder.h"

#include "consoleox/ComponentBrick.h"
#include "consoleox/PhysCompBrick.h"
#include "consoleui/ComponentTree.h"

BrickProxyFinder& BrickProxyFinder::getInstance()
{
    // Built on the first call; install hands out its address, which stays valid because the static
    // lives until exit.
    static BrickProxyFinder finder;
    return finder;
}

void BrickProxyFinder::install() { ProxyFinder::setInstance(&getInstance()); }

const ComponentProxy* BrickProxyFinder::findProxy(const std::string& className)
{
    ComponentTree& tree = ComponentTree::getInstance();
    ComponentBrick* brick = nullptr;
    // The physical name is tried first, so a class with both kinds of brick yields the physical
    // one.
    if (tree.componentPtrWithName(mPhysicalPrefix + className, brick) ||
        tree.componentPtrWithName(mLogicalPrefix + className, brick))
        return &brick->getProxy();
    return nullptr;
}

const PhysicalProxy* BrickProxyFinder::findPhysicalProxy(const std::string& className)
{
    PhysCompBrick* brick = nullptr;
    if (ComponentTree::getInstance().componentPtrWithName(mPhysicalPrefix + className, brick))
        return &brick->getPhysicalProxy();
    return nullptr;
}
