#pragma once
// Small readers shared by the design records.

#include <string>

#include "macro/List.h"
#include "util/math/Vector.h"

// The point list of `name` ("x", "y", "z" as text); the origin's coordinates stay for
// missing items.
inline void getRecordPoint(const Zumbrelo::List& record, const char* name, math::Point& point)
{
    Zumbrelo::ZumbPointList points;
    static_cast<Zumbrelo::List&>(points) = record;
    points.getPoint(name, point);
}

// The first character of a string item; NUL when it is empty or missing.
inline char getRecordChar(const Zumbrelo::List& record, const char* name)
{
    std::string text;
    record.getString(name, text);
    return text.empty() ? '\0' : text[0];
}
