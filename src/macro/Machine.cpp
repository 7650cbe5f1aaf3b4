#include "macro/Machine.h"

#include "macro/Errors.h"

namespace Zumbrelo {

Machine& Machine::instance()
{
    static Machine machine;
    return machine;
}

Machine::Machine() { CellPool::instance(); } // outlives the machine

Machine::~Machine() { clearStack(); }

ObjectRef Machine::pop()
{
    if (mStack.empty()) {
        executionError("stack underflow in popo()!!");
    }
    ObjectRef result(mStack.back());
    Zumbrelo::release(mStack.back());
    mStack.pop_back();
    return result;
}

ObjectRef Machine::popValue()
{
    if (mStack.empty()) {
        executionError("stack underflow in popval()!!");
    }
    ObjectRef result(dereference(mStack.back()));
    Zumbrelo::release(mStack.back());
    mStack.pop_back();
    return result;
}

Object* Machine::peek()
{
    if (mStack.empty()) {
        executionError("stack underflow in peeko()!!");
    }
    return mStack.back();
}

void Machine::clearStack() noexcept
{
    while (!mStack.empty()) {
        Object* o = mStack.back();
        mStack.pop_back();
        Zumbrelo::release(o);
    }
}

void setVariable(Object* variable, Object* value)
{
    addRef(value);
    Object* old = variable->first;
    variable->first = value;
    release(old);
}

} // namespace Zumbrelo
