#pragma once
// A component mounted on the chassis: a proxy with facing, footprint, height, weight and
// model.

#include "attachgrid/AttachPointSet.h"
#include "attachgrid/ComponentProxy.h"

class PhysicalProxy : public ComponentProxy {
public:
    PhysicalProxy() = default;
    PhysicalProxy(const PhysicalProxy&) = default;
    PhysicalProxy& operator=(const PhysicalProxy&) = default;
    // Reads a physical component record; footprint, weight and model come from the
    // catalogue. A facing other than n, e, s, w becomes 'n' with a log line.
    PhysicalProxy(const Zumbrelo::List& record, ObsoleteCollector& obsolete);

    int32_t getWeight() const override { return mWeight; }
    void setWeight(int32_t weight) override { mWeight = weight; }
    int32_t getAddedEventType() const override;
    int32_t getRemovedEventType() const override;
    std::unique_ptr<ComponentProxy> clone() const override;
    // 'n' 0, 'w' 90, 's' 180, 'e' 270 degrees.
    float getFacingAngle() const override;
    char getType() const override { return 'P'; }
    Zumbrelo::List toList() const override;

    char getFacing() const { return mFacing; }
    void setFacing(char facing) { mFacing = facing; }
    const AttachPointSet& getAttachPointSet() const { return mFootprint; }
    void setAttachPointSet(const AttachPointSet& footprint) { mFootprint = footprint; }
    float getHeight() const { return mHeight; }
    void setHeight(float height) { mHeight = height; }
    const std::string& getModelName() const { return mModelName; }
    void setModelName(const std::string& name) { mModelName = name; }

    static bool isFacing(char facing) { return facing == 'n' || facing == 'e' || facing == 's' || facing == 'w'; }

private:
    char mFacing = 'n';
    AttachPointSet mFootprint;
    float mHeight = 0.0f;
    int32_t mWeight = 0;
    std::string mModelName;
};
