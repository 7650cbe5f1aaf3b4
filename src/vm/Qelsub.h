#pragma once
// A call of a script method from native code: records the operand-stack height, lets the
// caller push arguments, runs the method to its return, and puts the stack back when the
// call fails or is never made. The caller pushes the arguments as compiled code does, from
// the last to the first, so that the first argument lies directly below the target.

#include <cstdint>
#include <ostream>
#include <string>

#include "util/TraceBack.h"
#include "vm/StackOps.h"
#include "vm/VmData.h"
#include "vm/VmException.h"

class CoordFrame;
class VirtualMachine;

class Qelsub {
public:
    // target null: the machine's own script object.
    Qelsub(VirtualMachine* vm, VmData* target);
    Qelsub(VirtualMachine* vm, const std::string& name);
    Qelsub(VirtualMachine* vm, VmData* target, const std::string& name);
    virtual ~Qelsub();
    Qelsub(const Qelsub&) = delete;
    Qelsub& operator=(const Qelsub&) = delete;

    bool call(const std::string& name);
    bool succeeded() const { return mSucceeded; }
    StackOps& getStackOps();

    // Argument pushes through the call itself: a later failure or no call pops them.
    void pushInt(int32_t i);
    void pushBool(bool b);
    void pushFloat(float f);
    void pushString(const std::string& s);
    void pushData(const VmData& value);
    // A "Position" object argument; false (nothing pushed) when it cannot be made.
    bool pushPosition(const CoordFrame& frame);

protected:
    // Logs a result that could not be popped; the call counts as failed.
    void resultFailed(const std::string& name, const VmException& e);
    void resultMissing(const std::string& name);
    void argumentPushed()
    {
        mSucceeded = false;
        mCalled = false;
    }

    VirtualMachine* mVM;
    VmData* mTarget;
    bool mSucceeded = false;
    bool mCalled = false;
    uint32_t mHeight;
};

// Names a native-to-script call in the live trace frames.
class QelfuncTrace : public TraceBack {
public:
    QelfuncTrace(const VirtualMachine* vm, const VmData* target, const std::string& method)
        : mVM(vm), mTarget(target), mMethod(method)
    {
    }
    void print(std::ostream& out) const override;

private:
    const VirtualMachine* mVM;
    const VmData* mTarget;
    const std::string& mMethod;
};
