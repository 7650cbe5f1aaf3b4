#pragma once
// A visible object that rides on another world object: it keeps the parent's ID and a
// frame relative to the parent, and computes its world placement from the parent's frame
// whenever asked. Once the parent is gone it marks itself dead; the tick deletes it.

#include <cstdint>

#include "world/Visible.h"

class ParentedVisible : public Visible {
public:
    // A parent ID of 0 is an error (logged) and is stored all the same.
    ParentedVisible(int32_t parentID, const CoordFrame& localFrame);
    ParentedVisible(const ParentedVisible&) = default;
    ~ParentedVisible() override = default;

    std::unique_ptr<Visible> clone() const override { return std::make_unique<ParentedVisible>(*this); }
    const CoordFrame& getCoordFrame() override { return getPos(); }
    CoordFrame getPosition() override { return getPos(); }
    bool isChildOf(int32_t id) override;
    int32_t getTopNode() override;

    void setParentID(int32_t parentID) { mParentID = parentID; }
    int32_t getParentID() const { return mParentID; }
    void setLocalFrame(const CoordFrame& frame) { mLocalFrame = frame; }
    const CoordFrame& getLocalFrame() const { return mLocalFrame; }
    // The world placement now: the local frame carried by the parent's frame; the last one
    // computed when the parent is gone.
    const CoordFrame& getPos();

private:
    // Set while a request climbs the parent chain: a chain that comes back to this
    // object (scripts can re-parent freely) is reported instead of recursing forever.
    bool mClimbing = false;
    int32_t mParentID;
    CoordFrame mLocalFrame;
    CoordFrame mWorldFrame;
};
