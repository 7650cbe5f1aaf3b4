#pragma once
// The object interface of engine lists: the record format of component proxies, grids,
// wires and whole vehicle designs.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "macro/Value.h"
#include "util/math/Vector.h"

namespace Zumbrelo {

class List;

// Steps over the items whose value is of one kind (string, integer or list).
class ListIterator {
public:
    ListIterator() = default;
    ListIterator(Object* item, Kind kind) : mItem(item), mKind(kind) {}

    ListIterator& nextString() { return step(); }
    ListIterator& nextInt() { return step(); }
    ListIterator& nextList() { return step(); }

    std::string getString() const;
    int32_t getInt() const;
    List getList() const;
    // The current list cell; null at the end.
    Object* item() const { return mItem.get(); }

    bool operator==(const ListIterator& other) const { return mItem.get() == other.mItem.get(); }
    bool operator!=(const ListIterator& other) const { return !(*this == other); }

private:
    ListIterator& step();

    ObjectRef mItem;
    Kind mKind = Kind::String;
};

class List {
public:
    List() = default;
    // Shares the cells and takes over the tail slot: append through one copy only.
    List(const List& other);
    List& operator=(const List& other);
    virtual ~List();

    // A read-only view on a value (nil is the empty list).
    static List view(Object* head);

    void addString(const char* name, const char* text);
    void addValue(const char* text);
    void addInt(const char* name, int32_t value);
    void addChar(const char* name, char c);
    void addFloat(const char* name, double value);
    void addBool(const char* name, bool b);
    // Links the sub-list's cells: later appends to it show here too.
    void addList(const char* name, const List& list);

    ListIterator beginStrings() const { return begin(Kind::String); }
    ListIterator beginInts() const { return begin(Kind::Integer); }
    ListIterator beginLists() const { return begin(Kind::ListCell); }
    ListIterator findString(const char* name) const { return find(name, Kind::String); }
    ListIterator findInt(const char* name) const { return find(name, Kind::Integer); }
    ListIterator findList(const char* name) const { return find(name, Kind::ListCell); }
    ListIterator end() const { return ListIterator(); }

    bool getString(const char* name, std::string& out) const;
    bool getInt(const char* name, int32_t& out) const;
    void getBool(const char* name, bool& out) const;
    bool getList(const char* name, List& out) const;
    void getFloat(const char* name, float& out) const;

    // Pretty list text; answers the number of characters written.
    int32_t print(std::ostream& out) const;
    // The data file's one constant; true when it is not nil.
    bool readFile(const std::string& path, std::ostream& messages);

    Object* head() const { return mHead.get(); }
    bool readOnly() const { return mReadOnly; }

protected:
    void append(const char* name, Object* value);

private:
    ListIterator begin(Kind kind) const;
    ListIterator find(const char* name, Kind kind) const;

    ObjectRef mHead;
    Object* mLast = nullptr; // the last cell appended; null: the next links at the head
    bool mReadOnly = false;
};

// Points as sub-lists of three string items tagged x, y and z.
class ZumbPointList : public List {
public:
    void addPoint(const char* name, const math::Point& point);
    void getPoint(const char* name, math::Point& point) const;
};

} // namespace Zumbrelo
