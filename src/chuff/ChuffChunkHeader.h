/*
 * Chunk headers as values: the base holds the chunk type, one derived class adds a nesting level,
 * and the other adds an ID and its parent's ID.
 */
#pragma once
// One chunk's header as a value.

#include <cstdint>
#include <string>

class ChuffChunkHeader {
public:
    ChuffChunkHeader() = default;
    explicit ChuffChunkHeader(std::string chunkType) : type(std::move(chunkType)) {}
    ChuffChunkHeader(const ChuffChunkHeader&) = default;
    ChuffChunkHeader& operator=(const ChuffChunkHeader&) = default;
    // The destructor is virtual so a derived header can be destroyed through a base pointer, as
    // ChuffChunkWriter's unique_ptr does.
    virtual ~ChuffChunkHeader() = default;

    std::string type;
};

class ChuffChunkHeaderWithLevels : public ChuffChunkHeader {
public:
    int32_t level = 0;
};

class ChuffChunkHeaderWithIDs : public ChuffChunkHeader {
public:
    uint32_t id = 0;
    uint32_t parentID = 0; // 0: a top-level chunk
};
