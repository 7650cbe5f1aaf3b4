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
    if (mDy == 0.0f)
        return false;
    const float tr = -(((p.x - mX0) * mDy - (p.y - mY0) * mDx) / (mDy * 1000.0f));
    if (tr < 0.0f || tr > 1.0f)
        return false;
    const float u = (p.y - mY0) / mDy;
    return u >= 0.0f && u <= 1.0f;
}
