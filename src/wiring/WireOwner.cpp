/*
 * Stores the current owner in one function-local static pointer shared by both accessors.
 */
#include "wiring/WireOwner.h"

namespace {

WireOwner*& current()
{
    static WireOwner* owner = nullptr;
    return owner;
}

} // namespace

WireOwner* WireOwner::getCurrent()
{
    return current();
}

void WireOwner::setCurrent(WireOwner* owner)
{
    current() = owner;
}
