/*
 * Stores points and times and derives every Bezier segment from them in rebuild, which addPoint,
 * setLooping and both copy operations call. evaluate brings t onto the time axis, wrapping it for
 * a looping curve. It then picks the segment whose start time is the last interior time not after
 * t and evaluates it at t's fraction of that segment's span.
 */
#include "curves/CatmullRom.h"

#include <cmath>

#include "util/ErrorLog.h"

CatmullRom::CatmullRom(const CatmullRom& other)
    : mPoints(other.mPoints), mTimes(other.mTimes), mLooping(other.mLooping)
{
    // The segments are not copied; rebuild derives them from the copied points.
    rebuild();
}

CatmullRom& CatmullRom::operator=(const CatmullRom& other)
{
    if (this != &other) {
        mPoints = other.mPoints;
        mTimes = other.mTimes;
        mLooping = other.mLooping;
        rebuild();
    }
    return *this;
}

void CatmullRom::addPoint(const SizableVector& point, float time)
{
    mPoints.push_back(point);
    mTimes.push_back(time);
    rebuild();
}

void CatmullRom::clear()
{
    mPoints.clear();
    mTimes.clear();
    mSegments.clear();
}

void CatmullRom::setLooping(bool looping)
{
    mLooping = looping;
    rebuild();
}

namespace {

// P + D x along / span; P itself when the span is empty (points sharing their times).
SizableVector along(const SizableVector& p, const SizableVector& d, float along, float span)
{
    if (span == 0.0f)
        return p;
    return p + d * (along / span);
}

} // namespace

void CatmullRom::rebuild()
{
    mSegments.clear();
    const std::size_t n = mPoints.size();
    if (n < 2)
        return;
    std::vector<SizableVector>& p = mPoints;
    const std::vector<float>& t = mTimes;

    if (mLooping) {
        // The stored last point is overwritten with the first; the last time stays and sets the
        // period.
        p[n - 1] = p[0];
        // Quaternions: the closing segment takes the shorter way.
        if (p[n - 1].getSize() == 4 && (p[n - 2] + p[n - 1]).lengthSquared() < (p[n - 2] - p[n - 1]).lengthSquared())
            p[n - 1] *= -1.0f;
    }

    std::vector<SizableVector> out(n);
    std::vector<SizableVector> in(n);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const SizableVector d = p[i + 1] - p[i - 1];
        const float span = 3.0f * (t[i + 1] - t[i - 1]);
        // Example, times 0, 1, 3 around point 1: span 9, so out = p1 + d * 2/9 and in = p1 - d *
        // 1/9.
        out[i] = along(p[i], d, t[i + 1] - t[i], span);
        in[i] = along(p[i], d, -(t[i] - t[i - 1]), span);
    }
    if (mLooping) {
        // The closing point's tangent runs from the second-to-last point to the second, and its
        // span adds the last gap to the first, as if the curve went on past its end.
        const SizableVector d = p[1] - p[n - 2];
        const float span = 3.0f * ((t[n - 1] - t[n - 2]) + (t[1] - t[0]));
        out[0] = along(p[0], d, t[1] - t[0], span);
        in[n - 1] = along(p[0], d, -(t[n - 1] - t[n - 2]), span);
    } else {
        // Open ends lean a sixth of the way toward their neighbour.
        out[0] = p[0] + (p[1] - p[0]) * (1.0f / 6.0f);
        in[n - 1] = p[n - 1] + (p[n - 2] - p[n - 1]) * (1.0f / 6.0f);
    }

    mSegments.resize(n - 1);
    // Segment i runs from point i through out[i] and in[i + 1] to point i + 1; each moved vector
    // is read only once.
    for (std::size_t i = 0; i + 1 < n; ++i)
        mSegments[i].setControlPoints({p[i], std::move(out[i]), std::move(in[i + 1]), p[i + 1]});
}

bool CatmullRom::isOnCurve(float t) const
{
    if (mPoints.size() < 2)
        return false;
    if (mLooping)
        return true;
    return mTimes.front() <= t && t < mTimes.back();
}

SizableVector CatmullRom::evaluate(float t) const
{
    if (!isOnCurve(t)) {
        if (mPoints.empty())
            ErrorLog::error("CatmullRom(%f): value is not on curve because the curve is degenerate (no points).\n",
                            static_cast<double>(t));
        else
            ErrorLog::error("CatmullRom(%f): value is not on curve with %d points, parameter from %f to %f\n",
                            static_cast<double>(t), getCount(), static_cast<double>(mTimes.front()),
                            static_cast<double>(mTimes.back()));
        ErrorLog::suspend(__FILE__, __LINE__, "false");
        return SizableVector();
    }
    const std::size_t n = mPoints.size();
    float x = t;
    if (mLooping) {
        const float period = mTimes[n - 1] - mTimes[0];
        // A period of zero or NaN leaves no time to wrap over, so the first point is the answer.
        if (!(period > 0.0f))
            return mPoints[0];
        float offset = std::fmod(t - mTimes[0], period);
        if (offset < 0.0f)
            offset += period;
        // Adding the period to a tiny negative remainder can round up to exactly the period; that
        // is folded back to the start.
        if (!(offset < period))
            offset = 0.0f;
        x = mTimes[0] + offset;
    }
    std::size_t i = 0;
    // Only interior times are scanned, so x before the second time uses segment 0 and x at or past
    // the last interior time uses the last segment.
    for (std::size_t k = 1; k + 1 < n; ++k)
        if (mTimes[k] <= x)
            i = k;
    const float span = mTimes[i + 1] - mTimes[i];
    // Equal neighbouring times give a zero span; the segment is then evaluated at its start.
    const double u = span != 0.0f ? static_cast<double>((x - mTimes[i]) / span) : 0.0;
    return mSegments[i].evaluate(u);
}
