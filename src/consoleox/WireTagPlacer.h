#pragma once
// Decides where along each wire its tag (the arrow that marks its direction and serves as
// its handle) sits, so that tags keep apart: a tag goes to the middle of its wire unless
// an earlier tag of this frame lies within 180 panel units of that stretch, in which case
// it moves to the nearer end of the blocked stretch. Tags of hidden wires count too.

#include <cstdint>
#include <vector>

#include "util/math/Vector.h"

class ComponentProxy;
class LogicalWire;
class WSMWiringState;

class WireTagPlacer {
public:
    // Places the tags of every wire of the design, in order; a wire with a missing end
    // gets no tag. Tag positions are drawing state: placing them is no edit of the design.
    void placeTags(const WSMWiringState& design);
    // Sets the wire's tag position for the wire from start to end and keeps its point.
    void placeTag(const LogicalWire& wire, const math::Point& start, const math::Point& end);
    // The component with the id, by a linear search; null when none.
    static const ComponentProxy* findProxy(const WSMWiringState& design, int32_t id);

    const std::vector<math::Point>& placedPoints() const { return mPlaced; }

private:
    struct Interval {
        float lo;
        float hi;
    };
    float chooseFraction(const math::Point& start, const math::Point& end);

    // Panel points as x and z; kept between frames so that drawing allocates nothing.
    std::vector<math::Point> mPlaced;
    std::vector<Interval> mBlocked;
};
