/*
 * Implements the class-file chunk readers that decode a single record per chunk: search path,
 * class, defined method, referenced method, field and code. The record readers parse their fields
 * in a fixed order, call fail() on the first field that cannot be read, and, when verbose tracing
 * ('v') is on, write a summary through logChunkDump. Every readData here returns null. The code
 * reader instead appends the chunk's raw bytes to a buffer that grows across chunks.
 */
#include "chuff/ClassFileChunkReaders.h"

#include <iomanip>
#include <sstream>

#include "util/ErrorLog.h"

namespace {

// Uses the classic locale so numbers print without locale-specific grouping.
std::ostringstream dumpStream()
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

} // namespace

void logChunkDump(const std::string& text)
{
    // Dump lines are written without the log's line prefix, which is put back afterwards.
    const std::string saved = ErrorLog::setLinePrefix(std::string());
    ErrorLog::writeLine(text);
    ErrorLog::setLinePrefix(saved);
}

ChuffObj* VMFSearchPathReader::readData(ChuffChunkHeader&, ChuffObj*, uint32_t, std::istream& data)
{
    // A path that cannot be read fails the whole file.
    if (!mPath.read(data)) {
        fail();
        return nullptr;
    }
    if (ErrorLog::isEnabled('v'))
        logChunkDump("SP chunk: " + mPath.getString());
    return nullptr;
}

bool VMFClassReader::readFields(std::istream& data)
{
    // The && chain stops at the first field that cannot be read, and the caller then fails the
    // file.
    return mID.read(data) && mParent.read(data) && mFieldIDsLow.read(data) && mFieldIDsHigh.read(data) &&
           mMethodIDsLow.read(data) && mMethodIDsHigh.read(data) && mFlags.read(data) && mName.read(data);
}

ChuffObj* VMFClassReader::readData(ChuffChunkHeader&, ChuffObj*, uint32_t, std::istream& data)
{
    if (!readFields(data)) {
        fail();
        return nullptr;
    }
    if (ErrorLog::isEnabled('v')) {
        std::ostringstream out = dumpStream();
        out << "CL chunk: " << name() << ", ID " << id() << ", parent " << parent() << ", field IDs "
            << fieldIDsLow() << ".." << fieldIDsHigh() << ", method IDs " << methodIDsLow() << ".."
            << methodIDsHigh();
        // Flags are tested bit by bit: kDefinedHere chooses between definition and external, and
        // the other two bits only add notes.
        if (flags() & kInterface)
            out << ", interface";
        out << ((flags() & kDefinedHere) ? ", definition" : ", external");
        if (flags() & kUsedAsBase)
            out << ", used as base class";
        logChunkDump(out.str());
    }
    return nullptr;
}

bool VMFDefinedMethodReader::readFields(std::istream& data)
{
    // The 16-bit offset is always present and serves as the fallback for the wider one.
    ChuffU16 shortOffset;
    if (!(mID.read(data) && mType.read(data) && mElementType.read(data) && mParameterCount.read(data) &&
          shortOffset.read(data) && mPublic.read(data) && mName.read(data)))
        return false;
    // Older files end after the name.
    if (!mCodeOffset.read(data))
        mCodeOffset.set(shortOffset.value());
    return true;
}

ChuffObj* VMFDefinedMethodReader::readData(ChuffChunkHeader&, ChuffObj*, uint32_t, std::istream& data)
{
    if (!readFields(data)) {
        fail();
        return nullptr;
    }
    if (ErrorLog::isEnabled('v')) {
        std::ostringstream out = dumpStream();
        // The offset prints as at least four zero-padded hex digits, for example 26 as 001a, and
        // decimal output resumes afterwards.
        out << "DM chunk: " << name() << ", ID " << id() << ", type (" << type() << "," << elementType() << "), "
            << parameterCount() << " params, offset " << std::hex << std::setw(4) << std::setfill('0')
            << codeOffset() << std::dec << (isPublic() ? ", public" : ", private");
        logChunkDump(out.str());
    }
    return nullptr;
}

bool VMFReferencedMethodReader::readFields(std::istream& data)
{
    if (!(mID.read(data) && mReturnType.read(data) && mReturnElementType.read(data) &&
          mParameterCount.read(data)))
        return false;
    // Cleared first, so a reader reused across chunks holds only this chunk's parameters.
    mParameterTypes.clear();
    // The count read from the chunk drives the loop; a count larger than the data fails at the
    // first missing pair.
    for (uint32_t k = 0; k < mParameterCount.value(); ++k) {
        ChuffI16 type;
        ChuffI16 elementType;
        if (!type.read(data) || !elementType.read(data))
            return false;
        mParameterTypes.emplace_back(type.value(), elementType.value());
    }
    // The name follows the parameter list.
    return mName.read(data);
}

ChuffObj* VMFReferencedMethodReader::readData(ChuffChunkHeader&, ChuffObj*, uint32_t, std::istream& data)
{
    if (!readFields(data)) {
        fail();
        return nullptr;
    }
    if (ErrorLog::isEnabled('v')) {
        std::ostringstream out = dumpStream();
        out << "RM chunk: " << name() << ", ID " << id() << ", type (" << returnType() << ","
            << returnElementType() << "), " << parameterCount() << " params";
        logChunkDump(out.str());
        // Parameters are numbered from 1 in the dump.
        for (std::size_t k = 0; k < mParameterTypes.size(); ++k) {
            std::ostringstream line = dumpStream();
            line << "  param " << k + 1 << ": type (" << mParameterTypes[k].first << ","
                 << mParameterTypes[k].second << ")";
            logChunkDump(line.str());
        }
    }
    return nullptr;
}

bool VMFFieldReader::readFields(std::istream& data)
{
    return mID.read(data) && mType.read(data) && mElementType.read(data) && mFlags.read(data) &&
           mName.read(data);
}

ChuffObj* VMFFieldReader::readData(ChuffChunkHeader&, ChuffObj*, uint32_t, std::istream& data)
{
    if (!readFields(data)) {
        fail();
        return nullptr;
    }
    if (ErrorLog::isEnabled('v')) {
        std::ostringstream out = dumpStream();
        out << "FL chunk: " << name() << ", ID " << id() << ", type (" << type() << "," << elementType() << ")"
            << ((flags() & kExternal) ? ", external" : ", definition")
            << ((flags() & kPublic) ? ", public" : ", private");
        logChunkDump(out.str());
    }
    return nullptr;
}

ChuffObj* VMFCodeReader::readData(ChuffChunkHeader&, ChuffObj*, uint32_t length, std::istream& data)
{
    std::string bytes(length, '\0');
    data.read(bytes.data(), static_cast<std::streamsize>(length));
    // Only the bytes actually read are kept; if data held fewer than length, the shorter run is
    // appended and no failure is raised.
    const std::size_t got = static_cast<std::size_t>(data.gcount());
    // Code accumulates across chunks, so room is reserved for this chunk on top of what earlier
    // chunks added.
    mCode.reserve(mCode.size() + length);
    mCode.insert(mCode.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(got));
    return nullptr;
}
