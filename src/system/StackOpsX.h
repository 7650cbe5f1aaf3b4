#pragma once
// Script records on a machine's operand stack: converts the Point, Vector and Position
// objects that natives take and return into the game's native values and back. Plain
// values pass straight to the machine's StackOps.

#include <cstdint>
#include <string>

#include "util/math/CoordFrame.h"
#include "util/math/Vector.h"
#include "vm/StackOps.h"
#include "vm/VmData.h"

class StackOpsX {
public:
    // Made for one operation over a machine's stack; owns nothing.
    explicit StackOpsX(StackOps& stackOps) : mStackOps(stackOps) {}
    StackOpsX(const StackOpsX&) = delete;
    StackOpsX& operator=(const StackOpsX&) = delete;

    int32_t popInt() { return mStackOps.popInt(); }
    bool popBool() { return mStackOps.popBool(); }
    float popFloat() { return mStackOps.popFloat(); }
    std::string popString() { return mStackOps.popString(); }
    void popDiscard() { mStackOps.pop(); }
    VmData popData()
    {
        VmData value;
        mStackOps.popData(value);
        return value;
    }
    void pushInt(int32_t i) { mStackOps.pushInt(i); }
    void pushBool(bool b) { mStackOps.pushBool(b); }
    void pushFloat(float f) { mStackOps.pushFloat(f); }
    void pushString(const char* text) { mStackOps.pushString(text); }
    void pushString(const std::string& text) { mStackOps.pushString(text); }

    // Any object whose float members x, y, z are its members 0, 1, 2 (a Point or a Vector).
    // Another value raises VmInvalidType ("pointData.isObject()", a member that is not a
    // float) or VmInternalError (members out of order), which ends the machine's run.
    math::Point popPoint();
    math::Vector popVector();
    // A "Position" object; any other value is logged and gives the default frame. Never raises.
    CoordFrame popPosition();

    // Each leaves one new object on the stack and answers true; false (and the stack as it
    // was) when the object cannot be created.
    bool pushPoint(float x, float y, float z);
    bool pushPoint(const math::Point& point) { return pushPoint(point.x, point.y, point.z); }
    bool pushVector(const math::Vector& vector);
    bool pushPosition(const CoordFrame& frame);

private:
    bool pushTriple(const char* className, const math::Triple& value);

    StackOps& mStackOps;
};
