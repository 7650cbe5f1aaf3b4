/*
 * Converts script Point, Vector and Position objects on the operand stack to native values and
 * back. Pops check the object and its member types before reading. Pushes create the object
 * through pushNewObject and check that it added exactly one entry with at least three members;
 * otherwise they pop back to the height they started from. pushPosition builds each Point or
 * Vector member on the stack and moves it into the Position below, so only the Position remains.
 */
#include "vm/StackOpsX.h"

#include "vm/RecordCells.h"

#include "util/ErrorLog.h"
#include "vm/VmClass.h"
#include "vm/VmException.h"

namespace {

[[noreturn]] void wrongRecordType(int line, const char* condition)
{
    ErrorLog::dumpTraceBack();
    throw VmInvalidType(__FILE__, line, condition);
}

using records::hasMembers;
using records::readFloat;

// Members 0, 1, 2 of a Point or Vector object; false when the value is no such object.
bool readTriple(const VmData& object, math::Triple& out)
{
    // The value must be an object holding at least three members before any member is indexed.
    // readFloat logs a non-float cell but still returns its stored bits.
    if (!hasMembers(object, 3))
        return false;
    out.set(readFloat(object[0]), readFloat(object[1]), readFloat(object[2]));
    return true;
}

} // namespace

math::Point StackOpsX::popPoint()
{
    VmData pointData;
    mStackOps.popData(pointData);
    // The value is already popped, so this throw consumes it.
    if (!pointData.getType().isObject())
        wrongRecordType(__LINE__, "pointData.isObject()");
    const VmClass* pointClass = pointData.getClass();
    VM_CHECK(pointClass);
    // A missing member cannot be a float either.
    const auto isFloat = [pointClass](int32_t index) {
        return index >= 0 && pointClass->getFieldType(index) == VMFLOAT;
    };
    const int32_t xIndex = pointClass->findField("x");
    const int32_t yIndex = pointClass->findField("y");
    const int32_t zIndex = pointClass->findField("z");
    // The type checks run before the order checks. A missing or non-float member raises
    // VmInvalidType, while float members in the wrong order only fail VM_CHECK.
    if (!isFloat(xIndex))
        wrongRecordType(__LINE__, "pointClass->getFieldType(xIndex) == VMFLOAT");
    if (!isFloat(yIndex))
        wrongRecordType(__LINE__, "pointClass->getFieldType(yIndex) == VMFLOAT");
    if (!isFloat(zIndex))
        wrongRecordType(__LINE__, "pointClass->getFieldType(zIndex) == VMFLOAT");
    VM_CHECK(xIndex == 0);
    VM_CHECK(yIndex == 1);
    VM_CHECK(zIndex == 2);
    // Members are read by position, which is why x, y, z must be members 0, 1, 2.
    return math::Point(readFloat(pointData[0]), readFloat(pointData[1]), readFloat(pointData[2]));
}

math::Vector StackOpsX::popVector()
{
    // Any object that passes popPoint's checks becomes a Vector; the class name is never compared.
    const math::Point p = popPoint();
    return math::Vector(p.x, p.y, p.z);
}

CoordFrame StackOpsX::popPosition()
{
    VmData position;
    mStackOps.popData(position);
    const VmType type = position.getType();
    if (!type.isObject()) {
        type.getClassID(); // logs that the type is no class
        ErrorLog::error("StackOpsX::popPosition(): VmData on mStack isn't even a class (type id is %d)!\n",
                        type.code());
        return CoordFrame();
    }
    const std::string className = position.getClassName();
    if (className != "Position") {
        ErrorLog::error("StackOpsX::popPosition(): Class on mStack ain't a position, it's a %s.\n",
                        className.c_str());
        return CoordFrame();
    }
    // Scripts fill the members; one left null or holding another value must not end the
    // native that asked, so the frame falls back to its default.
    math::Triple parts[3];
    try {
        for (int32_t i = 0; i < 3; ++i) {
            // The size check comes first, so position[i] is never indexed past the object's
            // members. A Position with two members fails at i == 2 and gives the default frame.
            if (i >= position.size() || !readTriple(position[i], parts[i])) {
                ErrorLog::error("StackOpsX::popPosition(): Member %d of the position isn't a Point or Vector.\n",
                                i);
                return CoordFrame();
            }
        }
    } catch (const VmException& e) {
        // A VmException raised while reading the members is logged here instead of reaching the
        // native.
        ErrorLog::error("StackOpsX::popPosition(): %s\n", e.getMessage());
        return CoordFrame();
    }
    return CoordFrame(math::Point(parts[0].x, parts[0].y, parts[0].z),
                      math::Vector(parts[1].x, parts[1].y, parts[1].z),
                      math::Vector(parts[2].x, parts[2].y, parts[2].z));
}

bool StackOpsX::pushTriple(const char* className, const math::Triple& value)
{
    const uint32_t height = mStackOps.size();
    // An init that leaves anything other than exactly one new entry also counts as failure, and
    // everything above the starting height is dropped.
    if (!mStackOps.pushNewObject(className) || mStackOps.size() != height + 1) {
        mStackOps.popToSize(height);
        return false;
    }
    // A copy: the cells are written through the object's own reference.
    VmData object = mStackOps.top();
    if (!hasMembers(object, 3)) {
        ErrorLog::error("StackOpsX::push%s(): the new %s has fewer than three members.\n", className,
                        className);
        mStackOps.popToSize(height);
        return false;
    }
    object[0].setFloat(value.x);
    object[1].setFloat(value.y);
    object[2].setFloat(value.z);
    return true;
}

bool StackOpsX::pushPoint(float x, float y, float z)
{
    return pushTriple("Point", math::Triple(x, y, z));
}

bool StackOpsX::pushVector(const math::Vector& vector)
{
    return pushTriple("Vector", vector);
}

bool StackOpsX::pushPosition(const CoordFrame& frame)
{
    const uint32_t height = mStackOps.size();
    if (!mStackOps.pushNewObject("Position") || mStackOps.size() != height + 1) {
        mStackOps.popToSize(height);
        return false;
    }
    if (!hasMembers(mStackOps.top(), 3)) {
        ErrorLog::error("StackOpsX::pushPosition(): the new Position has fewer than three members.\n");
        mStackOps.popToSize(height);
        return false;
    }
    for (int32_t i = 0; i < 3; ++i) {
        // Member 0 is the frame's position as a Point; member 1 is forward and member 2 is up,
        // each as a Vector.
        const bool made = i == 0 ? pushPoint(frame.position) : pushVector(i == 1 ? frame.forward : frame.up);
        if (!made) {
            // Half a Position is no argument: the caller sees the stack as it was.
            mStackOps.popToSize(height);
            return false;
        }
        // Popping the member leaves the Position on top again, and the member is stored through a
        // copy of its reference. After each pass the stack is one entry above the starting height.
        const VmData member = popData();
        VmData position = mStackOps.top();
        position[i] = member;
    }
    return true;
}
