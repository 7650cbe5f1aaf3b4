#pragma once
// Script records on a machine's operand stack: converts the Point, Vector and Position
// objects that natives take and return into the game's native values and back. Plain
// values pass straight to the machine's StackOps.

#include <cstdint>
#include <string>

#include "util/Color.h"
#include "util/math/CoordFrame.h"
#include "util/math/Vector.h"
#include "vm/ScriptRecords.h"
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
    void pushData(const VmData& value) { mStackOps.pushData(value); }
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

    // "Cone", "Box", "Line" and "VisualProperties" objects. Another value, or a record
    // with fewer members than its class has, is logged and gives the default record.
    Cone2D popCone2D();
    Line2D popBox2D();
    Line2D popLine();
    VisualProperties popVisualProperties();
    // True, and the colour filled, when the value is a "Color" object with four members.
    static bool readColor(Color& color, const VmData& value);

    // Each leaves one new object on the stack and answers true; false (and the stack as it
    // was) when the object cannot be created.
    bool pushPoint(float x, float y, float z);
    bool pushPoint(const math::Point& point) { return pushPoint(point.x, point.y, point.z); }
    bool pushVector(const math::Vector& vector);
    bool pushPosition(const CoordFrame& frame);
    // Failures are logged; the stack is then as it was.
    void pushBox2D(const Line2D& box);
    void pushEntityDescription(const EntityDescription& description);

private:
    // The popped record object of the class, or a null value after the operation's lines.
    VmData popRecord(const char* operation, const char* className, const char* noun, int32_t members);
    // A new object of the class on top of the stack with at least n members.
    bool pushRecord(const char* className, int32_t members);
    bool pushTriple(const char* className, const math::Triple& value);

    StackOps& mStackOps;
};
