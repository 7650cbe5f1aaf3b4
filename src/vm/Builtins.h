#pragma once
// The 25 built-in functions that compiled scripts call with INVOKEBUILTIN n.

#include <cstdint>
#include <string>

class VirtualMachine;

namespace VMBuiltins {

// Calls built-in n (1 to 25); any other n throws VmInternalError.
void call(VirtualMachine& vm, int32_t n);

// The computations, for direct use and tests.
std::string left(const std::string& s, int32_t n);
std::string right(const std::string& s, int32_t n);
std::string mid2(const std::string& s, int32_t start);
std::string mid3(const std::string& s, int32_t start, int32_t count);
int32_t instr(const std::string& text, const std::string& pattern, int32_t start);
float angle(float x, float y);
float powerPositive(int32_t n, float x);
float powerSigned(int32_t n, float x);
float clamp(float v, float a, float b);
float wrap(float v, float a, float b);

} // namespace VMBuiltins
