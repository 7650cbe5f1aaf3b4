// The handlers of the opcode table: operators and stack operations run by CALL_BUILTIN.
// Handlers with two operands pop the right one first.

#include <climits>

#include "macro/Engine.h"
#include "macro/Errors.h"
#include "macro/Interpreter.h"
#include "macro/Machine.h"
#include "macro/Output.h"
#include "macro/Routines.h"

namespace Zumbrelo::handler {

namespace {

Machine& machine() { return Machine::instance(); }

Object* truth(bool value) { return value ? Engine::instance().trueValue() : nullptr; }

// 32-bit arithmetic that wraps instead of overflowing.
int32_t wrap(uint32_t v) { return static_cast<int32_t>(v); }

template <class F>
void arithmetic(F f)
{
    Machine& m = machine();
    ObjectRef right = m.popValue();
    ObjectRef left = m.popValue();
    const int32_t r = integerOf(right.get());
    const int32_t l = integerOf(left.get());
    m.push(makeInteger(f(l, r)));
}

void test(bool (*accept)(int32_t))
{
    Machine& m = machine();
    ObjectRef right = m.popValue();
    ObjectRef left = m.popValue();
    m.push(truth(accept(compareValues(left.get(), right.get(), true))));
}

void step(int32_t delta, bool pushOld)
{
    Machine& m = machine();
    ObjectRef target = m.pop();
    ObjectRef old(dereference(target.get()));
    ObjectRef updated(makeInteger(wrap(static_cast<uint32_t>(integerOf(old.get())) + static_cast<uint32_t>(delta))));
    if (isSymbol(target.get(), SymType::Variable)) {
        setVariable(target.get(), updated.get());
    }
    m.push(pushOld ? old.get() : updated.get());
}

} // namespace

void enter()
{
    ObjectRef value = machine().popValue();
    const std::string path = textOf(value.get());
    if (path.empty()) {
        executionError("can't ENTER file \"\"");
    }
    enterTemplate(path);
}

void discard() { machine().pop(); }

void duplicate()
{
    Machine& m = machine();
    m.push(m.peek());
}

void swap()
{
    Machine& m = machine();
    ObjectRef top = m.pop();
    ObjectRef below = m.pop();
    m.push(top.get());
    m.push(below.get());
}

void getArglist()
{
    Machine& m = machine();
    if (m.frames().empty()) {
        executionError("arglist reference with no function active");
    }
    m.push(m.frames().back().arguments.get());
}

void subscript()
{
    Machine& m = machine();
    ObjectRef indexValue = m.popValue();
    ObjectRef base = m.popValue();
    const int32_t index = integerOf(indexValue.get());
    Object* b = base.get();
    Object* result = nullptr;
    if (index >= 1 && b != nullptr) {
        switch (b->kind) {
        case Kind::Integer:
        case Kind::String:
            result = index == 1 ? b : nullptr;
            break;
        case Kind::Range:
            result = index == 1 ? b->first : (index == 2 ? b->second : nullptr);
            break;
        case Kind::ListCell: {
            Object* item = b;
            for (int32_t i = 1; item != nullptr && i < index; ++i) {
                item = item->next;
            }
            result = item != nullptr ? item->second : nullptr;
            break;
        }
        default:
            break;
        }
    }
    m.push(result);
}

void catList()
{
    Machine& m = machine();
    ObjectRef right = m.popValue();
    ObjectRef left = m.popValue();
    ObjectRef tail;
    if (isList(right.get())) {
        tail = right;
    } else if (right.get() != nullptr && right->kind != Kind::None) {
        tail.assign(makeListCell(nullptr, right.get(), nullptr));
    }
    std::vector<Object*> items;
    for (Object* item = isList(left.get()) ? left.get() : nullptr; item != nullptr; item = item->next) {
        items.push_back(item);
    }
    for (size_t i = items.size(); i-- > 0;) {
        tail.assign(makeListCell(items[i]->first, items[i]->second, tail.get()));
    }
    m.push(tail.get());
}

void logicalNot()
{
    Machine& m = machine();
    ObjectRef v = m.popValue();
    m.push(truth(isFalse(v.get())));
}

void range()
{
    Machine& m = machine();
    ObjectRef high = m.popValue();
    ObjectRef low = m.popValue();
    m.push(makeRange(low.get(), high.get()));
}

void catString()
{
    Machine& m = machine();
    ObjectRef right = m.popValue();
    ObjectRef left = m.popValue();
    const std::string r = textOf(right.get());
    const std::string l = textOf(left.get());
    if (l.empty()) {
        m.push(right.get());
    } else if (r.empty()) {
        m.push(left.get());
    } else {
        m.push(makeString(l + r));
    }
}

void add()
{
    arithmetic([](int32_t l, int32_t r) { return wrap(static_cast<uint32_t>(l) + static_cast<uint32_t>(r)); });
}

void subtract()
{
    arithmetic([](int32_t l, int32_t r) { return wrap(static_cast<uint32_t>(l) - static_cast<uint32_t>(r)); });
}

void multiply()
{
    arithmetic([](int32_t l, int32_t r) { return wrap(static_cast<uint32_t>(l) * static_cast<uint32_t>(r)); });
}

void divide()
{
    arithmetic([](int32_t l, int32_t r) {
        if (r == 0) {
            executionError("attempted division by zero");
        }
        return (l == INT32_MIN && r == -1) ? INT32_MIN : l / r;
    });
}

void modulo()
{
    arithmetic([](int32_t l, int32_t r) {
        if (r == 0) {
            executionError("attempted modulus by zero");
        }
        return (l == INT32_MIN && r == -1) ? 0 : l % r;
    });
}

void negate()
{
    Machine& m = machine();
    ObjectRef v = m.popValue();
    m.push(makeInteger(wrap(0u - static_cast<uint32_t>(integerOf(v.get())))));
}

void dereferenceTop()
{
    Machine& m = machine();
    ObjectRef v = m.popValue();
    m.push(v.get());
}

void assign()
{
    Machine& m = machine();
    ObjectRef value = m.popValue();
    ObjectRef target = m.pop();
    if (isSymbol(target.get(), SymType::Variable)) {
        setVariable(target.get(), value.get());
    }
    m.push(value.get());
}

void popAssign()
{
    Machine& m = machine();
    ObjectRef value = m.popValue();
    ObjectRef target = m.pop();
    if (isSymbol(target.get(), SymType::Variable)) {
        setVariable(target.get(), value.get());
    }
}

void increment() { step(1, false); }
void decrement() { step(-1, false); }
void lookInc() { step(1, true); }
void lookDec() { step(-1, true); }

void reverse()
{
    Machine& m = machine();
    ObjectRef v = m.popValue();
    if (!isList(v.get())) {
        m.push(v.get());
        return;
    }
    ObjectRef result;
    for (Object* item = v.get(); item != nullptr; item = item->next) {
        result.assign(makeListCell(item->first, item->second, result.get()));
    }
    m.push(result.get());
}

void testEq() { test([](int32_t c) { return c == 0; }); }
void testNe() { test([](int32_t c) { return c != 0; }); }
void testLt() { test([](int32_t c) { return c == -1; }); }
void testLe() { test([](int32_t c) { return c == -1 || c == 0; }); }
void testGt() { test([](int32_t c) { return c == 1; }); }
void testGe() { test([](int32_t c) { return c == 1 || c == 0; }); }

void gen()
{
    ObjectRef v = machine().popValue();
    if (isList(v.get())) {
        for (Object* item = v.get(); item != nullptr; item = item->next) {
            generate(item->second);
        }
    } else {
        generate(v.get());
    }
}

} // namespace Zumbrelo::handler
