#pragma once
// Jump targets in the code stream. A label writes nothing, so its offset is that of the
// next instruction with bytes.

#include <string>

#include "language/OpCodes.h"
#include "language/Operand.h"

class ProcSymbol;

class OpLabel : public OpCode, public Operand {
public:
    // Named "$L" and the next number of the compilation's label counter.
    OpLabel();
    explicit OpLabel(std::string name);

    std::unique_ptr<OpCode> make(const Operand* arg1 = nullptr, const Operand* arg2 = nullptr) const override;
    bool VMF(CountedOutput&) const override { return true; }
    void print(std::ostream& out) const override;
    // As a jump operand: the name and the offset in brackets.
    std::string text() const override;
    int32_t size() const override { return 0; }

    const std::string& getLabelName() const { return mLabelName; }

    // The first unnamed label of each compilation is $L1.
    static void resetCounter();

private:
    std::string mLabelName;
};

// The label at which a method's code starts; its offset is the method's code offset.
class MethodLabel : public OpLabel {
public:
    explicit MethodLabel(ProcSymbol& method);
    void setOffset(int32_t newOffset) override;

    ProcSymbol& method() const { return mMethod; }

private:
    ProcSymbol& mMethod;
};
