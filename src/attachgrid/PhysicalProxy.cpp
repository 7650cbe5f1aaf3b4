/*
 * Reads the physical part of a component record after the base part. The facing is checked, the
 * height is read, and footprint, weight and model are taken from the physical catalogue proxy.
 * toList appends these fields after the base record, and getFacingAngle turns the facing letter
 * into degrees.
 */
#include "attachgrid/PhysicalProxy.h"

#include "attachgrid/ObsoleteCollector.h"
#include "attachgrid/ProxyFinder.h"
#include "attachgrid/RecordHelpers.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"

PhysicalProxy::PhysicalProxy(const Zumbrelo::List& record, ObsoleteCollector& obsolete)
    : ComponentProxy(record, obsolete)
{
    // A missing or empty item gives NUL, which fails isFacing; the log prints a space in place of
    // NUL.
    mFacing = getRecordChar(record, "facing");
    if (!isFacing(mFacing)) {
        // State files are user-editable: an unknown facing would break placement.
        ErrorLog::error("PhysicalProxy: component %s has facing '%c'; facing 'n' used\n", getName().c_str(),
                        mFacing == '\0' ? ' ' : mFacing);
        mFacing = 'n';
    }
    record.getFloat("height", mHeight);
    // This is a second lookup, for a physical class only. A class that findProxy found as logical
    // still throws here after the base part has been read.
    const PhysicalProxy* catalogue = ProxyFinder::getInstance()->findPhysicalProxy(getClassName());
    if (catalogue == nullptr) {
        obsolete.componentNotFound(getClassName());
        THROW_TRELMOOR(InvalidComponent, getClassName().c_str());
    }
    // These fields come from the catalogue even though toList writes them into the record.
    mFootprint = catalogue->mFootprint;
    mWeight = catalogue->mWeight;
    mModelName = catalogue->mModelName;
}

int32_t PhysicalProxy::getAddedEventType() const
{
    return event::PhysicalComponentAdded;
}

int32_t PhysicalProxy::getRemovedEventType() const
{
    return event::PhysicalComponentRemoved;
}

std::unique_ptr<ComponentProxy> PhysicalProxy::clone() const
{
    return std::make_unique<PhysicalProxy>(*this);
}

float PhysicalProxy::getFacingAngle() const
{
    switch (mFacing) {
    case 'w': return 90.0f;
    case 's': return 180.0f;
    case 'e': return 270.0f;
    // This case covers 'n' and any other letter stored through setFacing.
    default: return 0.0f;
    }
}

Zumbrelo::List PhysicalProxy::toList() const
{
    Zumbrelo::List record = ComponentProxy::toList();
    record.addChar("facing", mFacing);
    record.addFloat("height", mHeight);
    record.addString("model", mModelName.c_str());
    record.addList("apSet", mFootprint.toList());
    record.addInt("weight", mWeight);
    return record;
}
