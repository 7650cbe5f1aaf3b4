/*
 * Reads loose files through a std::ifstream owned by each AssetFile, offering the stdio-style
 * calls of AssetFileEntry on top of it. One constructor takes the time stamp and size from the
 * tree; the other reads both from the file's status. open builds the disk path: from the program
 * directory for AssetFile, and from the bare path for FilesystemFile.
 */
#include "util/assets/AssetFile.h"

#include <climits>
#include <cstdint>
#include <sys/stat.h>
#include <vector>

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/assets/DiskPath.h"

namespace {

std::ios::seekdir seekDirection(int32_t whence)
{
    switch (whence) {
    case 1: return std::ios::cur;
    case 2: return std::ios::end;
    default: return std::ios::beg; // codes outside 0..2 count from the start
    }
}

} // namespace

AssetFile::AssetFile(int32_t timeStamp, int32_t size, std::string baseDirectory)
    : AssetFileEntry(timeStamp), mSize(size), mValid(true), mBaseDirectory(std::move(baseDirectory))
{
}

AssetFile::AssetFile(const std::string& path)
{
    mPath = path;
    std::vector<std::string> parts;
    splitPath(path, parts);
    // The name is the file name plus its extension, without drive or folders.
    mName = parts[2] + parts[3];
    struct stat status;
    // A folder is not a file: opening one would read nothing without ever ending.
    if (::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
        mTimeStamp = static_cast<int32_t>(status.st_mtime);
        // Sizes beyond INT32_MAX are clamped. On failure, the stamp and size stay 0 and the file
        // is not valid.
        mSize = static_cast<int32_t>(status.st_size < INT32_MAX ? status.st_size : INT32_MAX);
        mValid = true;
    } else {
        ErrorLog::error("AssetFile::AssetFile(%s): can't read timestamp", path.c_str());
    }
}

AssetFile::~AssetFile()
{
    if (mStream.is_open())
        mStream.close();
}

bool AssetFile::openFile(const std::string& fileName, const char* who)
{
    // A stream that is already open is kept. Clearing its flags lets reading go on after the end,
    // but the position is not rewound.
    if (!mStream.is_open())
        mStream.open(fileName, std::ios::in | std::ios::binary);
    if (mStream.is_open())
        mStream.clear();
    if (ErrorLog::isEnabled('t'))
        ErrorLog::writeLine(std::string(who) + (mStream.is_open() ? "opened" : "can't open") + " file " +
                            fileName);
    return mStream.is_open();
}

bool AssetFile::open()
{
    return openFile(assets::resolveNoCase(mBaseDirectory + "/" + mPath), "AssetFile::open(): ");
}

bool FilesystemFile::open()
{
    return openFile(mPath, "FilesystemFile::open(): ");
}

void AssetFile::close()
{
    mStream.close(); // sets the failed state when no file was open
    if (ErrorLog::isEnabled('t'))
        ErrorLog::writeLine("AssetFile::close(): closed " + mPath);
}

std::size_t AssetFile::read(void* buffer, std::size_t elementSize, std::size_t count)
{
    if (elementSize == 0 || !mStream.is_open())
        return 0;
    // Caps the request so that elementSize times count stays within PTRDIFF_MAX. Only whole
    // elements are counted: with elementSize 4 and 10 bytes read, 2 is returned and the 2 extra
    // bytes are still consumed.
    const std::size_t limit = static_cast<std::size_t>(PTRDIFF_MAX) / elementSize;
    const std::size_t bytes = elementSize * (count < limit ? count : limit);
    mStream.read(static_cast<char*>(buffer), static_cast<std::streamsize>(bytes));
    return static_cast<std::size_t>(mStream.gcount()) / elementSize;
}

int32_t AssetFile::seek(int32_t offset, int32_t whence)
{
    // Clearing an open stream's flags first lets a seek follow a read that hit the end.
    if (mStream.is_open() && (mStream.fail() || mStream.bad()))
        mStream.clear();
    if (!mStream.fail() && !mStream.bad())
        mStream.seekg(offset, seekDirection(whence));
    return 0;
}

int32_t AssetFile::eof()
{
    // A file that is not open is at its end, so that reading loops stop.
    return (!mStream.is_open() || mStream.eof()) ? 1 : 0;
}

int32_t AssetFile::getc()
{
    if (!mStream.is_open())
        return -1;
    const auto c = mStream.get();
    return c == std::ifstream::traits_type::eof() ? -1 : static_cast<int32_t>(c);
}

int32_t AssetFile::gets(char* buffer, int32_t size)
{
    if (size < 2)
        return 0;
    int32_t stored = 0;
    if (mStream.is_open()) {
        // Stores at most size - 1 bytes and keeps the newline. With size 5 and "abcdef", it stores
        // "abcd".
        while (stored < size - 1) {
            const auto c = mStream.get();
            if (c == std::ifstream::traits_type::eof())
                break;
            buffer[stored++] = static_cast<char>(c);
            if (c == '\n')
                break;
        }
    }
    buffer[stored] = 0;
    return stored == 0 ? -1 : 1;
}

int32_t AssetFile::tell()
{
    // A stream in a failed state reports -1 instead of a position.
    if (mStream.fail() || mStream.bad())
        return -1;
    return static_cast<int32_t>(mStream.tellg());
}
