/*
 * Implements the checked setters of CollisionData.
 */
#include "collide/CollisionData.h"

#include <cmath>

#include "util/ErrorLog.h"

void CollisionData::setTime(double newTime)
{
    // The check reports the error, and the value is still stored afterwards.
    if (newTime < 0.0)
        ErrorLog::suspend(__FILE__, __LINE__, "newTime >= 0");
    if (std::isnan(newTime))
        ErrorLog::suspend(__FILE__, __LINE__, "!_isnan(newTime)");
    time = newTime;
}

void CollisionData::setT(double newT)
{
    if (newT < 0.0)
        ErrorLog::suspend(__FILE__, __LINE__, "t >= 0");
    t = newT;
}
