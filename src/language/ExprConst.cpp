/*
 * Constant nodes and the in-place arithmetic that constant folding drives: each fold overwrites
 * the value of the constant it is called on, using two operand constants. Integer results wrap to
 * 32 bits, and Float results convert any Integer operand first. Each node's dump writes one line
 * naming its kind and value.
 */
#include "language/ExprConst.h"

#include "language/Types.h"

namespace {

// Reads an operand as an Integer; any constant that is not an IntConst, a FloatConst included,
// reads as 0.
int32_t intValue(const ConstExpr& constant)
{
    const auto* integer = dynamic_cast<const IntConst*>(&constant);
    return integer != nullptr ? integer->getValue() : 0;
}

// Two's complement wrap-around without signed overflow.
int32_t wrap(int64_t value)
{
    // Going through unsigned types keeps the narrowing defined: 2147483647 + 1 = 2147483648 keeps
    // its low 32 bits and reads back as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

} // namespace

float constantAsFloat(const ConstExpr& constant)
{
    if (const auto* real = dynamic_cast<const FloatConst*>(&constant))
        return real->getValue();
    return static_cast<float>(intValue(constant));
}

// The base versions fold nothing and leave the value as it was; they only write a message to the
// debug stream.
void ConstExpr::add(const ConstExpr&, const ConstExpr&)
{
    debugstream << "BAD THINGS HAVE HAPPENED - ConstExpr::add called! (and it shouldn't be)" << std::endl;
}

void ConstExpr::multiply(const ConstExpr&, const ConstExpr&)
{
    debugstream << "BAD THINGS HAVE HAPPENED - ConstExpr::add called! (and it shouldn't be)" << std::endl;
}

// Integer ---------------------------------------------------------------------------

IntConst::IntConst(int32_t value) : ConstExpr(TypeList::integerType()), mValue(value) {}

// Only the kind decides the type: Boolean gives the boolean type and any other kind the integer
// type, with the value stored as given either way.
IntConst::IntConst(int kind, int32_t value)
    : ConstExpr(kind == Boolean ? TypeList::booleanType() : TypeList::integerType()), mValue(value)
{
}

bool IntConst::negate()
{
    // The negation is done in 64 bits, so the most negative value, -2147483648, becomes 2147483648
    // and wraps back to itself.
    mValue = wrap(-static_cast<int64_t>(mValue));
    return true;
}

void IntConst::add(const ConstExpr& left, const ConstExpr& right)
{
    mValue = wrap(static_cast<int64_t>(intValue(right)) + intValue(left));
}

void IntConst::multiply(const ConstExpr& left, const ConstExpr& right)
{
    mValue = wrap(static_cast<int64_t>(intValue(left)) * intValue(right));
}

void IntConst::dump(int) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "IntConst (" << mValue << ")" << std::endl;
}

// Float -----------------------------------------------------------------------------

FloatConst::FloatConst(float value) : ConstExpr(TypeList::floatType()), mValue(value) {}

bool FloatConst::negate()
{
    mValue = -mValue;
    return true;
}

void FloatConst::add(const ConstExpr& left, const ConstExpr& right)
{
    mValue = constantAsFloat(left) + constantAsFloat(right);
}

void FloatConst::multiply(const ConstExpr& left, const ConstExpr& right)
{
    mValue = constantAsFloat(left) * constantAsFloat(right);
}

void FloatConst::divide(const ConstExpr& left, const ConstExpr& right)
{
    // Both operands become floats first, so Integer constants 7 and 2 give 3.5 rather than an
    // integer quotient.
    mValue = constantAsFloat(left) / constantAsFloat(right);
}

void FloatConst::dump(int) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "FloatConst (" << mValue << ")" << std::endl;
}

// String and null -------------------------------------------------------------------

StringConst::StringConst(std::string text) : ConstExpr(TypeList::stringType()), mText(std::move(text)) {}

void StringConst::dump(int) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "StringConst (" << mText << ")" << std::endl;
}

NullConst::NullConst() : ConstExpr(TypeList::nullType()) {}

void NullConst::dump(int) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "null" << std::endl;
}
