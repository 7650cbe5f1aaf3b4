/*
 * Implements engine lists on value cells: a List appends tagged cells through appendListCell,
 * holding a reference to the head and a raw pointer to the last cell, and a ListIterator walks
 * only the cells whose value has one kind. Lookups find the first cell of a kind whose tag matches
 * and convert its value without raising, so a missing or mistyped item gives an empty string or 0.
 * Lists made by view or readFile are read-only and refuse appends. ZumbPointList stores a point as
 * a sub-list of three values written by addFloat.
 */
#include "macro/List.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "macro/Engine.h"
#include "macro/Errors.h"
#include "macro/ListReader.h"
#include "macro/Printer.h"
#include "util/ErrorLog.h"

namespace Zumbrelo {

namespace {

// A null name gives a null tag, so the cell is untagged and only a lookup with a null or empty
// name reaches it.
Object* tagFor(const char* name) { return name != nullptr ? makeString(name) : nullptr; }

// Conversions that never raise: lists answer no errors.
std::string safeText(Object* v)
{
    // A cell holding a variable answers the variable's value.
    v = dereference(v);
    if (isKind(v, Kind::String)) {
        return v->bytes;
    }
    // Any other kind, such as a list or nil, answers the empty string instead of raising; the
    // integer 42 gives "42".
    return isKind(v, Kind::Integer) ? std::to_string(v->integer) : std::string();
}

} // namespace

ListIterator& ListIterator::step()
{
    // nextItemOfKind skips cells of other kinds; past the last one the iterator equals end().
    mItem.assign(nextItemOfKind(mItem.get(), mKind));
    return *this;
}

std::string ListIterator::getString() const { return mItem ? safeText(mItem->second) : std::string(); }

int32_t ListIterator::getInt() const
{
    Object* v = mItem ? dereference(mItem->second) : nullptr;
    if (isKind(v, Kind::Integer)) {
        return v->integer;
    }
    // A string item is parsed in base 10, so "12abc" gives 12 and "abc" gives 0.
    return isKind(v, Kind::String) ? static_cast<int32_t>(std::strtol(v->bytes.c_str(), nullptr, 10)) : 0;
}

List ListIterator::getList() const { return List::view(mItem ? dereference(mItem->second) : nullptr); }

// Both copies point at the same last cell through the raw mLast pointer.
List::List(const List& other) : mHead(other.mHead), mLast(other.mLast), mReadOnly(other.mReadOnly) {}

List& List::operator=(const List& other)
{
    if (this != &other) {
        mHead = other.mHead;
        mLast = other.mLast;
        mReadOnly = other.mReadOnly;
    }
    return *this;
}

List::~List() = default;

List List::view(Object* head)
{
    List list;
    // Only a list, integer or string head is kept; any other value, nil included, makes an empty
    // list.
    list.mHead.assign(isList(head) || isKind(head, Kind::Integer) || isKind(head, Kind::String) ? head : nullptr);
    list.mReadOnly = true;
    return list;
}

void List::append(const char* name, Object* value)
{
    // keep holds the value for the whole call, so the value is also let go when the read-only
    // branch returns early.
    ObjectRef keep(value);
    if (mReadOnly) {
        OMBRIX_ASSERT(!mReadOnly);
        return;
    }
    ObjectRef tag(tagFor(name));
    // mHead and mLast are passed so the first cell can become the head of an empty list and each
    // new cell the new tail.
    appendListCell(mHead, mLast, tag.get(), value);
}

void List::addString(const char* name, const char* text) { append(name, makeString(text != nullptr ? text : "")); }
void List::addValue(const char* text) { addString(nullptr, text); }
void List::addInt(const char* name, int32_t value) { append(name, makeInteger(value)); }

void List::addChar(const char* name, char c)
{
    // A NUL character is stored as the empty string.
    append(name, makeString(c == '\0' ? std::string() : std::string(1, c)));
}

void List::addFloat(const char* name, double value)
{
    char buffer[64];
    // %g keeps six significant digits: 1.23456789 is stored as "1.23457" and 12345678.0 as
    // "1.23457e+07".
    std::snprintf(buffer, sizeof buffer, "%g", value);
    addString(name, buffer);
}

void List::addBool(const char* name, bool b) { addInt(name, b ? 1 : 0); }
// The sub-list's head cell is linked as it is, not copied.
void List::addList(const char* name, const List& list) { append(name, list.head()); }

ListIterator List::begin(Kind kind) const { return ListIterator(firstItemOfKind(mHead.get(), kind), kind); }

ListIterator List::find(const char* name, Kind kind) const
{
    // A null or empty name matches the first item of the kind, whatever its tag.
    const std::string_view wanted = name != nullptr ? name : "";
    for (Object* item = firstItemOfKind(mHead.get(), kind); item != nullptr; item = nextItemOfKind(item, kind)) {
        if (wanted.empty() || (item->first != nullptr && tagMatches(item->first, wanted))) {
            return ListIterator(item, kind);
        }
    }
    return end();
}

bool List::getString(const char* name, std::string& out) const
{
    const ListIterator it = findString(name);
    // On a miss out is cleared, so the caller never sees its old content.
    out = it != end() ? it.getString() : std::string();
    return it != end();
}

bool List::getInt(const char* name, int32_t& out) const
{
    const ListIterator it = findInt(name);
    out = it != end() ? it.getInt() : 0;
    return it != end();
}

void List::getBool(const char* name, bool& out) const
{
    int32_t value = 0;
    // Only integer items are looked up; a missing item leaves 0, which reads as false.
    getInt(name, value);
    out = value != 0;
}

bool List::getList(const char* name, List& out) const
{
    const ListIterator it = findList(name);
    // On a miss out becomes an empty read-only view.
    out = it != end() ? it.getList() : List::view(nullptr);
    return it != end();
}

void List::getFloat(const char* name, float& out) const
{
    std::string text;
    getString(name, text);
    // A missing item gives empty text, which strtod reads as 0; "1.5" gives 1.5f.
    out = static_cast<float>(std::strtod(text.c_str(), nullptr));
}

int32_t List::print(std::ostream& out) const { return static_cast<int32_t>(printPretty(out, mHead.get(), 0)); }

bool List::readFile(const std::string& path, std::ostream& messages)
{
    Engine& engine = Engine::instance();
    // Messages of the reading go to the caller's stream, with tracing off.
    engine.setMessageStream(&messages);
    engine.setTraceStream(nullptr);
    ObjectRef value;
    try {
        value = readDataFile(path);
    } catch (const ZumbError&) {
        // A ZumbError leaves the list empty; readDataFile answers nil itself after the failures it
        // reports.
        value.release();
    }
    engine.setMessageStream(nullptr); // the caller's stream may not outlive this call
    mHead = value;
    // No tail is kept: the list is read-only from here on.
    mLast = nullptr;
    mReadOnly = true;
    return static_cast<bool>(mHead);
}

void ZumbPointList::addPoint(const char* name, const math::Point& point)
{
    List coordinates;
    coordinates.addFloat("x", point.x);
    coordinates.addFloat("y", point.y);
    coordinates.addFloat("z", point.z);
    addList(name, coordinates);
}

void ZumbPointList::getPoint(const char* name, math::Point& point) const
{
    List coordinates;
    getList(name, coordinates);
    coordinates.getFloat("x", point.x);
    coordinates.getFloat("y", point.y);
    coordinates.getFloat("z", point.z);
}

} // namespace Zumbrelo
