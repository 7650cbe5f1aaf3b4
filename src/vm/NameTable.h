#pragma once
// An indexed table of named values: the position of an entry is its index; names need not
// be unique and a lookup by name finds the first match.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "util/ErrorLog.h"
#include "vm/VmException.h"

// Bad indexes and names can come from class files, so they fail the machine's run, not the
// process.
DECLARE_TRELMOOR_EXCEPTION(nametableIndexRange, VmException);
DECLARE_TRELMOOR_EXCEPTION(nametableKeyNotFound, VmException);

// The value of the shared default entry.
template <class T>
struct NameTableDefault {
    static T make() { return T(); }
};
template <>
struct NameTableDefault<int16_t> { // class-name tables: no class
    static int16_t make() { return -1; }
};

template <class T>
class NameTable {
public:
    using Entry = std::pair<std::string, T>;

    NameTable() = default;
    NameTable(const NameTable&) = default;
    NameTable& operator=(const NameTable&) = default;
    virtual ~NameTable() = default;

    // Replaces the entry at index, or grows the table with default entries so that the new
    // entry lands exactly at index.
    void add(int32_t index, const std::string& name, const T& value)
    {
        if (index < 0)
            failIndex(index);
        const auto at = static_cast<std::size_t>(index);
        if (at < mEntries.size()) {
            mEntries[at] = Entry(name, value);
            return;
        }
        mEntries.resize(at, Entry(std::string(), NameTableDefault<T>::make()));
        mEntries.emplace_back(name, value);
    }

    int32_t validIndex(int32_t index) const
    {
        if (index < 0 || index >= Count())
            failIndex(index);
        return index;
    }

    T& operator[](int32_t index) { return mEntries[static_cast<std::size_t>(validIndex(index))].second; }
    const T& operator[](int32_t index) const
    {
        return mEntries[static_cast<std::size_t>(validIndex(index))].second;
    }
    const std::string& nameAt(int32_t index) const
    {
        return mEntries[static_cast<std::size_t>(validIndex(index))].first;
    }

    // Never throws: an index out of range gives the shared default entry.
    const Entry& entry(int32_t index) const
    {
        if (index < 0 || index >= Count())
            return defaultEntry();
        return mEntries[static_cast<std::size_t>(index)];
    }

    int32_t find(const std::string& name) const
    {
        for (std::size_t i = 0; i < mEntries.size(); ++i)
            if (mEntries[i].first == name)
                return static_cast<int32_t>(i);
        return -1;
    }

    T& get(const std::string& name)
    {
        const int32_t index = find(name);
        if (index < 0) {
            ErrorLog::error("NameTable cannot find entry '%s'.\n", name.c_str());
            throw nametableKeyNotFound(__FILE__, __LINE__, name.c_str());
        }
        return mEntries[static_cast<std::size_t>(index)].second;
    }

    int32_t Count() const { return static_cast<int32_t>(mEntries.size()); }

    static const Entry& defaultEntry()
    {
        static const Entry entry(std::string(), NameTableDefault<T>::make());
        return entry;
    }

private:
    [[noreturn]] void failIndex(int32_t index) const
    {
        ErrorLog::error("NameTable::validIndex(%d) out of range 0 .. %d.\n", index, Count());
        ErrorLog::dumpTraceBack();
        throw nametableIndexRange(__FILE__, __LINE__, "NameTable::validIndex");
    }

    std::vector<Entry> mEntries;
};
