/*
 * Implements the field codecs. Integers and floats are written low byte first, and every write
 * goes through CountedOutput, which keeps a running byte total. Reads take exactly a field's width
 * or fail with the value left as it was, and each successful read is traced to debugstream when it
 * is not null. A value too wide for its field throws ChuffOError before any byte is written.
 */
#include "chuff/ChuffField.h"

#include <algorithm>
#include <cstring>

#include "chuff/DebugStream.h"

namespace {

bool readExactly(std::istream& in, char* bytes, std::size_t n)
{
    // A zero-length read touches nothing and succeeds only if the stream is still good.
    if (n == 0)
        return static_cast<bool>(in);
    in.read(bytes, static_cast<std::streamsize>(n));
    // After a short read, gcount falls short and the stream keeps its fail and eof bits.
    return static_cast<std::size_t>(in.gcount()) == n;
}

} // namespace

void CountedOutput::put(const char* bytes, std::size_t n)
{
    stream->write(bytes, static_cast<std::streamsize>(n));
    count += static_cast<uint32_t>(n);
}

void ChuffField::traceRead() const
{
    if (debugstream.isNull())
        return;
    print(debugstream.stream()) << '\n';
    debugstream.stream().flush();
}

std::ostream& xbin::print(std::ostream& out) const
{
    return out << "<generic xbin>";
}

uint32_t xbin::unsignedValue() const
{
    // A byte 0xFF read by xbin1 leaves the holder at 0xFFFFFFFF, and width 1 reports it as 0xFF.
    switch (size()) {
    case 1:
        return mHolder & 0xFFu;
    case 2:
        return mHolder & 0xFFFFu;
    default:
        return mHolder;
    }
}

bool xbin::readLittleEndian(std::istream& in, uint32_t width)
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    if (!readExactly(in, reinterpret_cast<char*>(bytes), width))
        return false;
    uint32_t value = 0;
    // Bytes 34 12 with width 2: i = 1 gives 0x12, then i = 0 gives 0x1234.
    for (uint32_t i = width; i-- > 0;)
        value = (value << 8) | bytes[i];
    // Only one-byte fields are sign-extended: byte 0x80 becomes 0xFFFFFF80.
    if (width == 1)
        value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(bytes[0])));
    mHolder = value;
    traceRead();
    return true;
}

void xbin::writeLittleEndian(CountedOutput& out, uint32_t width) const
{
    char bytes[4];
    for (uint32_t i = 0; i < width; ++i)
        bytes[i] = static_cast<char>((mHolder >> (8 * i)) & 0xFFu);
    out.put(bytes, width);
}

void xbin1::write(CountedOutput& out) const
{
    // Any holder from 256 up throws before a byte is written.
    if (mHolder >= 0x100u)
        throw ChuffOError();
    writeLittleEndian(out, 1);
}

bool xbin1::read(std::istream& in)
{
    return readLittleEndian(in, 1);
}

void xbin2::write(CountedOutput& out) const
{
    // 0xFFFF is written as FF FF, while 0x10000 throws.
    if ((mHolder & 0xFFFF0000u) != 0)
        throw ChuffOError();
    writeLittleEndian(out, 2);
}

bool xbin2::read(std::istream& in)
{
    return readLittleEndian(in, 2);
}

void xbin4::write(CountedOutput& out) const
{
    writeLittleEndian(out, 4);
}

bool xbin4::read(std::istream& in)
{
    return readLittleEndian(in, 4);
}

void float4::write(CountedOutput& out) const
{
    uint32_t bits = 0;
    // memcpy copies the float's bits without breaking aliasing rules, and the shifts put them low
    // byte first whatever the host's byte order.
    std::memcpy(&bits, &mValue, sizeof bits);
    char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
    out.put(bytes, 4);
}

bool float4::read(std::istream& in)
{
    unsigned char bytes[4];
    if (!readExactly(in, reinterpret_cast<char*>(bytes), 4))
        return false;
    // bytes[3] is widened before the shift by 24, so its top bit does not land in int's sign bit.
    const uint32_t bits = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    std::memcpy(&mValue, &bits, sizeof bits);
    traceRead();
    return true;
}

void ChuffStringField::writeWithLength(CountedOutput& out, const xbin& lengthField) const
{
    lengthField.write(out);
    // The number of bytes after the length is the length field's value cut to its width, not the
    // string's size: length 5 with "ab" writes a, b, 0, 0, 0.
    const std::size_t n = lengthField.unsignedValue();
    const std::size_t chars = std::min(n, mValue.size());
    out.put(mValue.data(), chars);
    for (std::size_t i = chars; i < n; ++i)
        out.put("", 1);
}

bool ChuffStringField::readChars(std::istream& in, uint32_t n)
{
    if (n == 0) {
        mValue.clear();
        return static_cast<bool>(in);
    }
    // Reading into a temporary leaves mValue unchanged after a short read.
    std::string bytes(n, '\0');
    if (!readExactly(in, bytes.data(), n))
        return false;
    mValue = std::move(bytes);
    return true;
}

void fstring::write(CountedOutput& out) const
{
    // Width 4 turns "abcdef" into "abcd" and "ab" into "ab" plus two zero bytes.
    const std::size_t chars = std::min<std::size_t>(mWidth, mValue.size());
    out.put(mValue.data(), chars);
    for (std::size_t i = chars; i < mWidth; ++i)
        out.put("", 1);
}

bool fstring::read(std::istream& in)
{
    // The value keeps its padding: "ab" written at width 4 reads back with size 4.
    if (!readChars(in, mWidth))
        return false;
    traceRead();
    return true;
}
