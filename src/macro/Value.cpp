/*
 * Implements the template engine's value cells: one pool hands out cells, makers fill them with a
 * count of zero, and addRef and release keep the counts. release frees a whole structure from a
 * work list instead of by recursion. Conversions (isFalse, integerOf, textOf) and comparisons
 * first follow variable symbols through dereference. compareValues orders scalars and also tests
 * range and list membership, answering 2 or -2 when values do not compare. String bytes and live
 * cell counts are checked against the machine's limits before a cell is built.
 */
#include "macro/Value.h"

#include <cctype>

#include "macro/Code.h"
#include "macro/Errors.h"
#include "macro/Machine.h"
#include "util/ErrorLog.h"

namespace Zumbrelo {

Object::Object() = default;
Object::~Object() = default;

// A function-local static, built on first use; its destructor runs at program exit and performs
// the teardown below.
CellPool& CellPool::instance()
{
    static CellPool pool;
    return pool;
}

CellPool::~CellPool()
{
    // Function records hold instructions that hold references; nothing is counted any
    // more, the cells go back to the heap together.
    mTearingDown = true;
    for (Object& cell : mCells) {
        cell.function.reset();
    }
    mCells.clear();
}

// Reuses the most recently freed cell (the back of mFree) before growing mCells. mCells is a
// deque, so emplace_back never moves existing cells and handed-out pointers stay valid.
Object* CellPool::make(Kind kind)
{
    Object* cell;
    if (!mFree.empty()) {
        cell = mFree.back();
        mFree.pop_back();
    } else {
        cell = &mCells.emplace_back();
    }
    // Freed cells were already reset by freeOne; only the count and kind need setting here.
    cell->refCount = 0;
    cell->kind = kind;
    return cell;
}

// Drops what one cell owns, resets every field and puts the cell on the free list. For a list cell
// or symbol, the next link is returned in follow with its reference still counted, so release can
// carry on along the chain.
void CellPool::freeOne(Object* cell, Object*& follow) noexcept
{
    follow = nullptr;
    switch (cell->kind) {
    case Kind::None:
    case Kind::Integer:
        break;
    case Kind::String:
        // Only String cells are counted in mStringBytes; symbol names are not, which matches
        // makeSymbol never adding to the count.
        mStringBytes -= cell->bytes.size();
        std::string().swap(cell->bytes); // free cells keep no buffer: they would add up to the peak
        break;
    case Kind::Range:
        // These nested release calls run while mReleasing is set, so they only queue the parts on
        // mDying.
        release(cell->first);
        release(cell->second);
        break;
    case Kind::ListCell:
        release(cell->first);
        release(cell->second);
        follow = cell->next;
        break;
    case Kind::Symbol:
        switch (cell->symType) {
        case SymType::Variable:
        case SymType::GlobalRef:
            release(cell->first);
            break;
        case SymType::Function:
            cell->function.reset();
            break;
        case SymType::Unresolved:
            cell->waiting.clear(); // the waiting instructions keep an empty target
            break;
        case SymType::Label:
            break;
        default:
            ErrorLog::error("Zumbrelo: trying to free symbol %s with bad type %02x\n",
                            cell->bytes.c_str(), static_cast<unsigned>(cell->symType));
            break;
        }
        cell->bytes.clear();
        follow = cell->next;
        break;
    }
    cell->first = nullptr;
    cell->second = nullptr;
    cell->next = nullptr;
    cell->integer = 0;
    cell->position = nullptr;
    cell->symType = SymType::None;
    cell->staticLocal = false;
    cell->kind = Kind::None;
    mFree.push_back(cell);
}

// Frees a cell when its count reaches zero, together with everything that only it held. Only the
// outermost call runs the loop; calls made from inside freeOne push onto mDying and return, so
// native stack depth stays constant however deep the value is.
void CellPool::release(Object* cell) noexcept
{
    if (cell == nullptr || mTearingDown || --cell->refCount > 0) {
        return;
    }
    mDying.push_back(cell);
    if (mReleasing) {
        return; // the outermost call frees it: deep values must not nest calls
    }
    mReleasing = true;
    while (!mDying.empty()) {
        Object* next = mDying.back();
        mDying.pop_back();
        // Chains are followed in a loop, so that long lists do not grow the waiting list.
        while (next != nullptr) {
            Object* follow = nullptr;
            freeOne(next, follow);
            // makeListCell counted the reference from this cell to its next cell, so freeing this
            // cell drops that count. For example, a chain A→B→C held only through A frees all
            // three in this inner loop, with nothing pushed.
            next = follow != nullptr && --follow->refCount <= 0 ? follow : nullptr;
        }
    }
    mReleasing = false;
}

Object* makeInteger(int32_t value)
{
    Object* o = CellPool::instance().make(Kind::Integer);
    o->integer = value;
    return o;
}

void checkStringSize(size_t bytes)
{
    // Passes both the new string's length and the total the pool would hold after it, so the
    // machine can check either limit.
    Machine::instance().checkString(bytes, CellPool::instance().stringBytes() + bytes);
}

Object* makeString(std::string_view bytes)
{
    // The check comes before the cell is taken, so an execution error here leaves no half-built
    // cell behind.
    checkStringSize(bytes.size());
    CellPool& pool = CellPool::instance();
    Object* o = pool.make(Kind::String);
    o->bytes.assign(bytes.data(), bytes.size());
    pool.addStringBytes(bytes.size());
    return o;
}

Object* makeRange(Object* low, Object* high)
{
    Object* o = CellPool::instance().make(Kind::Range);
    addRef(low);
    addRef(high);
    o->first = low;
    o->second = high;
    return o;
}

Object* makeListCell(Object* tag, Object* value, Object* next)
{
    // The cdr must be nil or another list cell. The message shows the kind as a digit, for example
    // '3' for a range.
    if (next != nullptr && next->kind != Kind::ListCell) {
        fatalError(": get_list passed bad cdr (type %c)", {static_cast<char>('0' + static_cast<int>(next->kind))});
    }
    CellPool& pool = CellPool::instance();
    // The live count plus the one about to be made is checked before allocation.
    Machine::instance().checkCells(pool.liveCells() + 1);
    Object* o = pool.make(Kind::ListCell);
    addRef(tag);
    addRef(value);
    addRef(next);
    o->first = tag;
    o->second = value;
    o->next = next;
    return o;
}

// The list keeps one counted reference per link. The first cell's reference is held by head; each
// later cell is counted by addRef and held by the previous cell's next field. last is not counted,
// and the chain through head keeps it alive.
void appendListCell(ObjectRef& head, Object*& last, Object* tag, Object* value)
{
    Object* cell = makeListCell(tag, value, nullptr);
    if (last == nullptr) {
        head.assign(cell);
    } else {
        addRef(cell);
        last->next = cell;
    }
    last = cell;
}

Object* makeSymbol(std::string_view name, SymType type)
{
    Object* o = CellPool::instance().make(Kind::Symbol);
    o->symType = type;
    o->bytes.assign(name.data(), name.size());
    // Only function symbols get a FunctionRecord; the other symbol types leave function null.
    if (type == SymType::Function) {
        o->function = std::make_unique<FunctionRecord>();
    }
    return o;
}

Object* dereference(Object* o)
{
    // Stops at the first value that is not a variable symbol, so a variable holding nil gives
    // null, and a symbol of any other type is returned as it is.
    while (isSymbol(o, SymType::Variable)) {
        o = o->first;
    }
    return o;
}

// False values are nil, None, the empty string and the integer 0. The string "0" is true because
// it is not empty, and ranges, lists and non-variable symbols are always true.
bool isFalse(Object* value)
{
    value = dereference(value);
    if (value == nullptr || value->kind == Kind::None) {
        return true;
    }
    if (value->kind == Kind::String) {
        return value->bytes.empty();
    }
    return value->kind == Kind::Integer && value->integer == 0;
}

namespace {

bool allDigits(std::string_view s)
{
    for (unsigned char c : s) {
        if (!std::isdigit(c)) {
            return false;
        }
    }
    return true;
}

// Callers check allDigits first. The sum is kept unsigned, so a digit string beyond the int32
// range wraps modulo 2^32 instead of overflowing a signed value. An empty string gives 0.
int32_t digitsValue(std::string_view s)
{
    uint32_t v = 0;
    for (unsigned char c : s) {
        v = v * 10u + static_cast<uint32_t>(c - '0');
    }
    return static_cast<int32_t>(v);
}

int32_t sign(int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Texts of any length: a longer text equals a shorter one when it only adds spaces.
int32_t compareTexts(std::string_view x, std::string_view y, bool withCase)
{
    if (x.size() > y.size()) {
        // Swapping keeps the shorter text in x, and the negation keeps the sign correct for the
        // original order.
        return -compareTexts(y, x, withCase);
    }
    for (size_t i = 0; i < x.size(); ++i) {
        int a = static_cast<unsigned char>(x[i]);
        int b = static_cast<unsigned char>(y[i]);
        if (!withCase) {
            a = std::toupper(a);
            b = std::toupper(b);
        }
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    for (size_t i = x.size(); i < y.size(); ++i) {
        if (y[i] != ' ') {
            return -1;
        }
    }
    return 0;
}

} // namespace

int32_t integerOf(Object* value)
{
    value = dereference(value);
    if (value == nullptr || value->kind == Kind::None) {
        return 0;
    }
    if (value->kind == Kind::Integer) {
        return value->integer;
    }
    // Only plain digits convert, so "-3" or " 7" is an execution error. The empty string is all
    // digits and gives 0.
    if (value->kind == Kind::String) {
        if (!allDigits(value->bytes)) {
            executionError(" attempting to convert string %O to integer", {value});
        }
        return digitsValue(value->bytes);
    }
    executionError(" attempting to convert %O to integer", {value});
}

std::string textOf(Object* value)
{
    value = dereference(value);
    if (value == nullptr || value->kind == Kind::None) {
        return std::string();
    }
    // For example, -12 becomes "-12".
    if (value->kind == Kind::Integer) {
        return std::to_string(value->integer);
    }
    if (value->kind == Kind::String) {
        return value->bytes;
    }
    executionError("invalid string value %O", {value});
}

namespace {

int32_t compareAt(Object* a, Object* b, bool withCase, uint32_t depth);

} // namespace

int32_t compareValues(Object* a, Object* b, bool withCase) { return compareAt(a, b, withCase, 0); }

namespace {

// depth counts nesting along the current path, so a value nested more than kMaxNesting deep is an
// execution error before the native stack grows further.
int32_t compareAt(Object* a, Object* b, bool withCase, uint32_t depth)
{
    if (++depth > kMaxNesting) {
        executionError("values nested deeper than %u levels cannot be compared", {kMaxNesting});
    }
    // Values that share their parts can take exponential time to walk: each step counts.
    Machine::instance().countStep();
    a = dereference(a);
    b = dereference(b);
    const bool aNil = a == nullptr || a->kind == Kind::None;
    const bool bNil = b == nullptr || b->kind == Kind::None;
    if (aNil) {
        // nil compares equal to nil and below any scalar. The swap makes the other side handle
        // nil, so integer 5 against nil gives 1 and nil against 5 gives -1.
        return bNil ? 0 : -compareAt(b, nullptr, withCase, depth);
    }
    switch (a->kind) {
    case Kind::Integer:
        if (bNil) {
            return 1;
        }
        if (b->kind == Kind::Integer) {
            return sign(static_cast<int64_t>(a->integer) - b->integer);
        }
        // The swap hands the comparison to the side that knows how to compare with an integer
        // (string, range or list), and the negation restores the original order.
        return -compareAt(b, a, withCase, depth);
    case Kind::String:
        if (bNil) {
            return 1;
        }
        // A digit-only string compares as its number, so "12" against 12 gives 0. A string with
        // any other character gives 2. The empty string counts as 0.
        if (b->kind == Kind::Integer) {
            if (!allDigits(a->bytes)) {
                return 2;
            }
            return sign(static_cast<int64_t>(digitsValue(a->bytes)) - b->integer);
        }
        if (b->kind == Kind::String) {
            return compareTexts(a->bytes, b->bytes, withCase);
        }
        return -compareAt(b, a, withCase, depth);
    case Kind::Range:
        // A range against a scalar gives 0 when low <= b <= high. For 3..7: against 5, low gives
        // -1 and high gives 1, so 0. Against 9, high gives -1, so -1. Against 1, low gives 1,
        // which is returned.
        if (bNil || b->kind == Kind::Integer || b->kind == Kind::String) {
            const int32_t v = compareAt(a->first, b, withCase, depth);
            if (v == -1 || v == 0) {
                const int32_t w = compareAt(a->second, b, withCase, depth);
                return (w == 0 || w == 1) ? 0 : w;
            }
            return v;
        }
        if (b->kind == Kind::Range) {
            // Ranges order by both ends. 1..4 against 2..6 gives h = -1 and l = -1, so -1. 3..4
            // against 2..6 gives h = -1 and l = 1: one range lies inside the other, so the answer
            // is 2.
            const int32_t h = compareAt(a->second, b->second, withCase, depth);
            const int32_t l = compareAt(a->first, b->first, withCase, depth);
            switch (h) {
            case -1: return (l == -1 || l == 0) ? -1 : 2;
            case 0: return l;
            case 1: return (l == 0 || l == 1) ? 1 : 2;
            default: return 2;
            }
        }
        if (b->kind == Kind::ListCell) {
            return -compareAt(b, a, withCase, depth);
        }
        break;
    case Kind::ListCell:
        // A list equals b when any item's value equals b (membership); otherwise the answer is 2.
        // Reached with a scalar on the left, the swap above turns the miss into -2.
        for (Object* item = a; item != nullptr; item = item->next) {
            if (compareAt(item->second, b, withCase, depth) == 0) {
                return 0;
            }
        }
        return 2;
    default:
        break;
    }
    // When a is a range, the unusable operand is b, so the message names b.
    executionError("comparing bad object %O", {isKind(a, Kind::Range) ? b : a});
}

} // namespace

Object* firstItemOfKind(Object* list, Kind kind)
{
    // A list argument that is not a list cell gives null. A nil value counts as a list, so asking
    // for Kind::ListCell also finds items whose value is nil.
    for (Object* item = isList(list) ? list : nullptr; item != nullptr; item = item->next) {
        Object* value = item->second;
        if ((value == nullptr && kind == Kind::ListCell) || isKind(value, kind)) {
            return item;
        }
    }
    return nullptr;
}

Object* nextItemOfKind(Object* item, Kind kind)
{
    return item != nullptr ? firstItemOfKind(item->next, kind) : nullptr;
}

// An empty name matches every tag, nil included. A string tag matches without regard to case and
// allows trailing spaces, so the tag "Name " matches "NAME". An integer tag matches a digit-only
// name of the same value, so "007" matches 7.
bool tagMatches(Object* tag, std::string_view name)
{
    if (name.empty()) {
        return true;
    }
    tag = dereference(tag);
    const std::string_view text = name;
    if (tag == nullptr) {
        return false;
    }
    if (tag->kind == Kind::String) {
        return compareTexts(tag->bytes, text, false) == 0;
    }
    if (tag->kind == Kind::Integer) {
        return allDigits(text) && digitsValue(text) == tag->integer;
    }
    return false;
}

} // namespace Zumbrelo
