/*
 * Declares the readers for the class-file chunks. Each one is registered with its owning
 * ChuffReader under the two-letter tag passed to the ChuffChunkReader base: SP, CL, DM, RM, FL or
 * CD. The reader's readData override is the entry point for a chunk of that tag. Decoded values
 * sit in Chuff field members, and the public accessors unwrap them into plain integers, booleans
 * or std::string copies. The code reader differs from the others: it writes into a byte vector
 * that the caller owns rather than into members of its own.
 */
#pragma once
// Format readers of the class-file (".vmf") chunks: each reads its chunk's fields in a
// fixed order and keeps them until the next chunk of its type. The class-file loader
// and the compiler's interface cache derive from them and add their own work.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chuff/ChuffField.h"
#include "chuff/ChuffReader.h"

// Logs one 'v' dump line without the log's line prefix.
void logChunkDump(const std::string& text);

// Reads the search-path chunk, whose only value is one path string.
class VMFSearchPathReader : public ChuffChunkReader {
public:
    explicit VMFSearchPathReader(ChuffReader& owner) : ChuffChunkReader(owner, "SP") {}
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override;

    // Returns a copy, so callers may keep it after the next SP chunk replaces mPath.
    std::string path() const { return mPath.getString(); }

protected:
    lstring16 mPath;
};

class VMFClassReader : public ChuffChunkReader {
public:
    // Single-bit masks for flags(). They can be combined, so test each one with a bitwise AND
    // rather than by equality.
    static constexpr uint8_t kUsedAsBase = 1;
    static constexpr uint8_t kDefinedHere = 2;
    static constexpr uint8_t kInterface = 4;

    explicit VMFClassReader(ChuffReader& owner) : ChuffChunkReader(owner, "CL") {}
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override;

    uint16_t id() const { return mID.value(); }
    uint16_t parent() const { return mParent.value(); }
    // The field and method ID bounds are kept exactly as read; nothing here checks that low is not
    // above high.
    uint16_t fieldIDsLow() const { return mFieldIDsLow.value(); }
    uint16_t fieldIDsHigh() const { return mFieldIDsHigh.value(); }
    uint16_t methodIDsLow() const { return mMethodIDsLow.value(); }
    uint16_t methodIDsHigh() const { return mMethodIDsHigh.value(); }
    uint8_t flags() const { return mFlags.value(); }
    std::string name() const { return mName.getString(); }

protected:
    // Protected so that a derived reader can reuse the field decoding.
    bool readFields(std::istream& data);

    ChuffU16 mID;
    ChuffU16 mParent;
    ChuffU16 mFieldIDsLow;
    ChuffU16 mFieldIDsHigh;
    ChuffU16 mMethodIDsLow;
    ChuffU16 mMethodIDsHigh;
    ChuffU8 mFlags;
    lstring8 mName;
};

class VMFDefinedMethodReader : public ChuffChunkReader {
public:
    explicit VMFDefinedMethodReader(ChuffReader& owner) : ChuffChunkReader(owner, "DM") {}
    // The 32-bit code offset comes last and may be missing; the 16-bit one stands in.
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override;

    uint16_t id() const { return mID.value(); }
    uint16_t parameterCount() const { return mParameterCount.value(); }
    uint32_t codeOffset() const { return mCodeOffset.value(); }
    // Signed 16-bit type codes, returned unchanged.
    int16_t type() const { return mType.value(); }
    int16_t elementType() const { return mElementType.value(); }
    // mPublic is a bool1 field, converted through isTrue().
    bool isPublic() const { return mPublic.isTrue(); }
    std::string name() const { return mName.getString(); }

protected:
    // Protected so that a derived reader can reuse the field decoding.
    bool readFields(std::istream& data);

    ChuffU16 mID;
    ChuffU16 mParameterCount;
    ChuffU32 mCodeOffset;
    ChuffI16 mType;
    ChuffI16 mElementType;
    bool1 mPublic;
    lstring8 mName;
};

class VMFReferencedMethodReader : public ChuffChunkReader {
public:
    explicit VMFReferencedMethodReader(ChuffReader& owner) : ChuffChunkReader(owner, "RM") {}
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override;

    uint16_t id() const { return mID.value(); }
    uint16_t parameterCount() const { return mParameterCount.value(); }
    int16_t returnType() const { return mReturnType.value(); }
    int16_t returnElementType() const { return mReturnElementType.value(); }
    std::string name() const { return mName.getString(); }
    // (type, element type) of each parameter.
    const std::vector<std::pair<int16_t, int16_t>>& parameterTypes() const { return mParameterTypes; }

protected:
    // Protected so that a derived reader can reuse the field decoding.
    bool readFields(std::istream& data);

    ChuffU16 mID;
    ChuffU16 mParameterCount;
    ChuffI16 mReturnType;
    ChuffI16 mReturnElementType;
    lstring8 mName;
    std::vector<std::pair<int16_t, int16_t>> mParameterTypes;
};

class VMFFieldReader : public ChuffChunkReader {
public:
    // Single-bit masks for flags(). A field may be both public and external, which gives the value
    // 3.
    static constexpr uint8_t kPublic = 1;
    static constexpr uint8_t kExternal = 2;

    explicit VMFFieldReader(ChuffReader& owner) : ChuffChunkReader(owner, "FL") {}
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override;

    uint16_t id() const { return mID.value(); }
    int16_t type() const { return mType.value(); }
    int16_t elementType() const { return mElementType.value(); }
    uint8_t flags() const { return mFlags.value(); }
    std::string name() const { return mName.getString(); }

protected:
    // Protected so that a derived reader can reuse the field decoding.
    bool readFields(std::istream& data);

    ChuffU16 mID;
    ChuffI16 mType;
    ChuffI16 mElementType;
    ChuffU8 mFlags;
    lstring8 mName;
};

// Appends each "CD" body to the code bytes.
class VMFCodeReader : public ChuffChunkReader {
public:
    // Only a reference to the caller's vector is stored. That vector must outlive the reader, and
    // successive CD chunks keep adding to it unless the caller clears it.
    VMFCodeReader(ChuffReader& owner, std::vector<uint8_t>& code) : ChuffChunkReader(owner, "CD"), mCode(code) {}
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override;

protected:
    // Non-owning. Bytes accumulate here across every CD chunk that is read.
    std::vector<uint8_t>& mCode;
};
