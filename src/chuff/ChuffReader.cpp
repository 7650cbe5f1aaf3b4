/*
 * Drives the reading of a chunk file. An open function wraps the source in a ChuffIO, and open()
 * reads its first line. A versioned line names the type and version and describes the header
 * layout, while the other accepted form selects a fixed built-in layout; both yield the Chuff that
 * owns the source and the format. readOne() then reads one header through the format and checks
 * the claimed length against the bytes left. It either skips the data or reads it into a string
 * stream for the ChuffChunkReader registered under the chunk's type. Chunk readers register
 * themselves when built, unregister when destroyed and report errors through the file's failed
 * flag.
 */
#include "chuff/ChuffReader.h"

#include <sstream>

#include "chuff/ChuffHeaderFormatFactory.h"
#include "chuff/ChuffIOPacked.h"
#include "chuff/DebugStream.h"
#include "chuff/DescriptionScanner.h"
#include "util/ErrorLog.h"

ChuffChunkReader::ChuffChunkReader(ChuffReader& owner, const std::string& type) : mOwner(owner)
{
    mOwner.registerReader(type, this);
}

ChuffChunkReader::~ChuffChunkReader()
{
    mOwner.removeReader(this);
}

void ChuffChunkReader::fail()
{
    // Failing any chunk reader fails the whole file, which ends readAll().
    mOwner.setFailed(true);
}

bool ChuffChunkReader::failed() const
{
    return mOwner.failed();
}

// The minor version argument is ignored; only the major version is checked.
bool ChuffReader::openPacked(const std::string& gamePath, const std::string& type, uint32_t maxMajor, uint32_t)
{
    debugstream << "------------------ new CHUFF " << gamePath << " ------------------" << '\n';
    return open(std::make_unique<ChuffIOPacked>(gamePath), type, maxMajor);
}

bool ChuffReader::openFile(FILE* handle, const std::string& type, uint32_t maxMajor, uint32_t)
{
    // A null handle is refused before any source is built.
    if (handle == nullptr)
        return false;
    debugstream << "------------------ new CHUFF  ------------------" << '\n';
    return open(std::make_unique<ChuffIOIFile>(handle), type, maxMajor);
}

bool ChuffReader::openStream(std::istream& stream, const std::string& type, uint32_t maxMajor, uint32_t)
{
    debugstream << "------------------ new CHUFF  ------------------" << '\n';
    return open(std::make_unique<ChuffIOIStream>(stream), type, maxMajor);
}

bool ChuffReader::open(std::unique_ptr<ChuffIO> io, const std::string& type, uint32_t maxMajor)
{
    // A reader opens only one file; a second open is refused while a Chuff is held.
    if (mFile || !io)
        return false;
    std::string line;
    if (!io->readLine(line)) {
        ErrorLog::error("ChuffReader::open(): couldn't read the header line\n");
        return false;
    }
    DescriptionScanner scanner(line);
    std::unique_ptr<Chuff> file;
    // For a type T, a line such as CHUFF/T:V2.1 with maxMajor 2 passes and records 2.1, while V3.0
    // is refused; the minor number is never compared, and the rest of the line describes the
    // header fields.
    if (scanner.match("CHUFF/")) {
        uint32_t major = 0;
        uint32_t minor = 0;
        if (!scanner.match(type + ":V") || !scanner.readNumber(major) || !scanner.match(".") ||
            !scanner.readNumber(minor)) {
            ErrorLog::error("ChuffReader::open(): header line \"%s\" is not a %s file\n", line.c_str(), type.c_str());
            return false;
        }
        if (major > maxMajor) {
            ErrorLog::error("ChuffReader::open(): %s file version %u.%u is newer than %u\n", type.c_str(), major,
                            minor, maxMajor);
            return false;
        }
        mMajor = major;
        mMinor = minor;
        file = parseHeaderFormatDescription(scanner, std::move(io));
    } else if (scanner.match("Caligari")) {
        DescriptionScanner fixed(",S20,T4,I8.4,P12.4,L16.4");
        file = parseHeaderFormatDescription(fixed, std::move(io));
    } else {
        ErrorLog::error("ChuffReader::open(): header line \"%s\" is not a chunk file\n", line.c_str());
        return false;
    }
    // If the layout description is refused, no Chuff is stored, so the reader stays unopened.
    if (!file)
        return false;
    mFile = std::move(file);
    return true;
}

bool ChuffReader::failed() const
{
    // Without an open file, nothing has failed.
    return mFile && !mFile->ok();
}

void ChuffReader::setFailed(bool failed)
{
    if (mFile)
        mFile->setFailed(failed);
}

void ChuffReader::registerReader(const std::string& type, ChuffChunkReader* reader)
{
    // emplace leaves an existing entry in place, so the first reader registered for a type keeps
    // it.
    mReaders.emplace(type, reader);
}

void ChuffReader::removeReader(ChuffChunkReader* reader)
{
    // Erases every entry that points at this reader, whatever its type.
    for (auto it = mReaders.begin(); it != mReaders.end();) {
        if (it->second == reader)
            it = mReaders.erase(it);
        else
            ++it;
    }
}

bool ChuffReader::readAll()
{
    while (readOne()) {
    }
    // A normal end of file stops the loop without failing, so true means every chunk was read or
    // skipped cleanly.
    return !failed();
}

bool ChuffReader::lengthFits(uint32_t length, const ChuffChunkHeader& header)
{
    const std::optional<uint64_t> left = mFile->io()->remaining();
    // A source that cannot tell its size is trusted; otherwise a claim of 5000 bytes with 1200
    // left fails the file before any seek or read.
    if (!left || length <= *left)
        return true;
    ErrorLog::error("ChuffReader::readOne(): chunk %s claims %u bytes of data, the file has %llu left\n",
                    header.type.c_str(), length, static_cast<unsigned long long>(*left));
    setFailed(true);
    return false;
}

bool ChuffReader::skipChunk(uint32_t length)
{
    debugstream << '\n';
    // Ends the pending debug line and flushes it before the skip.
    debugstream.stream().flush();
    const bool skipped = mFile->io()->skip(length);
    if (!skipped) {
        ErrorLog::error("ChuffReader::readOne(): couldn't skip %u bytes of chunk data\n", length);
        setFailed(true);
    }
    return skipped;
}

bool ChuffReader::readOne()
{
    if (!mFile)
        return false;
    ChuffIO* io = mFile->io();
    if (io == nullptr || io->inputStream() == nullptr) {
        setFailed(true);
        return false;
    }
    std::istream& in = *io->inputStream();
    ChuffHeaderFormat& format = *mFile->format();
    debugstream << "----- new chunk -----" << '\n';

    if (!format.readFields(in)) {
        // Running out of input at a header boundary sets eof without bad and counts as the normal
        // end; a failure away from the end, or a bad stream, is an error, and this outcome becomes
        // the file's failed state.
        const bool broken = in.eof() ? in.bad() : (in.fail() || in.bad());
        setFailed(broken);
        debugstream << (broken ? "ChuffReader::readOne() couldn't read chunk header" : "Reached normal EOF") << '\n';
        if (broken)
            ErrorLog::error("ChuffReader::readOne() couldn't read chunk header\n");
        return false;
    }
    if (!debugstream.isNull())
        format.printHeader(debugstream.stream());
    // Built from the fields that readFields just filled, so it must follow that call.
    std::unique_ptr<ChuffChunkHeader> header = format.readChunkHeader();
    if (!header) {
        ErrorLog::error("ChuffReader::readOne(): chunk header refused (chunk ID 0 or used twice)\n");
        setFailed(true);
        return false;
    }
    const uint32_t length = format.getLength();

    ChuffObj* parentObject = nullptr;
    bool skip = false;
    // Children of a skipped chunk are skipped too, and their length is still checked so the skip
    // stays inside the file.
    if (format.getParent(parentObject, skip) && skip) {
        debugstream << "skipping because we skipped parent chunk";
        return lengthFits(length, *header) && skipChunk(length);
    }
    const auto found = mReaders.find(header->type);
    if (found == mReaders.end()) {
        debugstream << "skipping, no registered reader for type " << header->type;
        return lengthFits(length, *header) && skipChunk(length);
    }
    // Checked before reading, so an oversized claim is refused instead of read.
    if (!lengthFits(length, *header))
        return false;

    std::string bytes;
    bool read = false;
    {
        ScopedDebugTarget quiet(nullptr);
        read = io->readBytes(bytes, length);
    }
    if (!read) {
        debugstream << "ChuffReader::readOne() couldn't read specified data length" << '\n';
        ErrorLog::error("ChuffReader::readOne() couldn't read specified data length (%u bytes of chunk %s)\n", length,
                        header->type.c_str());
        setFailed(true);
        return false;
    }
    // The chunk reader gets a stream holding only this chunk's bytes, so it cannot read into the
    // next header.
    std::istringstream data(std::move(bytes));
    ChuffObj* object = found->second->readData(*header, parentObject, length, data);
    // A reader that called fail() stops the walk before its object is recorded.
    if (failed())
        return false;
    // The returned object, possibly null, is handed to the format so that later chunks can take it
    // as their parent.
    format.setCurrentObject(object);
    return true;
}
