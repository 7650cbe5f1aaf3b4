// Built-ins that build, take apart and inspect lists.

#include <algorithm>
#include <vector>

#include "macro/BuiltinArgs.h"
#include "macro/Errors.h"
#include "macro/Routines.h"

namespace Zumbrelo::builtin {

namespace {

// Cells appended one by one at the end of a new list.
class ListBuilder {
public:
    // The builder keeps the head reference and a pointer to the last cell, and hands both to
    // appendListCell so each cell is added at the end without walking the list.
    void append(Object* tag, Object* value) { appendListCell(mHead, mLast, tag, value); }
    Object* head() const { return mHead.get(); }

private:
    ObjectRef mHead;
    Object* mLast = nullptr;
};

void consWith(Object* tag, Object* first, Object* rest)
{
    // The tail reference is held until the new cell is made; cons(1, 2) gives a two-item list
    // because 2 is wrapped as a one-item tail.
    ObjectRef tail = listTail(rest);
    result(makeListCell(tag, first, tail.get()));
}

} // namespace

void cons()
{
    BuiltinArgs args({"first", "rest"});
    // The new item carries no tag.
    consWith(nullptr, args.value(0), args.value(1));
}

void tcons()
{
    BuiltinArgs args({"tag", "first", "rest"});
    consWith(args.value(0), args.value(1), args.value(2));
}

void vcons()
{
    BuiltinArgs args({"tag", "first", "rest"});
    // The first item is taken raw, so a variable passed in stays a variable instead of becoming
    // its value.
    consWith(args.value(0), args.raw(1), args.value(2));
}

void el()
{
    BuiltinArgs args({"tag", "obj"});
    // A single cell with no rest.
    result(makeListCell(args.value(0), args.value(1), nullptr));
}

void dot()
{
    BuiltinArgs args({"list", "tag"});
    Object* list = args.value(0);
    Object* tag = args.value(1);
    Object* found = nullptr;
    // Only the first item whose tag compares equal counts; untagged items are skipped, and a
    // non-list argument or no match gives nil.
    for (Object* item = isList(list) ? list : nullptr; item != nullptr; item = item->next) {
        if (item->first != nullptr && compareValues(item->first, tag, false) == 0) {
            found = item->second;
            break;
        }
    }
    result(found);
}

void first()
{
    BuiltinArgs args({"list"});
    Object* v = args.value(0);
    // A value that is not a list is its own first item, while rest and tag of such a value are
    // nil.
    result(isList(v) ? v->second : v);
}

void rest()
{
    BuiltinArgs args({"list"});
    Object* v = args.value(0);
    result(isList(v) ? v->next : nullptr);
}

void tag()
{
    BuiltinArgs args({"list"});
    Object* v = args.value(0);
    result(isList(v) ? v->first : nullptr);
}

void taglist()
{
    BuiltinArgs args({"list"});
    ListBuilder out;
    for (Object* item = isList(args.value(0)) ? args.value(0) : nullptr; item != nullptr; item = item->next) {
        // Each item's tag is appended as an untagged item, in the list's order.
        out.append(nullptr, item->first);
    }
    result(out.head());
}

void listcat()
{
    BuiltinArgs args(std::initializer_list<const char*>{});
    Object* arg = args.whole();
    if (!isList(arg)) {
        // A single argument that is not a list becomes a one-item list, unless it is nil.
        result(arg == nullptr || arg->kind == Kind::None ? nullptr : makeListCell(nullptr, arg, nullptr));
        return;
    }
    ListBuilder out;
    for (Object* item = arg; item != nullptr; item = item->next) {
        // Items are dereferenced first, so a variable that holds a list is spliced in.
        Object* v = dereference(item->second);
        if (v == nullptr || v->kind == Kind::None) {
            continue;
        }
        if (isList(v)) {
            for (Object* inner = v; inner != nullptr; inner = inner->next) {
                // Spliced items keep their own tags: listcat((1,2),3) gives (1,2,3).
                out.append(inner->first, inner->second);
            }
        } else {
            // A plain value keeps the tag it had in the argument list.
            out.append(item->first, v);
        }
    }
    result(out.head());
}

void sort()
{
    BuiltinArgs args({"list"});
    Object* v = args.value(0);
    if (!isList(v)) {
        result(v);
        return;
    }
    std::vector<Object*> items;
    // The cells are collected and a new list is built from them, so the argument list is left
    // unchanged.
    for (Object* item = v; item != nullptr; item = item->next) {
        items.push_back(item);
    }
    // Merge sort: safe even where tags are not comparable with each other.
    std::stable_sort(items.begin(), items.end(),
                     [](Object* a, Object* b) { return compareValues(a->first, b->first, false) == -1; });
    ListBuilder out;
    // stable_sort keeps items whose tags compare equal in their original order.
    for (Object* item : items) {
        out.append(item->first, item->second);
    }
    result(out.head());
}

void length()
{
    BuiltinArgs args({"object"});
    Object* v = args.value(0);
    int32_t n = 0;
    // Nil counts as 0, an integer as 1, a range as 2, a string by its bytes and a list by its
    // cells; any other kind is an execution error.
    if (v != nullptr) {
        switch (v->kind) {
        case Kind::None: n = 0; break;
        case Kind::Integer: n = 1; break;
        case Kind::String: n = static_cast<int32_t>(v->bytes.size()); break;
        case Kind::Range: n = 2; break;
        case Kind::ListCell:
            for (Object* item = v; item != nullptr; item = item->next) {
                ++n;
            }
            break;
        default:
            executionError("length() was passed bad object %O", {v});
        }
    }
    result(makeInteger(n));
}

void type()
{
    BuiltinArgs args({"object"});
    Object* v = args.value(0);
    // Nil and the None kind both give nil instead of a letter.
    if (v == nullptr || v->kind == Kind::None) {
        result(nullptr);
        return;
    }
    const char* letter = nullptr;
    switch (v->kind) {
    case Kind::Integer: letter = "I"; break;
    case Kind::String: letter = "S"; break;
    case Kind::Range: letter = "R"; break;
    case Kind::ListCell: letter = "L"; break;
    default: executionError("type() passed a bad object %O", {v});
    }
    result(makeString(letter));
}

void isnil()
{
    BuiltinArgs args({"value"});
    Object* v = args.value(0);
    // Both nil and the None kind count as nil.
    result(truthValue(v == nullptr || v->kind == Kind::None));
}

} // namespace Zumbrelo::builtin
