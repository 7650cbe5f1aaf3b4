/*
 * Implements integer file handles over a process-wide table of records. Each record holds a C
 * stream, its path and mode, the file length, and its own position and end flag. Opening a path
 * and mode that are already open reuses that stream, and every read first seeks the shared stream
 * to the handle's position. A handle is its slot index plus 1, so 0 can signal failure. Closing
 * clears the slot for reuse and closes the stream only when no other slot shares it.
 */
#include "util/assets/OxFile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "util/ErrorLog.h"

namespace {

struct OxFileRecord {
    std::FILE* stream = nullptr;
    std::string path;
    std::string mode;
    int32_t length = 0;
    int32_t position = 0;
    int32_t atEnd = 0;
};

// The process-wide table of handles; slots of closed handles are reused.
std::vector<OxFileRecord>& table()
{
    static std::vector<OxFileRecord> records;
    return records;
}

OxFileRecord* recordOf(const int32_t* handle)
{
    auto& records = table();
    // This rejects a null pointer, handles below 1 or past the table, and closed slots, so each
    // entry point needs only one null check.
    if (handle == nullptr || *handle < 1 || static_cast<std::size_t>(*handle) > records.size())
        return nullptr;
    OxFileRecord& record = records[static_cast<std::size_t>(*handle - 1)];
    return record.stream != nullptr ? &record : nullptr;
}

void logLine(const std::string& text)
{
    if (ErrorLog::isEnabled('M'))
        ErrorLog::writeLine(text);
}

// Moves the shared stream to the handle's position, only when another handle moved it.
// False when the position cannot be reached (then nothing may be read).
bool positionStream(OxFileRecord& record)
{
    if (record.path.empty())
        return true;
    // The seek is skipped when the stream already stands at this handle's position, which is the
    // usual case when only one handle is reading.
    if (std::ftell(record.stream) == record.position)
        return true;
    // A negative position, which can come from a wrapped Oxfseek, makes the read fail instead of
    // seeking.
    return record.position >= 0 && std::fseek(record.stream, record.position, SEEK_SET) == 0;
}

} // namespace

int32_t Oxfopen(const char* path, const char* mode)
{
    const std::string pathText = path != nullptr ? path : "";
    const std::string modeText = mode != nullptr ? mode : "";
    ScopedLogPrefix prefix('M', "Oxfopen(" + pathText + "," + modeText + "): ");
    auto& records = table();

    OxFileRecord record;
    record.path = pathText;
    record.mode = modeText;
    const OxFileRecord* existing = nullptr;
    // A match needs the same path text and the same mode text, so "rb" and "r" open separate
    // streams.
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].stream != nullptr && records[i].path == pathText && records[i].mode == modeText) {
            existing = &records[i];
            logLine("found existing instance, handle " + std::to_string(i + 1));
            break;
        }
    }
    if (existing != nullptr) {
        // A shared handle starts at position 0 with its end flag clear, independent of where the
        // other handles stand.
        record.stream = existing->stream;
        record.length = existing->length;
    } else {
        record.stream = std::fopen(pathText.c_str(), modeText.c_str());
        if (record.stream == nullptr) {
            logLine("fopen() failed.");
            return 0;
        }
        record.position = static_cast<int32_t>(std::ftell(record.stream));
        record.atEnd = std::feof(record.stream) ? 1 : 0;
        struct stat status;
        // The length comes from fstat at open time and is copied to every sharer, so seeks from
        // the length do not see later growth of the file.
        if (::fstat(::fileno(record.stream), &status) == 0)
            record.length = static_cast<int32_t>(status.st_size);
        logLine("opened new file, length " + std::to_string(record.length));
    }

    // The first closed slot is reused before the table grows, so handle numbers stay small.
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].stream == nullptr) {
            logLine("reusing closed handle " + std::to_string(i + 1));
            records[i] = std::move(record);
            return static_cast<int32_t>(i + 1);
        }
    }
    logLine("returning new handle " + std::to_string(records.size() + 1));
    records.push_back(std::move(record));
    return static_cast<int32_t>(records.size());
}

int32_t Oxfclose(const int32_t* handle)
{
    ScopedLogPrefix prefix('M', "Oxfclose(" + std::to_string(handle ? *handle : 0) + "): ");
    OxFileRecord* record = recordOf(handle);
    if (record == nullptr) {
        ErrorLog::suspend(__FILE__, __LINE__, "rawhandle");
        return -1;
    }
    int count = 0;
    // The count includes this record, so 1 means no other handle still uses the stream.
    for (const OxFileRecord& other : table())
        if (other.stream == record->stream)
            ++count;
    int32_t result = 0;
    if (count == 1) {
        logLine("closing last instance of " + record->path);
        result = std::fclose(record->stream);
    } else {
        logLine("closing one of " + std::to_string(count) + " remaining instances of " + record->path);
    }
    // Clearing the stream frees the slot for Oxfopen; clearing the path keeps the shared-stream
    // search from matching it.
    record->stream = nullptr;
    record->path.clear();
    return result;
}

int32_t Oxfseek(const int32_t* handle, const int32_t* offset, const int32_t* whence)
{
    OxFileRecord* record = recordOf(handle);
    if (record == nullptr || offset == nullptr || whence == nullptr)
        return 1;
    // Positions wrap as 32-bit values; reads refuse what cannot be reached.
    const uint32_t delta = static_cast<uint32_t>(*offset);
    // Only the handle's position changes here. The stream is moved at the next read. Example: at
    // position 10, an offset of -4 with whence 2 gives 6 through unsigned wraparound.
    switch (*whence) {
    case 1: record->position = *offset; break;
    case 2: record->position = static_cast<int32_t>(static_cast<uint32_t>(record->position) + delta); break;
    case 3: record->position = static_cast<int32_t>(static_cast<uint32_t>(record->length) + delta); break;
    default: return 1;
    }
    return 0;
}

int32_t Oxfread(void* buffer, const int32_t* elementSize, const int32_t* count, const int32_t* handle)
{
    OxFileRecord* record = recordOf(handle);
    if (record == nullptr || elementSize == nullptr || count == nullptr)
        return 0;
    // Zero or negative sizes read nothing and leave the end flag as it was.
    if (*elementSize <= 0 || *count <= 0)
        return 0;
    std::size_t read = 0;
    if (positionStream(*record))
        read = std::fread(buffer, static_cast<std::size_t>(*elementSize), static_cast<std::size_t>(*count),
                          record->stream);
    // A short read, or a position that could not be reached, sets the end flag.
    if (read < static_cast<std::size_t>(*count))
        record->atEnd = 1;
    // The position advances by whole elements: three 64-byte elements add 192.
    record->position += static_cast<int32_t>(read) * *elementSize;
    return static_cast<int32_t>(read);
}

int32_t Oxfgetc(const int32_t* handle)
{
    OxFileRecord* record = recordOf(handle);
    if (record == nullptr)
        return -1;
    // An unreachable position is treated like end of file.
    const int c = positionStream(*record) ? std::getc(record->stream) : EOF;
    if (c == EOF) {
        record->atEnd = 1;
        return -1;
    }
    ++record->position;
    return c;
}

char* Oxfgets(char* buffer, const int32_t* size, const int32_t* handle)
{
    OxFileRecord* record = recordOf(handle);
    if (record == nullptr || size == nullptr || *size < 1 || !positionStream(*record))
        return nullptr;
    char* result = std::fgets(buffer, *size, record->stream);
    if (result != nullptr)
        record->position += static_cast<int32_t>(::strnlen(buffer, static_cast<std::size_t>(*size)));
    return result;
}

int32_t Oxftell(const int32_t* handle)
{
    const OxFileRecord* record = recordOf(handle);
    return record != nullptr ? record->position : -1;
}

// An invalid handle reports end of file, so a read loop on it stops.
int32_t Oxfeof(const int32_t* handle)
{
    const OxFileRecord* record = recordOf(handle);
    return record != nullptr ? record->atEnd : 1;
}
