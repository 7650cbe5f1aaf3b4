/*
 * Keeps the installed finder in a function-local static and answers with a finder that knows no
 * class while none is installed.
 */
#include "attachgrid/ProxyFinder.h"

namespace {

class EmptyCatalogue : public ProxyFinder {
public:
    const ComponentProxy* findProxy(const std::string&) override { return nullptr; }
    const PhysicalProxy* findPhysicalProxy(const std::string&) override { return nullptr; }
};

ProxyFinder*& installed()
{
    // This pointer is only read and written through installed(), and setInstance(nullptr) restores
    // the empty fallback.
    static ProxyFinder* finder = nullptr;
    return finder;
}

} // namespace

ProxyFinder* ProxyFinder::getInstance()
{
    static EmptyCatalogue empty;
    return installed() != nullptr ? installed() : &empty;
}

void ProxyFinder::setInstance(ProxyFinder* finder)
{
    installed() = finder;
}
