/*
 * Writes the constant chunks gathered by ConstantLists. Short strings share one chunk, each long
 * string gets its own, and a numeric list is written only when it holds values.
 */
#include "language/ConstantLists.h"

uint32_t ShortStrings::bodySize() const
{
    uint32_t size = 0;
    // Each string takes two bytes of index and one length byte before its text, so "abc" counts 6.
    for (const auto& [index, text] : mStrings)
        size += 3 + static_cast<uint32_t>(text.size());
    return size;
}

bool ShortStrings::writeBody(CountedOutput& out)
{
    for (const auto& [index, text] : mStrings) {
        ChuffU16(index).write(out);
        lstring8(text).write(out);
    }
    return true;
}

bool LongStrings::writeAll()
{
    // mCurrent selects the string that the next write body emits, so one writer produces one chunk
    // per string.
    for (mCurrent = 0; mCurrent < mStrings.size(); ++mCurrent) {
        if (!write())
            return false;
    }
    return true;
}

bool LongStrings::writeBody(CountedOutput& out)
{
    if (mCurrent >= mStrings.size())
        return false;
    const auto& [index, text] = mStrings[mCurrent];
    ChuffU16(index).write(out);
    out.put(text.data(), text.size());
    return true;
}

bool ConstantLists::write()
{
    ChuffChunkWriter* lists[] = {&integerIndices, &integerValues, &floatIndices, &floatValues};
    const bool empty[] = {integerIndices.empty(), integerValues.empty(), floatIndices.empty(), floatValues.empty()};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!empty[i] && !lists[i]->write())
            return false;
    }
    if (!shortStrings.empty() && !shortStrings.write())
        return false;
    return longStrings.writeAll();
}
