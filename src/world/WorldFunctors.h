#pragma once
// The passes of the tick and of drawing, one function object each over one class pool.

#include <cstdint>
#include <vector>

#include "world/Moving.h"
#include "world/Thinking.h"
#include "world/UnaryObjectFunctor.h"
#include "world/Visible.h"

class UpdateVMsFunctor : public UnaryObjectFunctor<Thinking> {
public:
    explicit UpdateVMsFunctor(float newTimePassed);
    void apply(int32_t, Thinking& object) override { object.tick(mTimePassed); }

private:
    float mTimePassed;
};

class ProjectMotionFunctor : public UnaryObjectFunctor<Moving> {
public:
    explicit ProjectMotionFunctor(double time) : mTime(time) {}
    void apply(int32_t, Moving& object) override
    {
        object.projectMotion(mTime);
        object.applyProjectedPosition();
    }

private:
    double mTime;
};

class GenVisibleMatricesFunctor : public UnaryObjectFunctor<Visible> {
public:
    void apply(int32_t, Visible& object) override { object.genMatrices(); }
};

class GenVisibleBoxesFunctor : public UnaryObjectFunctor<Visible> {
public:
    void apply(int32_t, Visible& object) override { object.genBoxes(); }
};

class ExpireObjectsFunctor : public UnaryObjectFunctor<Visible> {
public:
    explicit ExpireObjectsFunctor(float elapsed) : mElapsed(elapsed) {}
    void apply(int32_t, Visible& object) override { object.expire(mElapsed); }

private:
    float mElapsed;
};

// Collects the IDs of the dead objects, ascending.
class TopLevelMarkAllChildrenDeadFunctor : public UnaryObjectFunctor<Visible> {
public:
    void apply(int32_t id, Visible& object) override
    {
        if (object.isDead())
            mDead.push_back(id);
    }
    const std::vector<int32_t>& dead() const { return mDead; }

private:
    std::vector<int32_t> mDead;
};

// Marks every parented object whose parent chain holds the ID dead, then its descendants;
// objects already dead are passed over.
class MarkAllChildrenDeadFunctor : public UnaryObjectFunctor<Visible> {
public:
    explicit MarkAllChildrenDeadFunctor(int32_t parentID) : mParentID(parentID) {}
    void apply(int32_t id, Visible& object) override;

private:
    int32_t mParentID;
};

class DeleteDeadObjectsFunctor : public UnaryObjectFunctor<Visible> {
public:
    explicit DeleteDeadObjectsFunctor(float elapsed) : mElapsed(elapsed) {}
    void apply(int32_t id, Visible& object) override;

private:
    [[maybe_unused]] float mElapsed;
};

class FinalizeKinematicsFunctor : public UnaryObjectFunctor<Moving> {
public:
    void apply(int32_t, Moving& object) override
    {
        object.FinalizeKinematics();
        object.afterFinalize();
    }
};

// The bounding boxes of every object but the arena to the geometry debug output.
class OutputVisibleFunctor : public UnaryObjectFunctor<Visible> {
public:
    explicit OutputVisibleFunctor(int32_t arenaID) : mArenaID(arenaID) {}
    void apply(int32_t id, Visible& object) override;

private:
    int32_t mArenaID;
};

class DrawOpaqueFunctor : public UnaryObjectFunctor<Visible> {
public:
    void apply(int32_t id, Visible& object) override;
};

class DrawAlphaFunctor : public UnaryObjectFunctor<Visible> {
public:
    void apply(int32_t id, Visible& object) override;
};
