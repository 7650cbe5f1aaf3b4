#pragma once
// The script components a world object carries (vehicles, the arena): the master list
// with its summed weight and point cost, and the physical components placed on the
// attach-point grids of the holder's chassis model, each shown by a visible part that
// rides on the holder.

#include <cstdint>
#include <map>
#include <vector>

#include "attachgrid/APGridList.h"
#include "util/math/CoordFrame.h"
#include "vm/VmData.h"

class PhysicsData;
class VirtualMachine;

class ComponentHolder {
public:
    ComponentHolder() = default;
    // Copies the components, placements, grids, reference point and totals; the copy
    // starts without a machine and without physics data.
    ComponentHolder(const ComponentHolder& other);
    ComponentHolder& operator=(const ComponentHolder&) = delete;
    // Marks the placed parts for deletion.
    virtual ~ComponentHolder();

    // Adds a script component of the holder's machine; true when it is (or already was) held.
    virtual bool addComponent(const VmData& component);
    // Places a physical component on the grids at (x, y) facing 'n', 's', 'e' or 'w'.
    virtual bool placePhysicalComponent(const VmData& component, float x, float y, char facing);
    // The chassis model's attach-point grids and reference point.
    virtual bool setPhysicsData(const PhysicsData& physicsData);
    virtual bool hasPhysicsData() const { return mHasPhysicsData; }
    // True when every physical component added has been placed (each missing one logged).
    virtual bool allPhysicalComponentsPlaced();
    virtual float getWeight() const { return mWeight; }
    virtual void setWeight(float weight) { mWeight = weight; }
    virtual int32_t getPointCost() const { return mPointCost; }
    virtual void setPointCost(int32_t cost) { mPointCost = cost; }

    // Where the component's part is now; the frame at the origin (logged) when it was not placed.
    CoordFrame getComponentPosition(const VmData& component);

    const std::vector<VmData>& getComponents() const { return mComponents; }
    int32_t getPlacedID(const VmData& component) const;
    // Places the parts' matrices and boxes again after the holder moved outside the
    // tick's passes (a collision response); a part that is gone ends the refresh.
    void refreshPlacedParts();
    APGridList& getGridList() { return mGridList; }
    const math::Point& getReferencePoint() const { return mReferencePoint; }

private:
    // Same type, machine and object, as value equality has it.
    struct DataOrder {
        bool operator()(const VmData& a, const VmData& b) const;
    };
    // The component's machine; false (logged) when it has none or is not this holder's.
    bool checkMachine(const VmData& component, const char* operation);

    std::vector<VmData> mComponents;
    std::map<VmData, int32_t, DataOrder> mPlaced;
    VirtualMachine* mMachine = nullptr;
    APGridList mGridList;
    math::Point mReferencePoint;
    float mWeight = 0.0f;
    int32_t mPointCost = 0;
    bool mHasPhysicsData = false;
};
