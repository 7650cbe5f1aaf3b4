#pragma once
// List text printers: the compact form (messages, dumps) and the pretty form (files).

#include <cstddef>
#include <iosfwd>
#include <string>

namespace Zumbrelo {

struct Object;

constexpr size_t kMaxCompactText = 1u << 20;

// Compact text for traces and dumps: at most kMaxCompactText characters.
size_t printCompact(std::ostream& out, Object* value);
size_t printPretty(std::ostream& out, Object* value, int indentation);
// At most maxChars characters; false when the value did not fit (larger, or nested deeper
// than kMaxNesting): such text must not be taken for the value.
bool printPrettyWithin(std::ostream& out, Object* value, int indentation, size_t maxChars, size_t& written);
// For messages: at most kMaxCompactText characters, then "...".
std::string compactText(Object* value);

// Code dumps print variables without their values while they run.
class HideVariableValues {
public:
    HideVariableValues();
    ~HideVariableValues();
    HideVariableValues(const HideVariableValues&) = delete;
    HideVariableValues& operator=(const HideVariableValues&) = delete;

private:
    bool mSaved;
};

} // namespace Zumbrelo
