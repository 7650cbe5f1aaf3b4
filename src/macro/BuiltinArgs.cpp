/*
 * Resolves a builtin's named arguments against one value popped from the machine when the object
 * is constructed. A list value is searched cell by cell: tagged cells match by name and untagged
 * cells by position. A non-list value counts as argument 0. The file also turns a boolean into a
 * true value or null and normalises a value into a list tail.
 */
#include "macro/BuiltinArgs.h"

#include <cstring>

#include "macro/Engine.h"

namespace Zumbrelo {

namespace {

// Tags compared with letter case; trailing spaces of the longer text do not count.
bool sameName(Object* tag, const char* name)
{
    // For example, a tag "ab " matches "ab", but "abc" does not.
    tag = dereference(tag);
    if (!isKind(tag, Kind::String)) {
        return false;
    }
    const std::string& t = tag->bytes;
    const size_t n = std::strlen(name);
    const size_t common = t.size() < n ? t.size() : n;
    if (t.compare(0, common, name, common) != 0) {
        return false;
    }
    for (size_t i = common; i < t.size(); ++i) {
        if (t[i] != ' ') {
            return false;
        }
    }
    for (size_t i = common; i < n; ++i) {
        if (name[i] != ' ') {
            return false;
        }
    }
    return true;
}

} // namespace

BuiltinArgs::BuiltinArgs(std::initializer_list<const char*> names)
    : mArgument(Machine::instance().popValue())
{
    for (const char* name : names) {
        // Names past MAX_NAMES are dropped, and raw then returns null for their indexes.
        if (mCount < MAX_NAMES) {
            mNames[mCount++] = name;
        }
    }
}

Object* BuiltinArgs::raw(size_t index) const
{
    if (index >= mCount) {
        return nullptr;
    }
    Object* arg = mArgument.get();
    if (!isList(arg)) {
        return index == 0 ? arg : nullptr;
    }
    size_t position = 0;
    // Position counts every cell, tagged or not. With names {a, b} and cells [1, b:2], raw(0)
    // returns 1 from untagged position 0, and raw(1) returns 2 through the tag "b".
    for (Object* item = arg; item != nullptr; item = item->next, ++position) {
        if (item->first != nullptr) {
            if (sameName(item->first, mNames[index])) {
                return item->second;
            }
        } else if (position == index) {
            return item->second;
        }
    }
    return nullptr;
}

Object* truthValue(bool value) { return value ? Engine::instance().trueValue() : nullptr; }

ObjectRef listTail(Object* tail)
{
    // Null and list cells are returned as they are, a None value becomes an empty tail, and any
    // other value is wrapped in a new list cell.
    if (tail == nullptr || tail->kind == Kind::ListCell) {
        return ObjectRef(tail);
    }
    if (tail->kind == Kind::None) {
        return ObjectRef();
    }
    return ObjectRef(makeListCell(nullptr, tail, nullptr));
}

} // namespace Zumbrelo
