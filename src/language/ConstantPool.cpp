/*
 * Supplies the per-type behaviour of pool constants and the pool's deduplication, numbering and
 * size checks. add finds or creates an entry by value and counts every use. sortByUse then orders
 * entries by count and stores each index in its entry, where handles read it. checkLimits sizes
 * each chunk before anything is written.
 */
#include "language/ConstantPool.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "language/ConstantLists.h"
#include "language/InternalError.h"
#include "util/ErrorLog.h"

namespace {

template <class T>
std::string streamed(const T& value)
{
    std::ostringstream out;
    // The classic locale keeps the text free of grouping and decimal separators taken from the
    // global locale.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

} // namespace

template <>
void Constant<int32_t>::addToLists(ConstantLists& lists, uint16_t index) const
{
    lists.integerIndices.add(index);
    lists.integerValues.add(mValue);
}

template <>
void Constant<float>::addToLists(ConstantLists& lists, uint16_t index) const
{
    lists.floatIndices.add(index);
    lists.floatValues.add(mValue);
}

template <>
void Constant<std::string>::addToLists(ConstantLists&, uint16_t) const
{
    // Only ConstantString is pooled, so reaching this specialization is an internal error.
    QEL_INTERNAL_ERROR("NULL == \"Don't instantiate Constant<string>; use ConstantString instead\"");
}

void ConstantString::addToLists(ConstantLists& lists, uint16_t index) const
{
    // Lengths 0 to 255 go to "SS", where one length byte suffices; 256 and more go to "ST".
    if (mValue.size() < ConstantLists::kLongString)
        lists.shortStrings.add(index, mValue);
    else
        lists.longStrings.add(index, mValue);
}

template <>
std::string Constant<int32_t>::text() const
{
    return streamed(mValue);
}

template <>
std::string Constant<float>::text() const
{
    return streamed(mValue);
}

template <>
std::string Constant<std::string>::text() const
{
    return '"' + mValue + '"';
}

ConstantPool::handle ConstantPool::add(const ConstantBase& constant)
{
    // Keys are unique_ptrs, so the lookup uses a temporary clone, and a new entry stores a second
    // clone. The first add leaves useCount at 1.
    auto found = mEntries.find(constant.clone());
    if (found == mEntries.end())
        found = mEntries.emplace(constant.clone(), Entry()).first;
    ++found->second.useCount;
    // The handle points into the map node, which std::map never moves while the entry exists.
    return handle(found->first.get(), &found->second);
}

ConstantPool::handle ConstantPool::add(int32_t value)
{
    return add(Constant<int32_t>(value));
}

ConstantPool::handle ConstantPool::add(float value)
{
    return add(Constant<float>(value));
}

ConstantPool::handle ConstantPool::add(const std::string& value)
{
    return add(ConstantString(value));
}

std::vector<ConstantPool::SortedEntry> ConstantPool::sortByUse()
{
    std::vector<SortedEntry> sorted;
    sorted.reserve(mEntries.size());
    for (auto& [constant, entry] : mEntries)
        sorted.push_back(SortedEntry{constant.get(), &entry});
    // Stable, so that the numbering does not depend on the sort's internals.
    std::stable_sort(sorted.begin(), sorted.end(), [](const SortedEntry& a, const SortedEntry& b) {
        return a.entry->useCount > b.entry->useCount;
    });
    uint32_t index = 0;
    for (SortedEntry& item : sorted)
        item.entry->index = index++;
    return sorted;
}

std::string ConstantPool::checkLimits() const
{
    // Indices 0 to 65535 fit the 16 bits of the file.
    constexpr std::size_t kMaxConstants = 65536;
    constexpr std::size_t kMaxBody = 65535;
    if (mEntries.size() > kMaxConstants)
        return formatString("%zu constants (at most %zu)", mEntries.size(), kMaxConstants);
    std::size_t integers = 0;
    std::size_t floats = 0;
    std::size_t shortStrings = 0;
    for (const auto& [constant, entry] : mEntries) {
        if (constant->kind() == 0) {
            ++integers;
        } else if (constant->kind() == 1) {
            ++floats;
        } else {
            // Kinds other than 0 and 1 are strings, so this cast holds.
            const std::size_t length = static_cast<const Constant<std::string>&>(*constant).value().size();
            if (length < ConstantLists::kLongString)
                shortStrings += 3 + length;
            else if (2 + length > kMaxBody)
                return formatString("a string of %zu bytes (at most %zu)", length, kMaxBody - 2);
        }
    }
    // "IC" and "FC" hold four bytes per constant.
    if (4 * integers > kMaxBody)
        return formatString("%zu integer constants (at most %zu)", integers, kMaxBody / 4);
    if (4 * floats > kMaxBody)
        return formatString("%zu float constants (at most %zu)", floats, kMaxBody / 4);
    if (shortStrings > kMaxBody)
        return formatString("%zu bytes of short strings (at most %zu)", shortStrings, kMaxBody);
    return std::string();
}
