// Cone, Box, Line, VisualProperties, Color and EntityDescription records.

#include "vm/StackOpsX.h"

#include "vm/RecordCells.h"

#include "util/ErrorLog.h"
#include "vm/VmException.h"

namespace {

// Upper bound on a cone's point count. Larger integer counts are logged and cut down to it.
constexpr int32_t kMaxConePoints = 360;

using records::hasMembers;
using records::readFloat;
using records::readInt;

// The x, y, z of a Point (or Vector) member; false when the member holds no such object.
bool readPoint(const VmData& member, math::Point& out)
{
    // hasMembers is false for a null object and for one with fewer than three members, so a
    // non-object or short object is refused before any member is indexed.
    if (!hasMembers(member, 3))
        return false;
    // Members are read as floats in x, y, z order. The class name is not checked, so any object
    // with three members is accepted.
    out = math::Point(readFloat(member[0]), readFloat(member[1]), readFloat(member[2]));
    return true;
}

// The two Point members that open a Box or Line record; false, logged, when one isn't a Point.
bool readEnds(const VmData& record, const char* operation, const char* className, math::Point (&ends)[2])
{
    // Stops at the first end that is not a Point and logs its index, 0 or 1. When index 1 fails,
    // ends[0] has already been written.
    for (int32_t i = 0; i < 2; ++i) {
        if (!readPoint(record[i], ends[i])) {
            ErrorLog::error("StackOpsX::%s(): Member %d of the %s isn't a Point.\n", operation, i, className);
            return false;
        }
    }
    return true;
}

} // namespace

// Pops one value, whatever its kind. It is returned only when it is an object whose class name
// equals className exactly and that has at least members members. Otherwise a default VmData is
// returned, and the callers test its type for that case.
VmData StackOpsX::popRecord(const char* operation, const char* className, const char* noun,
                            int32_t members)
{
    VmData record = popData();
    const VmType type = record.getType();
    if (!type.isObject()) {
        type.getClassID(); // logs that the type is no class
        ErrorLog::error("StackOpsX::%s(): VmData on mStack isn't even a class (type id is %d)!\n", operation,
                        type.code());
        return VmData();
    }
    const std::string name = record.getClassName();
    if (name != className) {
        ErrorLog::error("StackOpsX::%s(): Class on mStack ain't a %s, it's a %s.\n", operation, noun, name.c_str());
        return VmData();
    }
    // A null object or a class of fewer members than the record has: nothing past its block is read.
    if (!hasMembers(record, members)) {
        ErrorLog::error("StackOpsX::%s(): The %s has fewer than %d members.\n", operation, className, members);
        return VmData();
    }
    return record;
}

Cone2D StackOpsX::popCone2D()
{
    Cone2D cone;
    // A Cone record has four members in this order: spread angle, direction, range and point
    // count. On any failure the default Cone2D is returned.
    const VmData record = popRecord("popCone2D", "Cone", "cone", 4);
    if (record.getType().isObject()) {
        cone.spreadAngle = readFloat(record[0]);
        cone.direction = readFloat(record[1]);
        cone.range = readFloat(record[2]);
        // A float's bits read as a count would ask for about a billion points.
        cone.numPoints = readInt(record[3]);
        // A count that is not a VMINT falls back to the count of a default-constructed Cone2D. An
        // integer above the bound is cut down, for example 1000 becomes 360.
        if (!record[3].isa(VMINT)) {
            cone.numPoints = Cone2D().numPoints;
        } else if (cone.numPoints > kMaxConePoints) {
            ErrorLog::error("StackOpsX::popCone2D(): %d points asked, cut to %d.\n", cone.numPoints, kMaxConePoints);
            cone.numPoints = kMaxConePoints;
        }
    }
    return cone;
}

Line2D StackOpsX::popBox2D()
{
    Line2D box;
    // Only the two corner Points are needed. Any failure returns the default Line2D unchanged.
    const VmData record = popRecord("popBox2D", "Box", "Box", 2);
    if (!record.getType().isObject())
        return box;
    math::Point corners[2];
    if (!readEnds(record, "popBox2D", "Box", corners))
        return box;
    // The corners' z values are dropped to 0. value is set to 1 only when both corners were read.
    box.p1 = math::Point(corners[0].x, corners[0].y, 0.0f);
    box.p2 = math::Point(corners[1].x, corners[1].y, 0.0f);
    box.value = 1;
    return box;
}

Line2D StackOpsX::popLine()
{
    Line2D line;
    // A Line has two Point ends and an integer third member. The ends keep their z values, unlike
    // a box's corners.
    const VmData record = popRecord("popLine", "Line", "line", 3);
    if (!record.getType().isObject())
        return line;
    math::Point ends[2];
    if (!readEnds(record, "popLine", "Line", ends))
        return line;
    line.p1 = ends[0];
    line.p2 = ends[1];
    line.value = readInt(record[2]);
    return line;
}

bool StackOpsX::readColor(Color& color, const VmData& value)
{
    // Logs nothing. On false, color is left untouched, because the setters run only after every
    // check has passed.
    if (!value.getType().isObject() || value.getClassName() != "Color" || !hasMembers(value, 4))
        return false;
    color.setRedF(readFloat(value[0]));
    color.setGreenF(readFloat(value[1]));
    color.setBlueF(readFloat(value[2]));
    color.setAlphaF(readFloat(value[3]));
    return true;
}

VisualProperties StackOpsX::popVisualProperties()
{
    VisualProperties properties;
    const VmData record = popRecord("popVisualProperties", "VisualProperties", "VisualProperties", 4);
    if (!record.getType().isObject())
        return properties;
    // Pointers to the two fields let one loop fill both. A failed color is logged and replaced by
    // Color(0, 0, 0, 255), and the loop goes on to the next member. The fade fields are read in
    // either case.
    Color* colors[2] = {&properties.color1, &properties.color2};
    for (int32_t i = 0; i < 2; ++i) {
        if (!readColor(*colors[i], record[i])) {
            ErrorLog::error("StackOpsX::popVisualProperties(): Couldn't get color off stack.\n");
            *colors[i] = Color(0, 0, 0, 255);
        }
    }
    properties.fadeMode = readInt(record[2]);
    properties.fadeTime = readFloat(record[3]);
    return properties;
}

bool StackOpsX::pushRecord(const char* className, int32_t members)
{
    // The stack height before the push. Every failure path trims back to it, so a failed push
    // leaves the stack as it was.
    const uint32_t height = mStackOps.size();
    // A push that reports success is still refused unless it grew the stack by exactly one value.
    if (!mStackOps.pushNewObject(className) || mStackOps.size() != height + 1) {
        mStackOps.popToSize(height);
        return false;
    }
    // The new object must have room for every member the caller is about to write.
    if (!hasMembers(mStackOps.top(), members)) {
        mStackOps.popToSize(height);
        return false;
    }
    return true;
}

void StackOpsX::pushBox2D(const Line2D& box)
{
    // Taken before the record is pushed, so that a failed corner push also removes the half-built
    // record.
    const uint32_t height = mStackOps.size();
    if (!pushRecord("Box", 2)) {
        ErrorLog::error("StackOpsX::pushBox2D(): Couldn't allocate validated object.\n");
        return;
    }
    for (int32_t i = 0; i < 2; ++i) {
        if (!pushPoint(i == 0 ? box.p1 : box.p2)) {
            ErrorLog::error("StackOpsX::pushBox2D(): Couldn't allocate validated object.\n");
            mStackOps.popToSize(height);
            return;
        }
        // pushPoint leaves the corner above the record. Popping it puts the record back on top,
        // and the corner is then written into member i.
        const VmData corner = popData();
        VmData record = mStackOps.top();
        record[i] = corner;
    }
}

void StackOpsX::pushEntityDescription(const EntityDescription& description)
{
    const uint32_t height = mStackOps.size();
    if (!pushRecord("EntityDescription", 7)) {
        ErrorLog::error("StackOpsX::pushEntityDescription(): initObject failed!\n");
        return;
    }
    // Members 2 to 6 hold these five flags in this order. For example, i = 4 reads flags[2], which
    // is isArena. Each flag is pushed as a bool of value != 0.
    const uint8_t flags[5] = {description.isVehicle, description.isSlowProjectile, description.isArena,
                              description.sameTeam, description.valid};
    for (int32_t i = 0; i < 7; ++i) {
        if (i == 0) {
            // Only pushPoint's result is checked. pushInt and pushBool are assumed to push one
            // value each before the pop below.
            pushInt(description.objectID);
        } else if (i == 1) {
            if (!pushPoint(description.position)) {
                ErrorLog::error("StackOpsX::pushEntityDescription(): initObject failed!\n");
                mStackOps.popToSize(height);
                return;
            }
        } else {
            pushBool(flags[i - 2] != 0);
        }
        const VmData member = popData();
        VmData record = mStackOps.top();
        record[i] = member;
    }
}
