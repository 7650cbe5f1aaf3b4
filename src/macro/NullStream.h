/*
 * A stream buffer that discards all output while reporting each write as done, and an output
 * stream that owns one such buffer.
 */
#pragma once
// An output stream that swallows everything written to it.

#include <ostream>
#include <streambuf>
#include <string>

namespace _STL {

template <class C, class T = std::char_traits<C>>
class basic_nopbuf : public std::basic_streambuf<C, T> {
public:
    using int_type = typename T::int_type;
    using pos_type = typename T::pos_type;
    using off_type = typename T::off_type;

protected:
    // not_eof reports success even when c is the end-of-file value.
    int_type overflow(int_type c) override { return T::not_eof(c); }
    std::streamsize xsputn(const C*, std::streamsize n) override { return n; }
    int sync() override { return 0; }
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override
    {
        // No position exists, so every seek reports failure.
        return pos_type(off_type(-1));
    }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(off_type(-1)); }
};

template <class C, class T = std::char_traits<C>>
class basic_onopstream : public std::basic_ostream<C, T> {
public:
    // The base is built with a null buffer because mBuffer does not exist yet; init attaches it
    // once members are constructed.
    basic_onopstream() : std::basic_ostream<C, T>(nullptr) { this->init(&mBuffer); }

private:
    basic_nopbuf<C, T> mBuffer;
};

} // namespace _STL
