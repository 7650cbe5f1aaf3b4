#pragma once
// The chunk writers of the constant pool: "II"/"FI" (pool indices of the integer and float
// constants), "IC"/"FC" (their values), "SS" (strings below 256 bytes) and one "ST" chunk
// per longer string. Constants add themselves in index order (ConstantBase::addToLists).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chuff/Chuff.h"
#include "chuff/ChuffField.h"

// A chunk whose body is its values one after another; not written when empty.
template <class Field>
class ConstantList : public ChuffChunkWriter {
public:
    using Value = decltype(Field().value());

    ConstantList(Chuff& file, const std::string& type) : ChuffChunkWriter(file, type) {}

    void add(Value value) { mValues.push_back(value); }
    bool empty() const { return mValues.empty(); }
    std::size_t count() const { return mValues.size(); }
    uint32_t bodySize() const { return static_cast<uint32_t>(mValues.size() * Field().size()); }

protected:
    bool writeBody(CountedOutput& out) override
    {
        for (const Value& value : mValues)
            Field(value).write(out);
        return true;
    }

private:
    std::vector<Value> mValues;
};

// Base of the string lists: (pool index, text) pairs.
class ConstantStrings : public ChuffChunkWriter {
public:
    using ChuffChunkWriter::ChuffChunkWriter;

    void add(uint16_t index, const std::string& text) { mStrings.emplace_back(index, text); }
    bool empty() const { return mStrings.empty(); }

protected:
    std::vector<std::pair<uint16_t, std::string>> mStrings;
};

// "SS": per string its index, then the string with a one-byte length.
class ShortStrings : public ConstantStrings {
public:
    explicit ShortStrings(Chuff& file) : ConstantStrings(file, "SS") {}
    uint32_t bodySize() const;

protected:
    bool writeBody(CountedOutput& out) override;
};

// "ST": one chunk per string, its index followed by the bytes (the chunk length gives
// their count).
class LongStrings : public ConstantStrings {
public:
    explicit LongStrings(Chuff& file) : ConstantStrings(file, "ST") {}
    // Writes every string's chunk; false at the first that fails.
    bool writeAll();

protected:
    bool writeBody(CountedOutput& out) override;

private:
    std::size_t mCurrent = 0;
};

class ConstantLists {
public:
    // Strings of this length and more go to "ST".
    static constexpr std::size_t kLongString = 256;

    explicit ConstantLists(Chuff& file)
        : integerIndices(file, "II"), integerValues(file, "IC"), floatIndices(file, "FI"), floatValues(file, "FC"),
          shortStrings(file), longStrings(file)
    {
    }

    // "II", "IC", "FI", "FC", "SS", "ST" in that order, stopping at the first that fails.
    bool write();

    ConstantList<ChuffU16> integerIndices;
    ConstantList<ChuffI32> integerValues;
    ConstantList<ChuffU16> floatIndices;
    ConstantList<float4> floatValues;
    ShortStrings shortStrings;
    LongStrings longStrings;
};
