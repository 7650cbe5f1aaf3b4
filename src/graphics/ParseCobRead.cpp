// The reading primitives of the model-file reader and the chunk loop: every read checks
// that its bytes lie inside the file and counts them.

#include <cstring>

#include "graphics/ParseCob.h"

// Compares against the bytes left instead of adding to mPos, so a huge request cannot overflow;
// this needs mPos <= mSize, which every read keeps by checking before it advances.
void ParseCob::need(std::size_t bytes, const char* what)
{
    if (bytes > mSize - mPos)
        throw CobError(std::string("ParseCob::") + what + ": premature end of file!");
}

// count is the caller's running byte count for the current chunk; every reader adds what it
// consumed.
uint8_t ParseCob::readChar(int32_t& count)
{
    need(1, "readChar");
    ++count;
    return mData[mPos++];
}

uint16_t ParseCob::readInt(int32_t& count)
{
    need(2, "readInt");
    // Little endian: bytes 0x34, 0x12 give 0x1234.
    uint16_t value = static_cast<uint16_t>(mData[mPos] | (mData[mPos + 1] << 8));
    mPos += 2;
    count += 2;
    return value;
}

int32_t ParseCob::readLong(int32_t& count)
{
    need(4, "readLong");
    uint32_t value = static_cast<uint32_t>(mData[mPos]) | (static_cast<uint32_t>(mData[mPos + 1]) << 8)
                     | (static_cast<uint32_t>(mData[mPos + 2]) << 16) | (static_cast<uint32_t>(mData[mPos + 3]) << 24);
    mPos += 4;
    count += 4;
    // Bytes FF FF FF FF give -1.
    return static_cast<int32_t>(value);
}

float ParseCob::readFloat(int32_t& count)
{
    need(4, "readFloat");
    uint32_t bits = static_cast<uint32_t>(mData[mPos]) | (static_cast<uint32_t>(mData[mPos + 1]) << 8)
                    | (static_cast<uint32_t>(mData[mPos + 2]) << 16) | (static_cast<uint32_t>(mData[mPos + 3]) << 24);
    mPos += 4;
    count += 4;
    float value;
    // Copies the bits into the float without the aliasing a pointer cast would break.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void ParseCob::readChars(uint8_t* buffer, std::size_t n, int32_t& count)
{
    need(n, "readChar");
    std::memcpy(buffer, mData + mPos, n);
    mPos += n;
    count += static_cast<int32_t>(n);
}

std::string ParseCob::readString(int32_t& count)
{
    // A 16-bit length, then that many bytes: length 5 with bytes a, b, 0, c, d gives "ab", yet all
    // 5 bytes are consumed and counted.
    uint16_t length = readInt(count);
    need(length, "readChar");
    std::string text(reinterpret_cast<const char*>(mData + mPos), length);
    mPos += length;
    count += length;
    // A name ends at its first zero byte, as a terminated buffer would.
    std::size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}

std::string ParseCob::readName(int32_t& count)
{
    readInt(count); // duplicate count, unused
    return readString(count);
}

CoordFrame ParseCob::readLocalAxes(int32_t& count)
{
    // All twelve floats are read so the stream stays aligned.
    float v[12];
    for (float& f : v)
        f = readFloat(count);
    // Centre, X axis, Y axis (unused), Z axis.
    return CoordFrame(math::Point(v[0], v[1], v[2]), math::Vector(v[3], v[4], v[5]), math::Vector(v[9], v[10], v[11]));
}

Matrix4 ParseCob::readPosition(int32_t& count)
{
    // Three rows of four are read; the fourth row keeps what the Matrix4 constructor put there.
    Matrix4 m;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            m(row, column) = readFloat(count);
    return m;
}

ParseCob::ChunkHeader ParseCob::readChunkHeader(int32_t& count)
{
    ChunkHeader header;
    header.id = readLong(count);
    header.parent = readLong(count);
    header.size = readLong(count);
    count = 0; // the chunk readers count the data after the header
    return header;
}

// Reads byte by byte, so a size past the end of the file throws through need; a count already past
// size skips nothing.
void ParseCob::skipTo(int32_t& count, int32_t size)
{
    while (count < size)
        readChar(count);
}

void ParseCob::skipChunk()
{
    int32_t count = 0;
    ChunkHeader header = readChunkHeader(count);
    skipTo(count, header.size);
}

// Checks the file header, then reads chunks until the end tag: each starts with a tag, made upper
// case, and two version numbers, and unknown tags are skipped by their size. A file without the
// end tag reads on until need throws.
void ParseCob::readAll(const uint8_t* data, std::size_t size, PhysicsData* physicsData)
{
    mData = data;
    mSize = size;
    mPos = 0;
    // mChunkType is set before each stage so the error message in load names where reading failed.
    mChunkType = "header";
    // Checked first so the memcmp calls never read past the buffer.
    if (size < HEADER_SIZE)
        throw CobError("ParseCob::readChar: premature end of file!");
    if (std::memcmp(data, STANDARD_HEADER, HEADER_SIZE) == 0)
        mStandardHeader = true;
    else if (std::memcmp(data, VARIANT_HEADER, HEADER_SIZE) == 0)
        mStandardHeader = false;
    else
        throw CobError("header");
    mPos = HEADER_SIZE;

    for (;;) {
        int32_t count = 0;
        uint8_t type[cob::TAG_SIZE];
        mChunkType = "chunk header";
        readChars(type, cob::TAG_SIZE, count);
        // Upper-casing ASCII letters lets a tag such as "abcd" match "ABCD".
        for (uint8_t& c : type)
            if (c >= 'a' && c <= 'z')
                c = static_cast<uint8_t>(c - 'a' + 'A');
        mChunkType.assign(reinterpret_cast<const char*>(type), cob::TAG_SIZE);
        readInt(count); // major version
        readInt(count); // minor version
        // The physics chunk is read only with physicsData; otherwise it falls to the else branch
        // and is skipped like an unknown tag.
        if (mChunkType == cob::TAG_GROUP)
            readGROU();
        else if (mChunkType == cob::TAG_MATERIAL)
            readMAT1();
        else if (mChunkType == cob::TAG_MESH)
            readPOLH(physicsData);
        else if (mChunkType == cob::TAG_LIGHT)
            readLGHT();
        else if (mChunkType == cob::TAG_CHANNEL)
            readCHAN();
        else if (mChunkType == cob::TAG_PHYSICS && physicsData)
            readPHAN(physicsData);
        else {
            skipChunk();
            if (mChunkType == cob::TAG_END)
                break;
        }
    }
}
