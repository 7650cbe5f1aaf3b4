/*
 * The get area holds up to BufferSize bytes read from the member; mFirst is the member offset of
 * the first of them, so the stream position is mFirst plus the bytes taken. ipakstream owns the
 * buffer and hands it to std::istream.
 */
#include "util/assets/PakStream.h"

#include "util/assets/AssetPakMember.h"

basic_pakbuf::basic_pakbuf(AssetPakMember* member) : mMember(member)
{
    setg(mBuffer, mBuffer, mBuffer);
}

void basic_pakbuf::reset()
{
    mFirst = mMember->tell();
    setg(mBuffer, mBuffer, mBuffer);
}

basic_pakbuf::int_type basic_pakbuf::underflow()
{
    mFirst = mMember->tell();
    const std::size_t got = mMember->read(mBuffer, 1, BufferSize);
    setg(mBuffer, mBuffer, mBuffer + got);
    if (got == 0)
        return traits_type::eof();
    return traits_type::to_int_type(mBuffer[0]);
}

basic_pakbuf::pos_type basic_pakbuf::seekoff(off_type offset, std::ios_base::seekdir direction,
                                             std::ios_base::openmode which)
{
    off_type base = 0;
    if (direction == std::ios_base::cur)
        base = mFirst + taken();
    else if (direction == std::ios_base::end)
        base = mMember->length();
    if (offset < 0 && -offset > base)
        return pos_type(off_type(-1));
    return seekpos(pos_type(base + offset), which);
}

basic_pakbuf::pos_type basic_pakbuf::seekpos(pos_type position, std::ios_base::openmode)
{
    const off_type target = off_type(position);
    if (target < 0 || target > mMember->length())
        return pos_type(off_type(-1));
    const off_type buffered = egptr() - eback();
    // Example: with mFirst 1000 and 512 bytes buffered, target 1200 only moves the read pointer;
    // target 1600 seeks the member and empties the buffer, so the next read refills from there.
    if (target >= mFirst && target <= mFirst + buffered) {
        setg(eback(), eback() + (target - mFirst), egptr());
    } else {
        mMember->seek(static_cast<int32_t>(target), 0);
        mFirst = static_cast<int32_t>(target);
        setg(mBuffer, mBuffer, mBuffer);
    }
    return pos_type(mFirst + taken());
}

basic_pakbuf::int_type basic_pakbuf::overflow(int_type c)
{
    return traits_type::not_eof(c); // read-only: writing changes nothing
}

basic_pakbuf::int_type basic_pakbuf::pbackfail(int_type c)
{
    return traits_type::not_eof(c); // a byte other than the one in front stays unread
}

ipakstream::ipakstream(std::unique_ptr<basic_pakbuf> buffer)
    : std::istream(buffer.get()), mBuffer(std::move(buffer))
{
}
