/*
 * Implements the strict ordering that event maps use as their key, and the printed form.
 * compareEvents returns the first non-zero three-way result in the order given in the header.
 * Differences in mod outside the bits set in both masks never separate two events. print writes
 * only the fields that differ from their defaults.
 */
#include "event/Event.h"

#include <sstream>
#include <utility>

namespace event {

Event::Event(int32_t type_, std::string sender_, std::string target_, int32_t x_, int32_t y_, int32_t mod_,
             int32_t i_, float f_, std::string s_, int32_t mask_, int32_t time_)
    : type(type_), x(x_), y(y_), mod(mod_), mask(mask_), time(time_), sender(std::move(sender_)),
      target(std::move(target_)), i(i_), f(f_), s(std::move(s_))
{
}

namespace {

// -1, 0 or 1: byte-wise over unsigned bytes, a shorter string with an equal common part first.
int compareBytes(const std::string& a, const std::string& b)
{
    const int c = a.compare(b); // char_traits<char> compares as unsigned char
    // string::compare guarantees only the sign of its result, so it is folded to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

template <class T>
int compareValues(T a, T b)
{
    // This uses only <, so a NaN in f is neither less nor greater, and the comparison falls
    // through to the next field.
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareEvents(const Event& a, const Event& b)
{
    if (int c = compareValues(a.type, b.type))
        return c;
    if (int c = compareValues(a.x, b.x))
        return c;
    if (int c = compareValues(a.y, b.y))
        return c;
    if (int c = compareValues(a.i, b.i))
        return c;
    if (int c = compareValues(a.f, b.f))
        return c;
    if (int c = compareBytes(a.s, b.s))
        return c;
    if (int c = compareBytes(a.sender, b.sender))
        return c;
    if (int c = compareBytes(a.target, b.target))
        return c;
    // Example: masks 0b1100 and 0b0100 share 0b0100, so mods 0b0101 and 0b0100 compare equal here.
    const int32_t both = a.mask & b.mask;
    if (int c = compareValues(a.mod & both, b.mod & both))
        return c;
    return compareValues(a.time, b.time);
}

void writeHex(std::ostream& out, int32_t value)
{
    // The cast prints negative values as unsigned, so -1 prints as ffffffff. std::dec restores
    // decimal output for the numbers written after it.
    out << std::hex << static_cast<uint32_t>(value) << std::dec;
}

} // namespace

bool operator<(const Event& a, const Event& b)
{
    return compareEvents(a, b) < 0;
}

std::ostream& Event::print(std::ostream& out, const Event& e)
{
    out << "[Event: " << eventName(e.type);
    if (e.x != 0 || e.y != 0)
        out << ",x(" << e.x << "),y(" << e.y << ")";
    if (e.mod != 0) {
        out << ",mod(0x";
        writeHex(out, e.mod);
        out << ")";
    }
    if (e.mask != 0) {
        out << ",mask(0x";
        writeHex(out, e.mask);
        out << ")";
    }
    // -1 means "not set" and is left out, but a time of 0 is printed.
    if (e.time != -1)
        out << ",time(" << e.time << ")";
    if (!e.sender.empty())
        out << ",sender(" << e.sender << ")";
    if (!e.target.empty())
        out << ",target(" << e.target << ")";
    if (e.i != 0) {
        out << ",i(0x";
        writeHex(out, e.i);
        out << ")";
    }
    if (e.f != 0.0f)
        out << ",f(" << e.f << ")";
    if (!e.s.empty())
        out << ",s(" << e.s << ")";
    return out << "]";
}

std::string Event::toString() const
{
    std::ostringstream out;
    // print writes to any stream, so toString and operator<< produce the same text.
    print(out, *this);
    return out.str();
}

std::ostream& operator<<(std::ostream& out, const Event& event)
{
    return Event::print(out, event);
}

} // namespace event
