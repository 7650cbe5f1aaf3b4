#pragma once
// List text printers: the compact form (messages, dumps) and the pretty form (files).

#include <cstddef>
#include <iosfwd>
#include <string>

namespace Zumbrelo {

struct Object;

size_t printCompact(std::ostream& out, Object* value);
size_t printPretty(std::ostream& out, Object* value, int indentation);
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
