/*
 * Reads a pack archive's directory and inserts one AssetPakMember per usable entry into the asset
 * tree. The 12-byte header must start with "PACK" and gives the directory's offset at byte 4 and
 * its length at byte 8. Each directory entry is 64 bytes: a name of up to 56 bytes, then the
 * member's offset and length. All of these numbers are little-endian. The archive is read through
 * the Ox handle owned by the pack object, which every member holds by reference count.
 */
#include "util/assets/PackDirectory.h"

#include <cstring>
#include <sstream>

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/assets/AssetPakMember.h"
#include "util/assets/AssetTree.h"
#include "util/assets/DiskPath.h"
#include "util/assets/OxFile.h"

namespace {

constexpr int32_t HeaderSize = 12;
constexpr int32_t EntrySize = 64;
constexpr std::size_t NameSize = 56;

int32_t readLittleEndian32(const unsigned char* bytes)
{
    // Bytes are assembled explicitly, so the result does not depend on the host's byte order. For
    // example, the bytes 16, 0, 0, 0 give 16.
    const uint32_t value = uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
                           (uint32_t{bytes[3]} << 24);
    return static_cast<int32_t>(value);
}

// A member name must stay a game path: no drive, no leading separator, no "..", and a
// file name at its end.
bool isValidMemberName(const std::string& name)
{
    // Backslashes are already turned into "/" by then, so "\\x" is refused like "/x".
    if (name.empty() || name.front() == '/' || name.back() == '/')
        return false;
    // This refuses names starting with a drive letter, such as "C:x".
    if (name.size() >= 2 && name[1] == ':')
        return false;
    return !assets::hasParentComponent(name);
}

} // namespace

void readPackDirectory(AssetTree& tree, const std::string& packPath, const std::string& filePath)
{
    RCPtr<PakCached> pack(new PakCached(packPath, filePath));
    if (!pack->open()) {
        ErrorLog::error("AssetTree::AssetTree(): can't open %s, even though it was returned by DirectoryReader",
                        packPath.c_str());
        return;
    }
    int32_t handle = pack->getHandle();

    unsigned char header[HeaderSize];
    // The Ox functions take their integer arguments by address, hence these named constants.
    const int32_t headerSize = HeaderSize;
    const int32_t one = 1;
    const int32_t fromStart = 1;
    const int32_t fromEnd = 3;
    const int32_t zero = 0;
    const bool headerRead = Oxfread(header, &headerSize, &one, &handle) == 1;
    const int32_t directoryOffset = headerRead ? readLittleEndian32(header + 4) : 0;
    const int32_t directoryLength = headerRead ? readLittleEndian32(header + 8) : 0;
    // The file's length bounds the members; taken before the directory is reached.
    Oxfseek(&handle, &zero, &fromEnd);
    const int64_t fileLength = Oxftell(&handle);
    if (!headerRead || std::memcmp(header, "PACK", 4) != 0 || directoryLength == 0 ||
        Oxfseek(&handle, &directoryOffset, &fromStart) != 0) {
        ErrorLog::error("AssetTree::AssetTree(): invalid file header in %s", packPath.c_str());
        return;
    }

    const bool trace = ErrorLog::isEnabled('t');
    const int32_t entrySize = EntrySize;
    // The loop moves in 64-byte steps until it has covered directoryLength. For example, 640 gives
    // 10 entries, and 100 gives entries at offsets 0 and 64. It stops early at the first entry
    // that cannot be read.
    for (uint32_t consumed = 0; consumed < static_cast<uint32_t>(directoryLength); consumed += EntrySize) {
        unsigned char entry[EntrySize];
        if (Oxfread(entry, &entrySize, &one, &handle) != 1) {
            std::ostringstream message;
            message << "AssetTree::AssetTree(): couldn't read ";
            writeOrdinal(message, consumed / EntrySize + 1);
            message << " directory entry from " << packPath;
            ErrorLog::error("%s", message.str().c_str());
            break;
        }
        // strnlen caps the name at 56 bytes, so a name filling the whole field without a
        // terminator still ends inside the entry.
        std::string name(reinterpret_cast<const char*>(entry), ::strnlen(reinterpret_cast<const char*>(entry), NameSize));
        replaceChar(name, '\\', '/');
        const int32_t position = readLittleEndian32(entry + NameSize);
        const int32_t length = readLittleEndian32(entry + NameSize + 4);
        if (trace)
            ErrorLog::writeLine("AssetTree::AssetTree(): " + packPath + " has entry " + name);
        if (!isValidMemberName(name)) {
            ErrorLog::error("AssetTree::AssetTree(): %s has entry %s with an invalid name, skipped",
                            packPath.c_str(), name.c_str());
            continue;
        }
        // The sum is done in 64 bits: an offset of 2,000,000,000 plus a length of 500,000,000 is
        // compared correctly against the file length instead of wrapping.
        if (position < 0 || length < 0 || int64_t{position} + length > fileLength) {
            ErrorLog::error("AssetTree::AssetTree(): %s has entry %s outside the file, skipped",
                            packPath.c_str(), name.c_str());
            continue;
        }
        RCPtr<AssetFileEntry> member(new AssetPakMember(pack, position, length));
        // The member's path names both the pack and the entry, so findPath shows where its bytes
        // come from.
        member->setPath(packPath + "(" + name + ")");
        tree.insert(name, member);
    }
}
