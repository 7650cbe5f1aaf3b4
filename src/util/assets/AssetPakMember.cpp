/*
 * Reads one member of a pack file, the mLength bytes from mPosition, through its own Ox handle on
 * the pack's file path. mCurrent is the offset within the member, and each call that reads first
 * moves the handle to mPosition + mCurrent. mAtEnd records a short or failed read or a seek to the
 * end. getStream creates an ipakstream over the member on first use.
 */
#include "util/assets/AssetPakMember.h"

#include <algorithm>
#include <cstdint>

#include "util/ErrorLog.h"
#include "util/assets/OxFile.h"

AssetPakMember::AssetPakMember(const RCPtr<PakCached>& pack, int32_t position, int32_t length)
    : AssetFileEntry(pack->getTimeStamp()), mPack(pack), mPosition(position), mLength(length)
{
}

AssetPakMember::~AssetPakMember()
{
    // The stream buffer was made with this member, so it is destroyed before the handle is closed.
    mStream.reset();
    close();
}

bool AssetPakMember::open()
{
    // An open member is not rewound.
    if (mHandle != 0)
        return true;
    // The pack holds its own handle on this path and mode, so this shares its stream.
    mHandle = Oxfopen(mPack->getFilePath().c_str(), "rb");
    if (mHandle == 0) {
        ErrorLog::error("Can't reopen packed file %s to open member %s", mPack->getPath().c_str(),
                        getPath().c_str());
        return false;
    }
    mCurrent = 0;
    moveHandle();
    mAtEnd = false;
    if (mStream) {
        mStream->clear();
        mStream->pakbuf()->reset(); // a reopened member reads from its start again
    }
    return true;
}

void AssetPakMember::close()
{
    if (mHandle != 0) {
        Oxfclose(&mHandle);
        mHandle = 0;
    }
}

void AssetPakMember::moveHandle()
{
    const int32_t where = mPosition + mCurrent;
    const int32_t fromStart = 1;
    Oxfseek(&mHandle, &where, &fromStart);
}

std::size_t AssetPakMember::read(void* buffer, std::size_t elementSize, std::size_t count)
{
    if (mHandle == 0 || elementSize == 0)
        return 0;
    // Caps count at the whole elements left in the member. With 10 bytes left, size 4 and count 5,
    // at most 2 are read and mAtEnd is set.
    const std::size_t fits = static_cast<std::size_t>(bytesLeft()) / elementSize;
    const std::size_t limited = std::min(count, fits);
    std::size_t got = 0;
    if (limited > 0) {
        moveHandle();
        const int32_t size = static_cast<int32_t>(elementSize);
        const int32_t wanted = static_cast<int32_t>(limited);
        got = static_cast<std::size_t>(std::max(0, Oxfread(buffer, &size, &wanted, &mHandle)));
    }
    // Advances by the bytes actually read, so the next call resumes there.
    mCurrent += static_cast<int32_t>(got * elementSize);
    if (got < count)
        mAtEnd = true;
    return got;
}

int32_t AssetPakMember::seek(int32_t offset, int32_t whence)
{
    int64_t target = 0;
    switch (whence) {
    case 0: target = offset; break;
    case 1: target = int64_t{mCurrent} + offset; break;
    case 2: target = int64_t{mLength} + offset; break;
    default: return 1;
    }
    // Targets from 0 to mLength are allowed, the end included, and the handle moves only at the
    // next read. With mLength 100, seek(-10, 2) sets 90.
    if (target < 0 || target > mLength)
        return 1;
    mCurrent = static_cast<int32_t>(target);
    mAtEnd = mCurrent >= mLength;
    return 0;
}

int32_t AssetPakMember::eof()
{
    return (mAtEnd || mHandle == 0) ? 1 : 0;
}

int32_t AssetPakMember::getc()
{
    if (mHandle == 0)
        return -1;
    // Stops at the member's end even though the pack file goes on.
    if (mCurrent >= mLength) {
        mAtEnd = true;
        return -1;
    }
    moveHandle();
    const int32_t c = Oxfgetc(&mHandle);
    if (c < 0) {
        mAtEnd = true;
        return -1;
    }
    ++mCurrent;
    return c;
}

int32_t AssetPakMember::gets(char* buffer, int32_t size)
{
    if (mHandle == 0)
        return -1;
    if (size < 2)
        return 0; // no room for a byte and its terminator
    if (mAtEnd)
        return -1;
    moveHandle();
    // limit is one more than the smaller of size - 1 and the bytes left: size 80 with 5 bytes left
    // gives 6.
    const int32_t limit = std::min(size - 1, bytesLeft()) + 1;
    const int32_t before = Oxftell(&mHandle);
    const char* line = Oxfgets(buffer, &limit, &mHandle);
    // The handle's movement, not the string length, tells how far mCurrent advances.
    const int32_t moved = Oxftell(&mHandle) - before;
    if (line == nullptr || moved <= 0)
        mAtEnd = true;
    if (moved > 0)
        mCurrent += moved;
    return mAtEnd ? -1 : 1;
}

std::istream* AssetPakMember::getStream()
{
    if (!mStream)
        mStream = std::make_unique<ipakstream>(std::make_unique<basic_pakbuf>(this));
    return mStream.get();
}
