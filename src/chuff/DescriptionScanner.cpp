/*
 * Implements number, field-spec and literal scanning, each step advancing a single cursor over the
 * header text.
 */
#include "chuff/DescriptionScanner.h"

#include <cstring>

bool DescriptionScanner::readNumber(uint32_t& value)
{
    static const char* const digits = "0123456789";
    uint64_t number = 0;
    std::size_t count = 0;
    // An embedded NUL also ends the number.
    while (!atEnd() && mText[mPosition] != '\0') {
        const char* digit = std::strchr(digits, mText[mPosition]);
        if (digit == nullptr)
            break;
        number = number * 10 + static_cast<uint64_t>(digit - digits);
        // Clamped after every digit: "99999999999" reads as 4294967295, and the 64-bit accumulator
        // can never overflow.
        if (number > 0xFFFFFFFFu)
            number = 0xFFFFFFFFu;
        ++mPosition;
        ++count;
    }
    if (count == 0)
        return false;
    value = static_cast<uint32_t>(number);
    return true;
}

bool DescriptionScanner::readFieldSpec(uint32_t& offset, uint32_t& width)
{
    uint32_t first = 0;
    if (!readNumber(first))
        return false;
    // "12.4" gives offset 12 and width 4, while "8" gives offset 0 and width 8.
    if (!match(".")) {
        offset = 0;
        width = first;
        return true;
    }
    uint32_t second = 0;
    // "12." fails, but the cursor has already moved past "12.".
    if (!readNumber(second))
        return false;
    offset = first;
    width = second;
    return true;
}

bool DescriptionScanner::match(const std::string& literal)
{
    // The bounds test must come first: a literal longer than the rest of the text fails without
    // moving the cursor.
    if (mPosition + literal.size() > mText.size() || mText.compare(mPosition, literal.size(), literal) != 0)
        return false;
    mPosition += literal.size();
    return true;
}
