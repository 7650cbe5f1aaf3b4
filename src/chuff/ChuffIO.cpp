/*
 * Implements the byte sources and sinks used to read and write chunk files. ChuffIO's default
 * operations all refuse. ChuffIOInput supplies reading, line reading, skipping and the bytes-left
 * count on top of whichever std::istream a subclass exposes through inputStream(). FILE handles
 * are adapted to streams by two streambufs: the input one buffers reads and turns seeks into
 * ftello/fseeko calls, and the output one forwards every byte at once so it interleaves with
 * direct fwrite calls. The FILE-based classes reset their streams before the buffers those streams
 * use, and leave the caller's handle open.
 */
#include "chuff/ChuffIO.h"

#include <algorithm>
#include <streambuf>

namespace {

// Reads a FILE handle through a small buffer; seeks through the handle.
class FileInBuffer : public std::streambuf {
public:
    // Starts with an empty get area, so the first read calls underflow().
    explicit FileInBuffer(FILE* handle) : mHandle(handle) { setg(mBuffer, mBuffer, mBuffer); }

protected:
    int_type underflow() override
    {
        // Refills the whole buffer, so the handle runs ahead of the stream's logical position by
        // the bytes not yet consumed.
        const std::size_t n = std::fread(mBuffer, 1, sizeof mBuffer, mHandle);
        if (n == 0)
            return traits_type::eof();
        setg(mBuffer, mBuffer, mBuffer + n);
        return traits_type::to_int_type(*gptr());
    }

    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override
    {
        const off_t handlePos = ftello(mHandle);
        if (handlePos < 0)
            return pos_type(off_type(-1));
        // The handle was already read past the unconsumed bytes, so they are subtracted: with 4096
        // bytes buffered, 1000 consumed and ftello at 4096, the logical position is 4096 - 3096 =
        // 1000.
        const off_t logical = handlePos - static_cast<off_t>(egptr() - gptr());
        // A tellg-style query is answered without disturbing the buffer.
        if (dir == std::ios_base::cur && off == 0)
            return pos_type(logical);
        int whence = SEEK_SET;
        off_t target = off;
        // Relative seeks become absolute from the logical position, because SEEK_CUR would count
        // from the handle's read-ahead position.
        if (dir == std::ios_base::cur)
            target = logical + off;
        else if (dir == std::ios_base::end)
            whence = SEEK_END;
        if (fseeko(mHandle, target, whence) != 0)
            return pos_type(off_type(-1));
        // Emptying the get area makes the next read refill from the new handle position.
        setg(mBuffer, mBuffer, mBuffer);
        return pos_type(ftello(mHandle));
    }

    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }

private:
    FILE* mHandle;
    char mBuffer[4096];
};

// Passes every byte straight to a FILE handle, so that stream writes and block writes
// keep their order.
class FileOutBuffer : public std::streambuf {
public:
    explicit FileOutBuffer(FILE* handle) : mHandle(handle) {}

protected:
    int_type overflow(int_type c) override
    {
        // An end-of-file argument is a flush request and is reported as success; any other
        // character goes straight to the handle, since this buffer holds nothing.
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        return std::fputc(c, mHandle) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* bytes, std::streamsize n) override
    {
        return static_cast<std::streamsize>(std::fwrite(bytes, 1, static_cast<std::size_t>(n), mHandle));
    }
    // Flushing the stream flushes the FILE handle itself.
    int sync() override { return std::fflush(mHandle) == 0 ? 0 : -1; }

private:
    FILE* mHandle;
};

// Read granularity of readBytes, so memory grows with the data that actually arrives.
constexpr uint32_t kReadPiece = 64 * 1024;

} // namespace

bool ChuffIO::write(const std::string&)
{
    return false;
}

bool ChuffIO::readBytes(std::string&, uint32_t)
{
    return false;
}

bool ChuffIO::readLine(std::string&)
{
    return false;
}

bool ChuffIO::skip(uint32_t)
{
    return false;
}

std::optional<uint64_t> ChuffIO::remaining()
{
    return std::nullopt;
}

bool ChuffIOInput::readBytes(std::string& bytes, uint32_t n)
{
    std::istream* in = inputStream();
    if (in == nullptr)
        return false;
    // Grows only with what actually arrives, whatever length the file claims.
    std::string result;
    uint32_t left = n;
    while (left > 0) {
        // A claim of 100000 bytes reads 65536 and then 34464 bytes; a short piece ends the read
        // and leaves the caller's string untouched.
        const uint32_t piece = std::min(left, kReadPiece);
        const std::size_t old = result.size();
        result.resize(old + piece);
        in->read(result.data() + old, piece);
        if (static_cast<uint32_t>(in->gcount()) != piece)
            return false;
        left -= piece;
    }
    bytes = std::move(result);
    return true;
}

bool ChuffIOInput::readLine(std::string& line)
{
    std::istream* in = inputStream();
    if (in == nullptr || !*in)
        return false;
    std::string text;
    std::istream::int_type c = in->get();
    // End of input before any character means there is no line; a bare line feed still succeeds
    // with an empty string.
    if (std::istream::traits_type::eq_int_type(c, std::istream::traits_type::eof()))
        return false;
    while (!std::istream::traits_type::eq_int_type(c, std::istream::traits_type::eof()) && c != '\n') {
        // Refuses lines longer than kMaxLineLength characters, not counting the line feed.
        if (text.size() >= kMaxLineLength)
            return false;
        text.push_back(static_cast<char>(c));
        c = in->get();
    }
    // A last line without its line feed leaves the stream at its end: clear that.
    if (in->eof())
        in->clear(std::ios::eofbit);
    line = std::move(text);
    return true;
}

bool ChuffIOInput::skip(uint32_t n)
{
    std::istream* in = inputStream();
    if (in == nullptr)
        return false;
    // Seeks relative to the current position; success is judged only by the stream state
    // afterwards.
    in->seekg(static_cast<std::streamoff>(n), std::ios::cur);
    return in->good();
}

std::optional<uint64_t> ChuffIOInput::remaining()
{
    std::istream* in = inputStream();
    if (in == nullptr || !*in)
        return std::nullopt;
    const std::istream::pos_type here = in->tellg();
    // A stream that cannot report its position gives no count, and its fail state is cleared so
    // that reading can go on.
    if (here == std::istream::pos_type(-1)) {
        in->clear();
        return std::nullopt;
    }
    // The end is found once: a source does not grow while it is read.
    if (!mEndTried) {
        mEndTried = true;
        // Measures the end and then returns to here, clearing the state in between so that a
        // failed end seek does not block the return.
        in->seekg(0, std::ios::end);
        const std::istream::pos_type end = in->tellg();
        in->clear();
        in->seekg(here);
        if (!*in) {
            in->clear();
            return std::nullopt;
        }
        // An end that cannot be found leaves mEnd empty, so every later call returns nullopt.
        if (end != std::istream::pos_type(-1))
            mEnd = static_cast<std::streamoff>(end);
    }
    if (!mEnd || *mEnd < static_cast<std::streamoff>(here))
        return std::nullopt;
    // An end of 1000 and a position of 200 leave 800 bytes.
    return static_cast<uint64_t>(*mEnd - static_cast<std::streamoff>(here));
}

ChuffIOIFile::ChuffIOIFile(FILE* handle) : mHandle(handle)
{
    // A null handle builds no stream, so inputStream() returns null and every read fails.
    if (mHandle != nullptr) {
        mBuffer = std::make_unique<FileInBuffer>(mHandle);
        mStream = std::make_unique<std::istream>(mBuffer.get());
    }
}

ChuffIOIFile::~ChuffIOIFile()
{
    close();
}

void ChuffIOIFile::close()
{
    // The stream is dropped before the buffer it refers to; the caller's handle stays open.
    mStream.reset();
    mBuffer.reset();
}

ChuffIOOStream::~ChuffIOOStream()
{
    // Only flushes; the caller's stream is not closed here.
    mOut.stream->flush();
}

bool ChuffIOOStream::write(const std::string& bytes)
{
    mOut.stream->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return true;
}

void ChuffIOOStream::close()
{
    mOut.stream->flush();
}

// Bases are built in declaration order, so the OwnedFileStream base exists, and openFile can fill
// its mFile, before ChuffIOOStream binds to that file; that base is also destroyed last, after
// ChuffIOOStream's destructor has flushed the file.
ChuffIOOFStream::ChuffIOOFStream(const std::string& path)
    : chuff_detail::OwnedFileStream(), ChuffIOOStream(openFile(*this, path))
{
}

std::ostream& ChuffIOOFStream::openFile(chuff_detail::OwnedFileStream& holder, const std::string& path)
{
    // Truncates any existing file; a failed open shows up through isOpen().
    holder.mFile = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::binary | std::ios::trunc);
    return *holder.mFile;
}

ChuffIOOFStream::~ChuffIOOFStream()
{
    close();
}

bool ChuffIOOFStream::isOpen() const
{
    return mFile->is_open();
}

void ChuffIOOFStream::close()
{
    if (mFile->is_open())
        mFile->close();
}

ChuffIOOFile::ChuffIOOFile(FILE* handle) : mHandle(handle)
{
    if (mHandle != nullptr) {
        // Both the counted field output and write() reach mHandle, the first through the
        // unbuffered FileOutBuffer, so bytes land in call order.
        mBuffer = std::make_unique<FileOutBuffer>(mHandle);
        mStream = std::make_unique<std::ostream>(mBuffer.get());
        mOut = std::make_unique<CountedOutput>(*mStream);
    }
}

ChuffIOOFile::~ChuffIOOFile()
{
    close();
}

bool ChuffIOOFile::write(const std::string& bytes)
{
    if (mHandle == nullptr)
        return false;
    // Succeeds only when every byte was written; an empty string succeeds.
    return std::fwrite(bytes.data(), 1, bytes.size(), mHandle) == bytes.size();
}

void ChuffIOOFile::close()
{
    if (mHandle == nullptr)
        return;
    // Flushes and forgets the handle without closing it, then drops the counted output, the stream
    // and the buffer, in the order they depend on each other.
    std::fflush(mHandle);
    mHandle = nullptr;
    mOut.reset();
    mStream.reset();
    mBuffer.reset();
}
