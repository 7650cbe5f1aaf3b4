/*
 * Names labels either from a shared counter or from the caller, and prints them as listing lines
 * with their offsets. A method label also passes each new offset to its method.
 */
#include "language/OpLabel.h"

#include "language/Symbol.h"

namespace {

int32_t& labelCounter()
{
    static int32_t counter = 0;
    return counter;
}

} // namespace

OpLabel::OpLabel() : OpCode(0, ""), mLabelName("$L" + std::to_string(++labelCounter())) {}

OpLabel::OpLabel(std::string name) : OpCode(0, ""), mLabelName(std::move(name)) {}

void OpLabel::resetCounter()
{
    labelCounter() = 0;
}

// Ignores both operands; each new label draws the next counter number.
std::unique_ptr<OpCode> OpLabel::make(const Operand*, const Operand*) const
{
    return std::make_unique<OpLabel>();
}

void OpLabel::print(std::ostream& out) const
{
    out << offsetText(getOffset()) << ':' << mLabelName << ":\n";
}

std::string OpLabel::text() const
{
    return mLabelName + " (" + offsetText(getOffset()) + ")";
}

MethodLabel::MethodLabel(ProcSymbol& method) : OpLabel(method.getName()), mMethod(method) {}

void MethodLabel::setOffset(int32_t newOffset)
{
    OpLabel::setOffset(newOffset);
    // The base is set first, so the label and the method hold the same offset.
    mMethod.setCodeOffset(newOffset);
}
