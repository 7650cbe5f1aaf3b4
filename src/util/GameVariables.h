#pragma once
// Named game variables: process-wide switches and values through which modules that do
// not know each other exchange settings. A name is reduced to a hash once; the hash alone
// identifies the variable, and each value type has a table of its own.

#include <cstdint>
#include <map>
#include <string>

// The program-wide name hash: h = (h * multiplier + c) mod modulus over the characters
// taken as signed bytes, in signed 32-bit arithmetic.
int32_t hashName(const char* text);

// A table key: the name text and its hash. The text is copied, so names built from
// temporary strings (console input, scripts) stay valid in the tables.
struct HashedName {
    HashedName(const char* text) : name(text ? text : ""), hash(hashName(name.c_str())) {}
    HashedName(const std::string& text) : name(text), hash(hashName(name.c_str())) {}

    std::string name;
    int32_t hash;
};

struct HashedNameOrder {
    bool operator()(const HashedName& a, const HashedName& b) const { return a.hash < b.hash; }
};

namespace GameVariables {

template <class T>
using Table = std::map<HashedName, T, HashedNameOrder>;

// The five tables; each keeps the text of the name that created an entry.
Table<bool>& boolTable();
Table<std::string>& stringTable();
Table<int32_t>& intTable();
Table<float>& floatTable();
Table<uint32_t>& unsignedTable();

bool setString(const HashedName& name, std::string value);
bool assignString(const HashedName& name, std::string value);
void setBool(const HashedName& name, bool value);
void setInt(const HashedName& name, int32_t value);
void setFloat(const HashedName& name, float value);
void setUnsigned(const HashedName& name, uint32_t value);

// Reading a name never set raises std::domain_error whose text is the name.
void getString(const HashedName& name, std::string& out);
void getInt(const HashedName& name, int32_t& out);
void getBool(const HashedName& name, bool& out);
void getFloat(const HashedName& name, float& out);
void getUnsigned(const HashedName& name, uint32_t& out);

// False, and the out value untouched, when the name was never set.
bool findBool(const HashedName& name, bool& out);
bool findString(const HashedName& name, std::string& out);
bool findFloat(const HashedName& name, float& out);
bool findUnsigned(const HashedName& name, uint32_t& out);

} // namespace GameVariables
