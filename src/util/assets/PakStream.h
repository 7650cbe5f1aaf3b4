#pragma once
// A standard input stream over one pack member, buffered 512 bytes at a time; seeks that
// land inside the buffered bytes do not touch the file.

#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>

class AssetPakMember;

class basic_pakbuf : public std::streambuf {
public:
    static constexpr int32_t BufferSize = 512;

    explicit basic_pakbuf(AssetPakMember* member);

    // Drops the buffered bytes; the next read starts at the member's position.
    void reset();

protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    int_type overflow(int_type c) override;
    int_type pbackfail(int_type c) override;

private:
    int32_t taken() const { return static_cast<int32_t>(gptr() - eback()); }

    AssetPakMember* mMember;
    int32_t mFirst = 0;
    char mBuffer[BufferSize];
};

class ipakstream : public std::istream {
public:
    explicit ipakstream(std::unique_ptr<basic_pakbuf> buffer);

    basic_pakbuf* pakbuf() const { return mBuffer.get(); }

private:
    std::unique_ptr<basic_pakbuf> mBuffer;
};
