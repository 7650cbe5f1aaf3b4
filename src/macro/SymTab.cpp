/*
 * Implements the hashed symbol table, in which each name hashes case-insensitively to a bucket and
 * the symbols of a bucket form a singly linked chain through their next field. findSlot is the
 * shared lookup that the find, add and detach methods build on. It answers the link to rewrite, so
 * appending a symbol is one store into that link. The table holds one reference to each symbol it
 * appends, and releases them all when it is destroyed.
 */
#include "macro/SymTab.h"

#include <cctype>
#include <ostream>

#include "macro/Engine.h"
#include "macro/Errors.h"
#include "macro/Printer.h"
#include "util/StringUtil.h"

namespace Zumbrelo {

// Shift-and-xor over the uppercased bytes, so that "ab" and "AB" land in the same bucket. For
// example, "ab" gives ('A' << 1) ^ 'B' = 130 ^ 66 = 192, and 192 % 53 = 33.
uint32_t hashName(std::string_view name, uint32_t buckets)
{
    uint32_t h = 0;
    for (unsigned char c : name) {
        h = (h << 1) ^ static_cast<uint32_t>(std::toupper(c));
    }
    return h % buckets;
}

SymTab::SymTab(uint32_t buckets) : mBuckets(buckets, nullptr) {}

SymTab::~SymTab()
{
    Engine& engine = Engine::instance();
    const bool traced = engine.traceOn('s');
    std::ostream& trace = engine.trace();
    if (traced) {
        trace << "* * * Freeing symbol table with " << mBuckets.size() << " hash entries * * *\n";
    }
    for (size_t i = 0; i < mBuckets.size(); ++i) {
        if (traced) {
            trace << "hash array entry " << i << "\n";
        }
        // Each symbol is detached first: releasing a symbol releases its successor.
        while (Object* head = mBuckets[i]) {
            mBuckets[i] = head->next;
            head->next = nullptr;
            if (traced) {
                trace << ' ';
                printCompact(trace, head);
                trace << "\n";
            }
            release(head);
        }
    }
    if (traced) {
        trace << "* * * End of freeing symbol table * * * * * * * * * *\n";
    }
}

// Walks the chain with a case-insensitive compare and answers either the link holding the match or
// the null link at the chain's end. The key is copied because strcmpNoCase needs NUL-terminated
// strings, and a string_view need not end in one.
Object** SymTab::findSlot(std::string_view name)
{
    const std::string key(name);
    Object** slot = &mBuckets[hashName(name, bucketCount())];
    while (*slot != nullptr && strcmpNoCase((*slot)->bytes.c_str(), key.c_str()) != 0) {
        slot = &(*slot)->next;
    }
    return slot;
}

Object* SymTab::append(Object** slot, std::string_view name, SymType type)
{
    Object* symbol = makeSymbol(name, type);
    // This is the table's own reference, released in the destructor or handed to the caller by
    // detach.
    addRef(symbol);
    *slot = symbol;
    return symbol;
}

Object* SymTab::findOrAdd(std::string_view name, SymType type, const char* message)
{
    Object** slot = findSlot(name);
    if (*slot == nullptr) {
        return append(slot, name, type);
    }
    // A name keeps the type it was first added with; asking for it with another type raises the
    // compile error, with the name filling the message's %s.
    if ((*slot)->symType != type) {
        compileError(message, {std::string(name)});
    }
    return *slot;
}

Object* SymTab::addNew(std::string_view name, SymType type, const char* message)
{
    Object** slot = findSlot(name);
    if (*slot != nullptr) {
        compileError(message, {std::string(name)});
    }
    return append(slot, name, type);
}

Object* SymTab::findOrAddLabel(std::string_view name)
{
    Object** slot = findSlot(name);
    if (*slot == nullptr) {
        return append(slot, name, SymType::Unresolved);
    }
    Object* s = *slot;
    // A label table holds only Unresolved or Label symbols, so any other type is treated as a
    // fatal error rather than a compile error.
    if (s->symType != SymType::Unresolved && s->symType != SymType::Label) {
        fatalError("found label \"%s\" with bad type (%u, %u) in label table",
                   {s->bytes, static_cast<unsigned>(s->kind), static_cast<unsigned>(s->symType)});
    }
    return s;
}

// Matches the cell by pointer after the name lookup. A symbol that is not in its bucket is
// answered unchanged, and the table is left as it was.
Object* SymTab::detach(Object* symbol)
{
    Object** slot = findSlot(symbol->bytes);
    while (*slot != nullptr && *slot != symbol) {
        slot = &(*slot)->next;
    }
    if (*slot == symbol) {
        *slot = symbol->next;
        symbol->next = nullptr;
    }
    return symbol;
}

// A global variable is created on first use; a global of the same name with another type is a
// compile error.
Object* globalVariable(std::string_view name)
{
    return Engine::instance().globals().findOrAdd(name, SymType::Variable,
                                                  "bad symbol type for %s in global symbol table");
}

} // namespace Zumbrelo
