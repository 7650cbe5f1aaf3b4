#pragma once
// The argument binding of built-in functions: the argument popped from the operand stack,
// its untagged items named by position after the built-in's argument names.

#include <cstddef>
#include <initializer_list>
#include <string>

#include "macro/Machine.h"
#include "macro/Value.h"

namespace Zumbrelo {

class BuiltinArgs {
public:
    explicit BuiltinArgs(std::initializer_list<const char*> names);

    // The named argument as passed (a variable stays a variable); nil when missing.
    Object* raw(size_t index) const;
    Object* value(size_t index) const { return dereference(raw(index)); }
    bool missing(size_t index) const { return value(index) == nullptr; }
    std::string text(size_t index) const { return textOf(raw(index)); }
    int32_t integer(size_t index) const { return integerOf(raw(index)); }
    // The argument list itself, without names.
    Object* whole() const { return mArgument.get(); }

private:
    static constexpr size_t MAX_NAMES = 3;
    ObjectRef mArgument;
    const char* mNames[MAX_NAMES] = {};
    size_t mCount = 0;
};

// A count or length argument: a negative one counts as zero.
inline size_t nonNegative(int32_t v) { return v < 0 ? 0 : static_cast<size_t>(v); }
// Leaves the built-in's one result on the operand stack.
inline void result(Object* value) { Machine::instance().push(value); }
Object* truthValue(bool value);
// A tail that is neither nil nor a list becomes a one-item list.
ObjectRef listTail(Object* tail);

} // namespace Zumbrelo
