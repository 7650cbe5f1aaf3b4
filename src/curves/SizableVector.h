#pragma once
// Curves: time-keyed interpolating curves over vectors of a size chosen at run time, used by
// the camera rails for positions (3 components) and orientations (4 quaternion components).
// The module uses only util.
//
// SizableVector: a vector of floats whose size is fixed when it is made.

#include <vector>

class SizableVector {
public:
    SizableVector() = default;
    // `size` components, all 0.
    explicit SizableVector(int size);
    SizableVector(std::initializer_list<float> values);

    int getSize() const { return static_cast<int>(mData.size()); }
    float& operator[](int i) { return mData[static_cast<std::size_t>(i)]; }
    float operator[](int i) const { return mData[static_cast<std::size_t>(i)]; }

    // Vectors of different sizes are a programming error: reported, and only the
    // components present in both are combined.
    SizableVector& operator+=(const SizableVector& other);
    SizableVector& operator-=(const SizableVector& other);
    SizableVector& operator*=(float factor);
    // Divides by the Euclidean length (no check for zero length).
    SizableVector& normalize();
    float lengthSquared() const;

private:
    std::vector<float> mData;
};

SizableVector operator+(SizableVector a, const SizableVector& b);
SizableVector operator-(SizableVector a, const SizableVector& b);
SizableVector operator*(SizableVector a, float factor);
