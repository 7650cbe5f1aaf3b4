// Radar natives: a flat circular sector swept around a point finds the moving objects in it,
// runs their radar handlers and keeps them nearest first for radarGetNextID. One result list
// and one cursor serve every radar component; each scan replaces the last one's results.

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/GraphicsDebug.h"
#include "system/Natives.h"
#include "util/Color.h"
#include "vm/StackOpsX.h"
#include "vm/VirtualMachine.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/UnaryObjectFunctor.h"

namespace SystemRadar {

namespace {

constexpr float kReflectTurn = 6.2831855f; // the float nearest to two pi
constexpr float kRangeTurn = 6.283186f;    // the next float above it

class RadarFinderFunctor : public UnaryObjectFunctor<Moving> {
public:
    struct Found {
        int32_t id;
        float distanceSquared;
    };

    void start(const math::Point& source, float centre, float radius, float width, int32_t scanner)
    {
        mSource = source;
        mCentre = centre;
        mRadius = radius;
        mWidth = width;
        mScanner = scanner;
        mHalfWidth = width * 0.5f;
        mStart = centre - mHalfWidth;
        mEnd = centre + mHalfWidth;
        mResults.clear();
    }

    void apply(int32_t id, Moving& object) override
    {
        if (id == mScanner)
            return;
        const math::Point p = object.getPosition().position;
        const float dx = p.x - mSource.x, dy = p.y - mSource.y;
        const float d2 = dx * dx + dy * dy;
        if (d2 > mRadius * mRadius)
            return;
        const float len = std::sqrt(d2);
        float a = len >= 0.0001f ? std::acos(dx / len) : 0.0f;
        if (dy < 0.0f)
            a = kReflectTurn - a;
        while (a < mStart)
            a += kRangeTurn;
        while (a > mEnd)
            a -= kRangeTurn;
        if (a > mStart && a < mEnd) {
            object.invokeRadarHandlers();
            mResults.push_back({id, d2});
        }
    }

    std::vector<Found>& results() { return mResults; }

private:
    math::Point mSource;
    float mCentre = 0.0f;
    float mRadius = 0.0f;
    float mWidth = 0.0f;
    int32_t mScanner = 0;
    float mHalfWidth = 0.0f;
    float mStart = 0.0f;
    float mEnd = 0.0f;
    std::vector<Found> mResults;
};

// The last finished scan's results and radarGetNextID's place in them. Each scan sweeps
// with a finder of its own: a radar handler that scans again (from inside the sweep)
// neither changes the outer scan's cone nor adds to its results; the scan that finishes
// last leaves its results here.
std::vector<RadarFinderFunctor::Found>& lastResults()
{
    static std::vector<RadarFinderFunctor::Found> results;
    return results;
}

std::size_t gCursor = 0;

void sketchEdge(const math::Point& source, float radius, float degrees)
{
    math::Vector edge(1.0f, 0.0f, 0.0f);
    edge.setLength(radius);
    edge.setAzimuth(degToRad(degrees));
    graphics::addDebugVector(source, edge, Color(14), 1);
}

} // namespace

int32_t scan(const math::Point& worldPos, float coneAngle, float scanRadius, float scanWidth, int32_t me)
{
    sketchEdge(worldPos, scanRadius, coneAngle - scanWidth / 2.0f);
    sketchEdge(worldPos, scanRadius, coneAngle + scanWidth / 2.0f);
    if (scanWidth > 180.0f)
        scanWidth = 180.0f;
    else if (!(scanWidth >= 1.0f))
        scanWidth = 1.0f;
    // fmod instead of stepping by a turn: a huge or endless angle must not loop for ever.
    float centre = std::isfinite(coneAngle) ? std::fmod(degToRad(coneAngle), kRangeTurn) : 0.0f;
    if (centre < 0.0f)
        centre += kRangeTurn;
    RadarFinderFunctor f;
    f.start(worldPos, centre, scanRadius, degToRad(scanWidth), me);
    ObjectPool::forEachMoving(f);
    std::stable_sort(f.results().begin(), f.results().end(),
                     [](const auto& a, const auto& b) { return a.distanceSquared < b.distanceSquared; });
    lastResults().swap(f.results());
    gCursor = 0;
    return lastResults().empty() ? 0 : 1;
}

int32_t nextID()
{
    const std::size_t n = gCursor++;
    const auto& results = lastResults();
    return n < results.size() ? results[n].id : 0;
}

void sys_scanRadar(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const math::Point worldPos = ops.popPoint();
    const float coneAngle = ops.popFloat();
    const float radius = ops.popFloat();
    const float width = ops.popFloat();
    const int32_t me = ops.popInt();
    ops.pushInt(scan(worldPos, coneAngle, radius, width, me));
}

void sys_radarGetNextID(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    ops.pushInt(nextID());
}

} // namespace SystemRadar
