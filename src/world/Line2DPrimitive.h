#pragma once
// A line of a given pixel width between two points of its object, drawn in the fade colour
// with blending on and texturing off, only while switched on.

#include "vm/ScriptRecords.h"
#include "world/GroundPrimitive.h"

class Line2DPrimitive : public GroundPrimitive {
public:
    explicit Line2DPrimitive(const Line2D& line) 
    {
        setLineData(line);
        setActive(false);
    }
    Line2DPrimitive(const Line2DPrimitive&) = default;

    std::unique_ptr<VisiblePrimitive> clone() const override { return std::make_unique<Line2DPrimitive>(*this); }
    // A width of 0 or less draws nothing and logs, every time.
    void draw() override;
    // Centred between the ends, its first axis along the line; a line whose ends meet has
    // a box of zero size at that point with the object's axes.
    bool getBox(OrientedBox& box) const override;

    void setLineData(const Line2D& line)
    {
        mStart = line.p1;
        mEnd = line.p2;
        mWidth = line.value;
    }
    const math::Point& getStart() const { return mStart; }
    const math::Point& getEnd() const { return mEnd; }
    int32_t getWidth() const { return mWidth; }

private:
    math::Point mStart;
    math::Point mEnd;
    int32_t mWidth = 0;
    mutable OrientedBox mBounds;
};
