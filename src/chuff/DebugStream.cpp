/*
 * Implements a process-wide debug stream that discards its output until it is given a real target.
 */
#include "chuff/DebugStream.h"

#include <streambuf>

namespace {

// Swallows every character.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

} // namespace

std::ostream& DebugStream::nullStream()
{
    // Function-local statics, so the null stream exists before any global that might write to it.
    static NullBuffer buffer;
    static std::ostream stream(&buffer);
    return stream;
}

DebugStream debugstream;

DebugStream::DebugStream() : mTarget(&nullStream()) {}

void DebugStream::setTarget(std::ostream* target)
{
    // Passing null restores the discarding stream, so mTarget is never null.
    mTarget = target != nullptr ? target : &nullStream();
}

bool DebugStream::isNull() const
{
    // Compares addresses, so a target that merely discards its output still counts as non-null.
    return mTarget == &nullStream();
}
