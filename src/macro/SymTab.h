#pragma once
// Symbol tables: hash buckets of symbol cells chained through their next field.

#include <cstdint>
#include <string_view>
#include <vector>

#include "macro/Value.h"

namespace Zumbrelo {

constexpr uint32_t SYMTAB_BUCKETS = 53;

uint32_t hashName(std::string_view name, uint32_t buckets);

class SymTab {
public:
    explicit SymTab(uint32_t buckets = SYMTAB_BUCKETS);
    ~SymTab();
    SymTab(const SymTab&) = delete;
    SymTab& operator=(const SymTab&) = delete;

    // The link holding the symbol, or the empty link at the end of its bucket.
    Object** findSlot(std::string_view name);
    Object* find(std::string_view name) { return *findSlot(name); }
    // Absent: appended; same type: answered; other type: compile error with the message.
    Object* findOrAdd(std::string_view name, SymType type, const char* message);
    // Present: compile error with the message; absent: appended.
    Object* addNew(std::string_view name, SymType type, const char* message);
    // Unresolved or label symbol of that name.
    Object* findOrAddLabel(std::string_view name);
    // Takes a symbol out of its chain; the caller receives the chain's reference.
    Object* detach(Object* symbol);

    uint32_t bucketCount() const { return static_cast<uint32_t>(mBuckets.size()); }
    template <class F>
    void forEach(F f) const
    {
        for (Object* head : mBuckets) {
            for (Object* s = head; s != nullptr; s = s->next) {
                f(s);
            }
        }
    }

private:
    Object* append(Object** slot, std::string_view name, SymType type);

    std::vector<Object*> mBuckets;
};

// The engine-wide variable of that name in the global table.
Object* globalVariable(std::string_view name);

} // namespace Zumbrelo
