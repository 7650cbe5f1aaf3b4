#pragma once
// The least of a moving object that the pool and the tick need: the motion passes. The
// rigid-body state and its integration come with the moving-objects work, which overrides
// these.

#include "world/Visible.h"

class Moving : public Visible {
public:
    Moving() = default;
    Moving(const Moving&) = default;
    Moving& operator=(const Moving&) = default;
    ~Moving() override = default;

    std::unique_ptr<Visible> clone() const override { return std::make_unique<Moving>(*this); }

    // Moves to where the object will be at `time` (seconds since the clock's reset).
    virtual void projectMotion(double /*time*/) {}
    virtual void applyProjectedPosition() {}
    virtual void FinalizeKinematics() {}
    virtual void afterFinalize() {}
};
