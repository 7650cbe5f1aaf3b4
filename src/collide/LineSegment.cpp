#include "collide/LineSegment.h"

#include "collide/CollisionData.h"

math::Vector LineSegment::getNormal() const
{
    math::Vector n(-mDy, mDx, 0.0f);
    return n.normalizeSafe();
}

bool LineSegment::intersect(const LineSegment& other, CollisionData& out) const
{
    const float dX = other.mX0 - mX0;
    const float dY = other.mY0 - mY0;
    const float den = mDy * other.mDx - mDx * other.mDy;
    if (den > -0.00001f && den < 0.00001f)
        return false;
    const float c = -((dX * mDy - dY * mDx) / den);
    if (c < 0.0f || c > 1.0f)
        return false;
    const float g = -((dY * other.mDx - dX * other.mDy) / (mDx * other.mDy - mDy * other.mDx));
    if (g < 0.0f || g > 1.0f)
        return false;
    out.setPoint(other.pointAt(c));
    out.setFraction(c);
    return true;
}

bool LineSegment::crossesRayFrom(const math::Point& p) const
{
    // The edge counts when its ends lie on either side of the ray's height, one end taken
    // as above when it is higher than the ray and as below otherwise: a corner the ray
    // passes through is counted once for the two edges that meet there, and an edge that
    // is all but level (a box turned by a rounded angle) is counted like its neighbours.
    // Counting both edges at a shared corner, or dividing by a height near zero, made boxes
    // far apart contain each other's corners.
    const float y1 = mY0 + mDy;
    if ((mY0 > p.y) == (y1 > p.y))
        return false; // level edges too
    const float crossingX = mX0 + (p.y - mY0) / mDy * mDx;
    const float along = crossingX - p.x;
    return along >= 0.0f && along <= 1000.0f;
}
