/*
 * Gives logical proxies their own added and removed event types and a clone that copies the whole
 * proxy.
 */
#include "attachgrid/LogicalProxy.h"

#include "event/EventTypes.h"

int32_t LogicalProxy::getAddedEventType() const
{
    return event::LogicalComponentAdded;
}

int32_t LogicalProxy::getRemovedEventType() const
{
    return event::LogicalComponentRemoved;
}

std::unique_ptr<ComponentProxy> LogicalProxy::clone() const
{
    return std::make_unique<LogicalProxy>(*this);
}
