#pragma once
// Opens a chunk file, checks its header line and walks its chunks, handing each to the
// reader registered for its type.

#include <cstdint>
#include <cstdio>
#include <istream>
#include <map>
#include <memory>
#include <string>

#include "chuff/Chuff.h"
#include "chuff/ChuffChunkHeader.h"
#include "chuff/ChuffErrors.h"
#include "chuff/ChuffObj.h"

class ChuffReader;

// Base of the per-type chunk readers. Must be destroyed before its ChuffReader.
class ChuffChunkReader {
public:
    ChuffChunkReader(ChuffReader& owner, const std::string& type);
    virtual ~ChuffChunkReader();
    ChuffChunkReader(const ChuffChunkReader&) = delete;
    ChuffChunkReader& operator=(const ChuffChunkReader&) = delete;

    // The data stream holds exactly the chunk's data. The object returned (not owned by
    // the library) becomes the parent of the chunk's children.
    virtual ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                               std::istream& data) = 0;

    void fail();
    bool failed() const;
    ChuffReader& owner() const { return mOwner; }

private:
    ChuffReader& mOwner;
};

class ChuffReader : public Traceable<99> {
public:
    ChuffReader() = default;
    ChuffReader(const ChuffReader&) = delete;
    ChuffReader& operator=(const ChuffReader&) = delete;
    virtual ~ChuffReader() = default;

    virtual bool openPacked(const std::string& gamePath, const std::string& type, uint32_t maxMajor, uint32_t minor);
    virtual bool openFile(FILE* handle, const std::string& type, uint32_t maxMajor, uint32_t minor);
    virtual bool openStream(std::istream& stream, const std::string& type, uint32_t maxMajor, uint32_t minor);

    bool readOne();
    bool readAll();
    bool failed() const;
    void setFailed(bool failed);

    void registerReader(const std::string& type, ChuffChunkReader* reader);
    void removeReader(ChuffChunkReader* reader);

    uint32_t major() const { return mMajor; }
    uint32_t minor() const { return mMinor; }
    Chuff* file() const { return mFile.get(); }

private:
    bool open(std::unique_ptr<ChuffIO> io, const std::string& type, uint32_t maxMajor);
    bool skipChunk(uint32_t length);
    bool lengthFits(uint32_t length, const ChuffChunkHeader& header);

    std::unique_ptr<Chuff> mFile;
    std::map<std::string, ChuffChunkReader*> mReaders; // not owned
    uint32_t mMajor = 0;
    uint32_t mMinor = 0;
};
