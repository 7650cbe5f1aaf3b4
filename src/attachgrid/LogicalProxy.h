/*
 * Declares the logical proxy kind: every record field is read by the base constructor, and weight
 * and facing are fixed answers.
 */
#pragma once
// A logical component: a proxy without weight, facing or footprint.

#include "attachgrid/ComponentProxy.h"

class LogicalProxy : public ComponentProxy {
public:
    LogicalProxy() = default;
    LogicalProxy(const LogicalProxy&) = default;
    LogicalProxy& operator=(const LogicalProxy&) = default;
    LogicalProxy(const Zumbrelo::List& record, ObsoleteCollector& obsolete) : ComponentProxy(record, obsolete) {}

    int32_t getWeight() const override { return 0; }
    // The weight always stays 0, so a weight set here is dropped.
    void setWeight(int32_t) override {}
    int32_t getAddedEventType() const override;
    int32_t getRemovedEventType() const override;
    std::unique_ptr<ComponentProxy> clone() const override;
    float getFacingAngle() const override { return 0.0f; }
    char getType() const override { return 'L'; }
};
