/*
 * Keeps five maps, one per value type, each built on first use and keyed by HashedName ordered by
 * hash alone. Setters insert or overwrite, get functions throw for a missing name, and find
 * functions report it by their result. Names with equal hashes share one entry, which keeps the
 * text of the name that first created it.
 */
#include "util/GameVariables.h"

#include <stdexcept>

namespace {

// Both below 2^17, and their product below 2^31, so no step overflows.
constexpr int32_t HashMultiplier = 7919;
constexpr int32_t HashModulus = 131071;

[[noreturn]] void raiseMissing(const HashedName& name)
{
    std::string text = name.name;
    // The exception text is the name cut to 255 characters.
    if (text.size() > 255)
        text.resize(255);
    throw std::domain_error(text);
}

template <class T>
void getFrom(GameVariables::Table<T>& table, const HashedName& name, T& out)
{
    const auto found = table.find(name);
    if (found == table.end())
        raiseMissing(name);
    out = found->second;
}

template <class T>
bool findIn(GameVariables::Table<T>& table, const HashedName& name, T& out)
{
    const auto found = table.find(name);
    if (found == table.end())
        return false;
    out = found->second;
    return true;
}

} // namespace

int32_t hashName(const char* text)
{
    int32_t h = 0;
    for (const char* c = text; c != nullptr && *c != 0; ++c)
        h = (h * HashMultiplier + static_cast<signed char>(*c)) % HashModulus;
    return h;
}

namespace GameVariables {

Table<bool>& boolTable()
{
    static Table<bool> table;
    return table;
}

Table<std::string>& stringTable()
{
    static Table<std::string> table;
    return table;
}

Table<int32_t>& intTable()
{
    static Table<int32_t> table;
    return table;
}

Table<float>& floatTable()
{
    static Table<float> table;
    return table;
}

Table<uint32_t>& unsignedTable()
{
    static Table<uint32_t> table;
    return table;
}

bool assignString(const HashedName& name, std::string value)
{
    // For a hash already present, operator[] keeps the stored key text and overwrites only the
    // value; the result is always true.
    stringTable()[name] = std::move(value);
    return true;
}

bool setString(const HashedName& name, std::string value)
{
    return assignString(name, std::move(value));
}

void setBool(const HashedName& name, bool value) { boolTable()[name] = value; }
void setInt(const HashedName& name, int32_t value) { intTable()[name] = value; }
void setFloat(const HashedName& name, float value) { floatTable()[name] = value; }
void setUnsigned(const HashedName& name, uint32_t value) { unsignedTable()[name] = value; }

void getString(const HashedName& name, std::string& out) { getFrom(stringTable(), name, out); }
void getInt(const HashedName& name, int32_t& out) { getFrom(intTable(), name, out); }
void getBool(const HashedName& name, bool& out) { getFrom(boolTable(), name, out); }
void getFloat(const HashedName& name, float& out) { getFrom(floatTable(), name, out); }
void getUnsigned(const HashedName& name, uint32_t& out) { getFrom(unsignedTable(), name, out); }

bool findBool(const HashedName& name, bool& out) { return findIn(boolTable(), name, out); }
bool findString(const HashedName& name, std::string& out) { return findIn(stringTable(), name, out); }
bool findFloat(const HashedName& name, float& out) { return findIn(floatTable(), name, out); }
bool findUnsigned(const HashedName& name, uint32_t& out) { return findIn(unsignedTable(), name, out); }

} // namespace GameVariables
