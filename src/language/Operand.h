#pragma once
// Operands of compiler instructions: anything an instruction can name (an immediate, a
// comment text, a label, a constant-pool handle, a symbol) and print in the listing.

#include <cstdint>
#include <string>

class Operand {
public:
    Operand() = default;
    Operand(const Operand&) = default;
    Operand& operator=(const Operand&) = default;
    virtual ~Operand() = default;

    // The operand's listing text.
    virtual std::string text() const = 0;
};

template <class T>
class OperandConst;

// An immediate integer. The instruction prints its own copy, so the text is empty.
template <>
class OperandConst<int32_t> : public Operand {
public:
    explicit OperandConst(int32_t value) : value(value) {}
    std::string text() const override { return std::string(); }

    int32_t value;
};

// A comment text.
template <>
class OperandConst<std::string> : public Operand {
public:
    explicit OperandConst(std::string value) : value(std::move(value)) {}
    std::string text() const override { return value; }

    std::string value;
};
