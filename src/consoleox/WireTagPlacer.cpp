/*
 * Spaces wire tags apart for one frame. placeTags walks the design's wires in order and turns each
 * end into a panel point by adding the wire's end offset to its component's panel position.
 * placeTag asks chooseFraction for a fraction along the wire, stores it on the wire and appends
 * the tag's point to mPlaced. chooseFraction tests against every point already in mPlaced, so the
 * order of the wires decides which tags move. placeTags clears mPlaced and chooseFraction clears
 * mBlocked, and both vectors keep their storage between calls.
 */
#include "consoleox/WireTagPlacer.h"

#include <algorithm>
#include <cmath>

#include "util/ErrorLog.h"
#include "wiring/WiringState.h"

namespace {

// Tags closer than this keep apart; squared below.
constexpr float kTagSpacing = 180.0f;
constexpr float kTagSpacing2 = kTagSpacing * kTagSpacing;

} // namespace

// Each call scans from index 0, skips null slots and returns the first proxy whose id matches.
const ComponentProxy* WireTagPlacer::findProxy(const WSMWiringState& design, int32_t id)
{
    for (int32_t i = 0; i < design.getNumProxies(); ++i)
        if (const ComponentProxy* p = design.getProxy(i); p != nullptr && p->getId() == id)
            return p;
    return nullptr;
}

void WireTagPlacer::placeTags(const WSMWiringState& design)
{
    mPlaced.clear();
    for (int32_t i = 0; i < design.getNumWires(); ++i) {
        const LogicalWire& wire = *design.getWire(i);
        const ComponentProxy* source = findProxy(design, wire.getSourceCompID());
        const ComponentProxy* dest = findProxy(design, wire.getDestCompID());
        if (source == nullptr || dest == nullptr)
            continue; // a wire with a missing end is not drawn either
        // Panel x goes into the point's x and panel y into its z, which is how chooseFraction
        // reads them.
        placeTag(wire,
                 math::Point(source->getPanelX() + wire.getSourceX(), 0.0f, source->getPanelY() + wire.getSourceY()),
                 math::Point(dest->getPanelX() + wire.getDestX(), 0.0f, dest->getPanelY() + wire.getDestY()));
    }
}

void WireTagPlacer::placeTag(const LogicalWire& wire, const math::Point& start, const math::Point& end)
{
    const float t = chooseFraction(start, end);
    wire.setTagPosition(t);
    // The point is remembered so that later wires steer clear of it; start (0,0), end (200,0) and
    // t 0.5 give (100,0).
    mPlaced.emplace_back(start.x + t * (end.x - start.x), 0.0f, start.z + t * (end.z - start.z));
}

float WireTagPlacer::chooseFraction(const math::Point& s, const math::Point& e)
{
    const float dx = e.x - s.x, dy = e.z - s.z;
    const float length2 = dx * dx + dy * dy;
    // A wire between overlapping tiles has no length: its tag sits at its middle.
    if (mPlaced.empty() || length2 <= 0.0f)
        return 0.5f;
    const float length = std::sqrt(length2);
    mBlocked.clear();
    for (const math::Point& q : mPlaced) {
        // F: the foot of the perpendicular from q onto the wire's line, at parameter c.
        const float along = ((q.x - s.x) * dx + (q.z - s.z) * dy) / length2;
        const float fx = s.x + along * dx, fy = s.z + along * dy;
        float c = 0.0f;
        // c derives that parameter again from whichever axis moved, so it never divides by a
        // near-zero component; a foot at the start leaves c at 0.
        if (std::fabs(fx - s.x) > 0.001f)
            c = (fx - s.x) / dx;
        else if (std::fabs(fy - s.z) > 0.001f)
            c = (fy - s.z) / dy;
        const float h2 = (q.x - fx) * (q.x - fx) + (q.z - fy) * (q.z - fy);
        // half is the parameter span on each side of c where the line lies within 180 of q; a tag
        // 100 off a wire of length 400 gives sqrt(32400-10000)/400, about 0.374.
        const float half = h2 < kTagSpacing2 ? std::sqrt(kTagSpacing2 - h2) / length : 0.0f;
        const float lo = std::clamp(c - half, 0.0f, 1.0f);
        const float hi = std::clamp(c + half, 0.0f, 1.0f);
        // Stretches pressed against an end or with no width are skipped.
        if (!(lo < 0.999f && hi > 0.001f && std::fabs(hi - lo) > 0.001f))
            continue;
        // Ordered by start; equal starts keep their insertion order.
        auto at = std::upper_bound(mBlocked.begin(), mBlocked.end(), lo,
                                   [](float value, const Interval& i) { return value < i.lo; });
        at = mBlocked.insert(at, Interval{lo, hi});
        // The new interval swallows each following interval that starts before it ends, widening
        // its end to cover it.
        for (std::size_t k = static_cast<std::size_t>(at - mBlocked.begin()); k < mBlocked.size(); ++k)
            while (k + 1 < mBlocked.size() && mBlocked[k + 1].lo < mBlocked[k].hi) {
                mBlocked[k].hi = std::max(mBlocked[k].hi, mBlocked[k + 1].hi);
                mBlocked.erase(mBlocked.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            }
    }
    // When no interval starts at or before the middle, the middle is free.
    if (mBlocked.empty() || mBlocked.front().lo > 0.5f)
        return 0.5f;
    // last ends up as the last interval starting at or before 0.5.
    const Interval* last = &mBlocked.front();
    for (const Interval& i : mBlocked)
        if (i.lo <= 0.5f)
            last = &i;
    if (last->hi < 0.5f)
        return 0.5f;
    // A stretch covering the whole wire leaves no better place than the middle.
    if (last->lo < 0.001f && last->hi > 0.999f)
        return 0.5f;
    // The nearer end of the stretch wins and a tie goes to hi; [0.3,0.9] gives 0.3 and [0.2,0.6]
    // gives 0.6.
    return last->hi - 0.5f > 0.5f - last->lo ? last->lo : last->hi;
}
