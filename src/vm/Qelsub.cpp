/*
 * Carries out a native call of a script method. The constructor records the stack height before
 * any argument is pushed. Each argument push marks the call as pending again. call, or else the
 * destructor, puts that height back whenever the call fails or no call follows the last push.
 */
#include "vm/Qelsub.h"

#include "util/ErrorLog.h"
#include "vm/VirtualMachine.h"

Qelsub::Qelsub(VirtualMachine* vm, VmData* target)
    : mVM(vm), mTarget(target), mHeight(vm->getStackOps().size())
{
}

Qelsub::Qelsub(VirtualMachine* vm, const std::string& name) : Qelsub(vm, nullptr, name) {}

Qelsub::Qelsub(VirtualMachine* vm, VmData* target, const std::string& name) : Qelsub(vm, target)
{
    call(name);
}

// mCalled is false both when no call was made and when arguments were pushed after the last call,
// so those arguments are popped here. After a call, the stack is left as the call ended it.
Qelsub::~Qelsub()
{
    if (!mCalled)
        mVM->getStackOps().popToSize(mHeight);
}

StackOps& Qelsub::getStackOps()
{
    return mVM->getStackOps();
}

bool Qelsub::call(const std::string& name)
{
    const int32_t result = mVM->callMethod(name, 0, mTarget);
    mSucceeded = isRunSuccess(result);
    // On failure, everything above the recorded height is dropped, arguments included. mCalled is
    // set either way, so the destructor leaves a successful call's results alone.
    if (!mSucceeded)
        mVM->getStackOps().popToSize(mHeight);
    mCalled = true;
    return mSucceeded;
}

void Qelsub::pushInt(int32_t i)
{
    getStackOps().pushInt(i);
    argumentPushed();
}

void Qelsub::pushBool(bool b)
{
    getStackOps().pushBool(b);
    argumentPushed();
}

void Qelsub::pushFloat(float f)
{
    getStackOps().pushFloat(f);
    argumentPushed();
}

void Qelsub::pushString(const std::string& s)
{
    getStackOps().pushString(s);
    argumentPushed();
}

void Qelsub::pushData(const VmData& value)
{
    getStackOps().pushData(value);
    argumentPushed();
}

void Qelsub::resultFailed(const std::string& name, const VmException& e)
{
    ErrorLog::error("Qelfunc(%s): result not popped: %s\n", name.c_str(), e.getMessage());
    mSucceeded = false;
    // Unlike resultMissing, this also drops whatever still lies above the recorded height after
    // the failed pop.
    getStackOps().popToSize(mHeight);
}

void Qelsub::resultMissing(const std::string& name)
{
    ErrorLog::error("Qelfunc(%s): the method left no result\n", name.c_str());
    mSucceeded = false;
}

void QelfuncTrace::print(std::ostream& out) const
{
    out << "In Qelfunc";
    if (mVM != nullptr)
        out << " for VM " << mVM->getName();
    if (mTarget != nullptr)
        out << " on " << *mTarget;
    out << ", calling " << mMethod << "\n";
}
