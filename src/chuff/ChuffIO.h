#pragma once
// Byte sources and sinks of chunk files.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "chuff/ChuffField.h"

class ChuffIO {
public:
    ChuffIO() = default;
    ChuffIO(const ChuffIO&) = delete;
    ChuffIO& operator=(const ChuffIO&) = delete;

    virtual bool isOpen() const = 0;
    virtual bool write(const std::string& bytes);
    virtual bool readBytes(std::string& bytes, uint32_t n);
    virtual bool readLine(std::string& line);
    virtual bool skip(uint32_t n);
    virtual CountedOutput* countedOutput() { return nullptr; }
    virtual std::istream* inputStream() { return nullptr; }
    virtual void close() = 0;
    virtual ~ChuffIO() = default;

    // Bytes left to read, when the source can tell; checked before a length read from
    // the file is trusted.
    virtual std::optional<uint64_t> remaining();
};

// The reading operations shared by the sources over an input stream.
class ChuffIOInput : public ChuffIO {
public:
    bool readBytes(std::string& bytes, uint32_t n) override;
    bool readLine(std::string& line) override;
    bool skip(uint32_t n) override;
    std::optional<uint64_t> remaining() override;

    // Longest header line accepted, so a file without line feeds is not swallowed whole.
    static constexpr std::size_t kMaxLineLength = 4096;

private:
    bool mEndTried = false;
    std::optional<std::streamoff> mEnd;
};

// A caller's input stream, not owned.
class ChuffIOIStream : public ChuffIOInput {
public:
    explicit ChuffIOIStream(std::istream& in) : mStream(&in) {}

    bool isOpen() const override { return mOpen; }
    std::istream* inputStream() override { return mOpen ? mStream : nullptr; }
    void close() override { mOpen = false; }

private:
    std::istream* mStream;
    bool mOpen = true;
};

// A caller's open FILE handle, not owned; it stays open.
class ChuffIOIFile : public ChuffIOInput {
public:
    explicit ChuffIOIFile(FILE* handle);
    ~ChuffIOIFile() override;

    bool isOpen() const override { return mHandle != nullptr; }
    std::istream* inputStream() override { return mStream.get(); }
    void close() override;

private:
    FILE* mHandle;
    std::unique_ptr<std::streambuf> mBuffer;
    std::unique_ptr<std::istream> mStream;
};

// A caller's output stream, not owned.
class ChuffIOOStream : public ChuffIO {
public:
    explicit ChuffIOOStream(std::ostream& out) : mOut(out) {}
    ~ChuffIOOStream() override;

    bool isOpen() const override { return true; }
    bool write(const std::string& bytes) override;
    CountedOutput* countedOutput() override { return &mOut; }
    void close() override;

private:
    CountedOutput mOut;
};

namespace chuff_detail {
struct OwnedFileStream {
    std::unique_ptr<std::ofstream> mFile;
};
} // namespace chuff_detail

// Its own file on a path, created or truncated, binary.
class ChuffIOOFStream : private chuff_detail::OwnedFileStream, public ChuffIOOStream {
public:
    explicit ChuffIOOFStream(const std::string& path);
    ~ChuffIOOFStream() override;

    bool isOpen() const override;
    void close() override;

private:
    static std::ostream& openFile(chuff_detail::OwnedFileStream& holder, const std::string& path);
};

// A caller's open FILE handle, not owned; header fields and data blocks reach it in order.
class ChuffIOOFile : public ChuffIO {
public:
    explicit ChuffIOOFile(FILE* handle);
    ~ChuffIOOFile() override;

    bool isOpen() const override { return mHandle != nullptr; }
    bool write(const std::string& bytes) override;
    CountedOutput* countedOutput() override { return mHandle != nullptr ? mOut.get() : nullptr; }
    void close() override;

private:
    FILE* mHandle;
    std::unique_ptr<std::streambuf> mBuffer;
    std::unique_ptr<std::ostream> mStream;
    std::unique_ptr<CountedOutput> mOut;
};
