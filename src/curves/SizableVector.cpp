/*
 * Elementwise arithmetic on float vectors whose size is set at run time. The compound operators
 * change the vector in place. The free binary operators take their left operand by value, apply
 * the compound form to that copy and return it. Operations on two vectors share one size check,
 * which reports a mismatch and limits the loop to the shorter length.
 */
#include "curves/SizableVector.h"

#include <algorithm>
#include <cmath>

#include "util/ErrorLog.h"

namespace {

// Returns the smaller size. For sizes 4 and 3, only indices 0 to 2 are combined, and component 3
// of the longer left operand keeps its value.
int commonSize(const SizableVector& a, const SizableVector& b)
{
    if (a.getSize() != b.getSize())
        ErrorLog::suspend(__FILE__, __LINE__, "other.size == size");
    return std::min(a.getSize(), b.getSize());
}

} // namespace

// A negative size is raised to 0, which gives an empty vector.
SizableVector::SizableVector(int size) : mData(static_cast<std::size_t>(std::max(size, 0)), 0.0f) {}

SizableVector::SizableVector(std::initializer_list<float> values) : mData(values) {}

SizableVector& SizableVector::operator+=(const SizableVector& other)
{
    const int n = commonSize(*this, other);
    for (int i = 0; i < n; ++i)
        (*this)[i] += other[i];
    return *this;
}

SizableVector& SizableVector::operator-=(const SizableVector& other)
{
    const int n = commonSize(*this, other);
    for (int i = 0; i < n; ++i)
        (*this)[i] -= other[i];
    return *this;
}

SizableVector& SizableVector::operator*=(float factor)
{
    for (float& v : mData)
        v *= factor;
    return *this;
}

float SizableVector::lengthSquared() const
{
    float sum = 0.0f;
    for (float v : mData)
        sum += v * v;
    return sum;
}

SizableVector& SizableVector::normalize()
{
    const float length = std::sqrt(lengthSquared());
    for (float& v : mData)
        v /= length;
    return *this;
}

SizableVector operator+(SizableVector a, const SizableVector& b) { return a += b; }
SizableVector operator-(SizableVector a, const SizableVector& b) { return a -= b; }
SizableVector operator*(SizableVector a, float factor) { return a *= factor; }
