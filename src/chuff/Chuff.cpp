/*
 * Writes chunk files. The open overload in use picks the ChuffIO sink: a path, a FILE handle or an
 * ostream. Each chunk is written by a ChuffChunkWriter, which asks the file's header format for a
 * header nested under its enclosing writer's, writes the body into memory, then passes header and
 * body length to writeChunkHeader and the bytes to writeData. Any failure is sticky:
 * setFailed(true) clears mOk and closes the sink, and later writes return false.
 */
#include "chuff/Chuff.h"

#include <limits>
#include <sstream>

#include "util/ErrorLog.h"

Chuff::~Chuff()
{
    close();
}

bool Chuff::open(const std::string& path)
{
    // The stream object is kept even when it did not open, and the result only reports whether it
    // did.
    auto io = std::make_unique<ChuffIOOFStream>(path);
    const bool opened = io->isOpen();
    mIO = std::move(io);
    return opened;
}

bool Chuff::open(FILE* handle)
{
    if (handle == nullptr)
        return false;
    mIO = std::make_unique<ChuffIOOFile>(handle);
    return true;
}

bool Chuff::open(std::ostream& stream)
{
    mIO = std::make_unique<ChuffIOOStream>(stream);
    return true;
}

void Chuff::close()
{
    if (mIO) {
        // The sink is closed before it is destroyed, and close on a file with no sink does
        // nothing.
        mIO->close();
        mIO.reset();
    }
}

void Chuff::setFailed(bool failed)
{
    // setFailed(false) only sets the flag again; it brings back no sink.
    mOk = !failed;
    if (failed)
        close();
}

bool Chuff::writeChunkHeader(const ChuffChunkHeader& header, uint32_t length)
{
    if (!mOk || !mIO || mIO->countedOutput() == nullptr || mFormat == nullptr)
        return false;
    // The header values and the length are handed to the format, and writeFields then emits them.
    mFormat->setHeaderValues(header, length);
    // Composed in memory first, so a value that does not fit leaves no partial header.
    std::ostringstream bytes;
    CountedOutput composed(bytes);
    try {
        mFormat->writeFields(composed);
    } catch (const ChuffOError&) {
        ErrorLog::error("Chuff::writeChunkHeader(): chunk %s: length %u or level does not fit the chunk header\n",
                        header.type.c_str(), length);
        setFailed(true);
        return false;
    }
    // Only after every field fits do the composed bytes reach the sink, all in one put.
    mIO->countedOutput()->put(bytes.str().data(), bytes.str().size());
    return true;
}

bool Chuff::writeData(const std::string& bytes)
{
    if (!mOk || !mIO)
        return false;
    return mIO->write(bytes);
}

bool Chuff::writeHeaderLine(const std::string& type, uint32_t major, uint32_t minor)
{
    if (mFormat == nullptr)
        return false;
    std::ostringstream line;
    // The classic locale keeps the numbers free of digit grouping: type "X", 3 and 0 give
    // "CHUFF/X:V3.0", then the format's description and a line break.
    line.imbue(std::locale::classic());
    line << "CHUFF/" << type << ":V" << major << '.' << minor;
    mFormat->writeDescription(line);
    line << '\n';
    // Without a sink nothing is written, yet the result is still true.
    if (mIO)
        mIO->write(line.str());
    return true;
}

ChuffChunkWriter::ChuffChunkWriter(Chuff& file, std::string chunkType, ChuffChunkWriter* enclosing)
    : mFile(file), mType(std::move(chunkType)), mEnclosing(enclosing)
{
}

bool ChuffChunkWriter::write()
{
    return write(ChuffChunkHeader());
}

bool ChuffChunkWriter::write(const ChuffChunkHeader& parentHeader)
{
    // An enclosing writer that has not yet written has no header to nest under, and that fails the
    // file.
    if (mEnclosing != nullptr && mEnclosing->header() == nullptr) {
        mFile.setFailed(true);
        return false;
    }
    mHeader.reset();
    // Each call takes a fresh chunk ID, even when the write then fails.
    mHeader = mFile.format()->makeChunkHeader(&parentHeader, mEnclosing != nullptr ? mEnclosing->header() : nullptr,
                                              mFile.newChunkID());
    mHeader->type = mType;
    std::ostringstream body;
    CountedOutput out(body);
    bool written = false;
    try {
        written = writeBody(out);
    } catch (const ChuffOError&) {
        ErrorLog::error("ChuffChunkWriter::write(): a value of chunk %s does not fit its field\n", mType.c_str());
        written = false;
    }
    const std::string bytes = body.str();
    // The body length must fit the header's 32-bit length.
    if (!written || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        mFile.setFailed(true);
        return false;
    }
    if (!mFile.writeChunkHeader(*mHeader, static_cast<uint32_t>(bytes.size())))
        return false;
    // An empty body writes the header alone.
    return bytes.empty() || mFile.writeData(bytes);
}
