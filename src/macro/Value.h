#pragma once
// Value cells of the template engine: reference-counted records for integers, strings,
// ranges, list cells and symbols. nil is the null pointer.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zumbrelo {

enum class Kind : uint8_t { None = 0, Integer = 1, String = 2, Range = 3, ListCell = 4, Symbol = 7 };
enum class SymType : uint8_t { None = 0, Variable = 1, Function = 2, GlobalRef = 3, Unresolved = 4, Label = 5 };

struct Opcode;
struct FunctionRecord;
// A code position is the link after which execution goes on.
using CodePosition = std::unique_ptr<Opcode>*;

struct Object {
    Object();
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int32_t refCount = 0;
    Kind kind = Kind::None;
    SymType symType = SymType::None;
    bool staticLocal = false;
    int32_t integer = 0;                       // integer value
    std::string bytes;                         // string bytes, or a symbol's name
    Object* first = nullptr;                   // range low, list tag, symbol value
    Object* second = nullptr;                  // range high, list value
    Object* next = nullptr;                    // next list cell, next symbol of a chain
    std::unique_ptr<FunctionRecord> function;  // function symbols
    std::vector<Opcode*> waiting;              // unresolved symbols: instructions waiting
    CodePosition position = nullptr;           // label symbols
};

inline bool isKind(const Object* o, Kind k) { return o != nullptr && o->kind == k; }
inline bool isSymbol(const Object* o, SymType t) { return isKind(o, Kind::Symbol) && o->symType == t; }
inline bool isList(const Object* o) { return isKind(o, Kind::ListCell); }

// Owner of every cell. Freed cells go to a free list and are reused newest first; all
// cells are returned to the heap when the pool itself goes away.
class CellPool {
public:
    static CellPool& instance();
    CellPool() = default;
    ~CellPool();

    Object* make(Kind kind);
    void release(Object* cell) noexcept;
    size_t liveCells() const { return mCells.size() - mFree.size(); }
    // Bytes held by the live string cells.
    size_t stringBytes() const { return mStringBytes; }
    void addStringBytes(size_t bytes) { mStringBytes += bytes; }

private:
    void freeOne(Object* cell, Object*& follow) noexcept;

    bool mTearingDown = false;
    bool mReleasing = false;
    std::vector<Object*> mDying; // counts at zero, waiting for freeOne
    size_t mStringBytes = 0;
    std::deque<Object> mCells;
    std::vector<Object*> mFree;
};

// Makers answer a cell with count 0; the receiver adds the reference it keeps.
Object* makeInteger(int32_t value);
Object* makeString(std::string_view bytes);
Object* makeRange(Object* low, Object* high);
Object* makeListCell(Object* tag, Object* value, Object* next);
Object* makeSymbol(std::string_view name, SymType type);
// Before a string of that length is built: an execution error when a running template
// passes its string limits.
void checkStringSize(size_t bytes);

inline void addRef(Object* o) { if (o != nullptr) ++o->refCount; }
inline void release(Object* o) noexcept { if (o != nullptr) CellPool::instance().release(o); }

// Follows variable symbols to their values.
Object* dereference(Object* o);

bool isFalse(Object* value);
int32_t integerOf(Object* value);
std::string textOf(Object* value);

// The first list item (from a list cell on) whose value is of that kind, and the next one
// after an item; a nil value counts as a list. Null when there is none.
Object* firstItemOfKind(Object* list, Kind kind);
Object* nextItemOfKind(Object* item, Kind kind);

// Lists (and ranges) nested deeper than this are not walked by the recursive operations, so
// that a value a template nested in a loop (or that holds its own variable) cannot exhaust
// the native stack: comparing or generating one is an execution error, printing shows "..."
// in its place.
constexpr uint32_t kMaxNesting = 1000;

// -1, 0, 1, or +-2 when not comparable.
int32_t compareValues(Object* a, Object* b, bool withCase);
// Tag matching of list items against a name given as text.
bool tagMatches(Object* tag, std::string_view name);

// A counted handle on one cell; null is nil.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(Object* o) : mCell(o) { addRef(o); }
    ObjectRef(const ObjectRef& other) : mCell(other.mCell) { addRef(mCell); }
    ObjectRef(ObjectRef&& other) noexcept : mCell(other.mCell) { other.mCell = nullptr; }
    ObjectRef& operator=(const ObjectRef& other) { assign(other.mCell); return *this; }
    ObjectRef& operator=(ObjectRef&& other) noexcept
    {
        if (this != &other) {
            Object* old = mCell;
            mCell = other.mCell;
            other.mCell = nullptr;
            Zumbrelo::release(old);
        }
        return *this;
    }
    ~ObjectRef() { Zumbrelo::release(mCell); }

    void assign(Object* o)
    {
        addRef(o);
        Object* old = mCell;
        mCell = o;
        Zumbrelo::release(old);
    }
    void release() { assign(nullptr); }
    Object* get() const { return mCell; }
    Object* operator->() const { return mCell; }
    explicit operator bool() const { return mCell != nullptr; }

private:
    Object* mCell = nullptr;
};

// Appends a new cell (tag, value) at the end of the list held by head; last is the list's
// last cell (null while the list is empty) and moves to the new cell.
void appendListCell(ObjectRef& head, Object*& last, Object* tag, Object* value);

} // namespace Zumbrelo
