#pragma once
// One open chunk file: its ok flag, its byte source or sink and its header format.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "chuff/ChuffChunkHeader.h"
#include "chuff/ChuffHeaderFormat.h"
#include "chuff/ChuffHeaderFormatWithLevels.h"
#include "chuff/ChuffIO.h"

class Chuff {
public:
    Chuff() = default;
    Chuff(const Chuff&) = delete;
    Chuff& operator=(const Chuff&) = delete;
    virtual ~Chuff();

    virtual bool open(const std::string& path);
    virtual bool open(FILE* handle);
    virtual bool open(std::ostream& stream);
    virtual void close();
    // Failing closes and drops the source or sink.
    virtual void setFailed(bool failed);
    // False, with the file failed, when a header value does not fit its field.
    virtual bool writeChunkHeader(const ChuffChunkHeader& header, uint32_t length);
    virtual bool writeData(const std::string& bytes);

    bool writeHeaderLine(const std::string& type, uint32_t major, uint32_t minor);

    bool ok() const { return mOk; }
    ChuffIO* io() const { return mIO.get(); }
    ChuffHeaderFormat* format() const { return mFormat; }
    // A fresh non-zero chunk ID for writers of ID-format files.
    uint32_t newChunkID() { return ++mLastChunkID; }

protected:
    void setIO(std::unique_ptr<ChuffIO> io) { mIO = std::move(io); }

    bool mOk = true;
    std::unique_ptr<ChuffIO> mIO;
    ChuffHeaderFormat* mFormat = nullptr; // owned by ChuffWith
    uint32_t mLastChunkID = 0;
};

// A chunk file owning a header format of the given class.
template <class Format>
class ChuffWith : public Chuff {
public:
    ChuffWith() : mOwnedFormat(std::make_unique<Format>()) { mFormat = mOwnedFormat.get(); }
    ChuffWith(std::unique_ptr<Format> format, std::unique_ptr<ChuffIO> io) : mOwnedFormat(std::move(format))
    {
        mFormat = mOwnedFormat.get();
        setIO(std::move(io));
    }
    ~ChuffWith() override
    {
        mFormat = nullptr;
        mOwnedFormat.reset();
    }

    Format& typedFormat() { return *mOwnedFormat; }

private:
    std::unique_ptr<Format> mOwnedFormat;
};

// The compiler's class-file writer.
class OutVMF : public ChuffWith<ChuffHeaderFormatWithLevels> {
public:
    void setUpClassFileLayout() { typedFormat().setUpClassFileLayout(); }
};

// Base of the writers of single chunks: makes the chunk header (nested under the
// enclosing writer's), writes the body into memory, then header and body to the file.
class ChuffChunkWriter {
public:
    ChuffChunkWriter(Chuff& file, std::string chunkType, ChuffChunkWriter* enclosing = nullptr);
    virtual ~ChuffChunkWriter() = default;
    ChuffChunkWriter(const ChuffChunkWriter&) = delete;
    ChuffChunkWriter& operator=(const ChuffChunkWriter&) = delete;

    bool write();
    bool write(const ChuffChunkHeader& parentHeader);

    const ChuffChunkHeader* header() const { return mHeader.get(); }

protected:
    // Writes the chunk's fields; false or ChuffOError fails the file.
    virtual bool writeBody(CountedOutput& out) = 0;

    Chuff& mFile;

private:
    std::string mType;
    ChuffChunkWriter* mEnclosing;
    std::unique_ptr<ChuffChunkHeader> mHeader;
};
