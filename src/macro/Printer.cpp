/*
 * Turns values into list text in two layouts. The compact form writes a value on one line, quoting
 * strings and writing unprintable bytes as hex runs. The pretty form spreads a list over indented
 * lines when some item holds a list. Every printer writes through a CountingBuf, which counts and
 * caps the characters passed on, and a Walk, which caps nesting depth and records whether anything
 * was left out; from these the entry points report a length and whether the text is complete. Each
 * printing stream uses the classic locale.
 */
#include "macro/Printer.h"

#include <cstdint>
#include <cstdio>
#include <locale>
#include <ostream>
#include <sstream>

#include "macro/Code.h"
#include "macro/Engine.h"
#include "macro/Value.h"

namespace Zumbrelo {

namespace {

// A string is split into runs of at most 99 printable characters, or at most 49 other bytes
// written as two hex digits each.
constexpr size_t PRINTABLE_RUN = 99;
constexpr size_t HEX_RUN = 49;

// A double quote counts as not printable, so it goes into a hex run rather than needing an escape
// inside quotes.
bool printable(unsigned char c) { return c >= 0x20 && c <= 0x7E && c != '"'; }
// Unlike printable, this also excludes space.
bool graphic(unsigned char c) { return c >= 0x21 && c <= 0x7E; }

// Example: the three characters a, double quote, b print as "a" & x"22" & "b"; an empty string
// prints as two quote marks.
void writeString(std::ostream& out, const std::string& s)
{
    if (s.empty()) {
        out << "\"\"";
        return;
    }
    static const char digits[] = "0123456789ABCDEF";
    size_t i = 0;
    bool firstRun = true;
    while (i < s.size()) {
        if (!firstRun) {
            out << " & ";
        }
        firstRun = false;
        const bool text = printable(static_cast<unsigned char>(s[i]));
        const size_t limit = text ? PRINTABLE_RUN : HEX_RUN;
        size_t end = i;
        // A run ends at its length limit or where printability changes, whichever comes first.
        while (end < s.size() && end - i < limit && printable(static_cast<unsigned char>(s[end])) == text) {
            ++end;
        }
        if (text) {
            out << '"' << s.substr(i, end - i) << '"';
        } else {
            out << "x\"";
            for (size_t k = i; k < end; ++k) {
                const unsigned char c = static_cast<unsigned char>(s[k]);
                out << digits[c >> 4] << digits[c & 0xF];
            }
            out << '"';
        }
        i = end;
    }
}

// Counts what passes through, so the printers can answer their length, and passes at most
// a given number of characters: past it the walk stops, so that a value that shares its
// parts (or holds its own variable) prints in bounded time.
class CountingBuf : public std::streambuf {
public:
    CountingBuf(std::streambuf* target, size_t limit) : mTarget(target), mLimit(limit) {}
    size_t count() const { return mCount; }
    bool full() const { return mCount >= mLimit; }

protected:
    // Past the limit, characters are swallowed but reported as written, so the stream never goes
    // bad and the walk learns of the cut only through full().
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        if (full()) {
            return c;
        }
        ++mCount;
        return mTarget->sputc(traits_type::to_char_type(c));
    }
    // Passes only what fits but always answers n. mCount never exceeds mLimit, so mLimit - mCount
    // cannot wrap.
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        const size_t room = mLimit - mCount;
        const size_t taken = static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room;
        mCount += taken;
        mTarget->sputn(s, static_cast<std::streamsize>(taken));
        return n;
    }

private:
    std::streambuf* mTarget;
    size_t mLimit;
    size_t mCount = 0;
};

// One printing: where it stands and whether it had to leave something out.
struct Walk {
    // Read only through full(), so no further level is entered once the limit is reached.
    const CountingBuf& buf;
    uint32_t depth = 0;
    bool cut = false;

    // False (after writing "...") when the value at this level is not printed.
    bool enter(std::ostream& out)
    {
        // Once the buffer is full, "..." would be swallowed anyway, so it is written only for a
        // depth cut; both cases set cut.
        if (buf.full() || depth >= kMaxNesting) {
            if (!buf.full()) {
                out << "...";
            }
            cut = true;
            return false;
        }
        ++depth;
        return true;
    }
    void leave() { --depth; }
};

void writeCompact(std::ostream& out, Object* v, Walk& w);

// A tag that is a string of graphic characters only is written bare. Any other tag, including one
// with a space, goes through writeCompact and is quoted or printed as a value. An empty string tag
// is bare and prints as just the arrow.
void writeTagPart(std::ostream& out, Object* tag, Walk& w)
{
    if (tag == nullptr) {
        return;
    }
    bool bare = tag->kind == Kind::String;
    if (bare) {
        for (unsigned char c : tag->bytes) {
            bare = bare && graphic(c);
        }
    }
    if (bare) {
        out << tag->bytes;
    } else {
        writeCompact(out, tag, w);
    }
    out << " => ";
}

// Prints the symbol's name plus a word for its kind. A variable adds its value after an arrow only
// while the engine's show-variable-values flag is on, which HideVariableValues turns off.
void writeSymbol(std::ostream& out, Object* v, Walk& w)
{
    switch (v->symType) {
    case SymType::Variable:
        out << v->bytes;
        if (Engine::instance().showVariableValues()) {
            out << " -> ";
            writeCompact(out, v->first, w);
        }
        return;
    case SymType::Function: {
        out << v->bytes << "(";
        // A symbol with no function record prints an empty parameter list; a parameter that is not
        // a symbol ends the list with a note and that value.
        Object* p = v->function ? v->function->params : nullptr;
        bool firstParam = true;
        for (; p != nullptr; p = p->next) {
            if (p->kind != Kind::Symbol) {
                out << ") followed by bad object (";
                writeCompact(out, p, w);
                break;
            }
            if (!firstParam) {
                out << ", ";
            }
            firstParam = false;
            writeCompact(out, p, w);
        }
        out << ")";
        return;
    }
    case SymType::GlobalRef: out << v->bytes << " global"; return;
    case SymType::Unresolved: out << v->bytes << " unresolved"; return;
    case SymType::Label: out << v->bytes << " label"; return;
    default: out << v->bytes << " unknown symbol type " << static_cast<unsigned>(v->symType); return;
    }
}

void writeValue(std::ostream& out, Object* v, Walk& w);

// Every nested value passes through here, so each level counts against kMaxNesting and stops once
// the buffer is full.
void writeCompact(std::ostream& out, Object* v, Walk& w)
{
    if (w.enter(out)) {
        writeValue(out, v, w);
        w.leave();
    }
}

void writeValue(std::ostream& out, Object* v, Walk& w)
{
    if (v == nullptr) {
        out << "nil";
        return;
    }
    switch (v->kind) {
    case Kind::Integer: out << v->integer; return;
    case Kind::String: writeString(out, v->bytes); return;
    case Kind::Range:
        writeCompact(out, v->first, w);
        out << " .. ";
        writeCompact(out, v->second, w);
        return;
    case Kind::ListCell:
        out << "(";
        for (Object* item = v; item != nullptr; item = item->next) {
            if (item != v) {
                out << ", ";
            }
            writeTagPart(out, item->first, w);
            writeCompact(out, item->second, w);
        }
        out << ")";
        return;
    case Kind::Symbol: writeSymbol(out, v, w); return;
    default:
        out << "<<bad object (" << static_cast<unsigned>(v->kind) << ","
            << static_cast<unsigned>(v->symType) << ")>>";
        return;
    }
}

// True when any item's value, not its tag, is a list; only such lists are spread over lines.
bool hasListValue(Object* list)
{
    for (Object* item = list; item != nullptr; item = item->next) {
        if (isList(item->second)) {
            return true;
        }
    }
    return false;
}

// Example at indentation 0: the list (a => (1, 2), b => 3) prints an opening parenthesis, then a
// => (1, 2) followed by a comma and b => 3, each on its own line indented by four, then a closing
// parenthesis on a line of its own. The inner (1, 2) holds no list, so it stays compact. Each
// spread level enters the walk once, so the depth limit applies as in the compact form.
void writePretty(std::ostream& out, Object* v, int w, Walk& walk)
{
    if (!isList(v) || !hasListValue(v)) {
        writeCompact(out, v, walk);
        return;
    }
    if (!walk.enter(out)) {
        return;
    }
    // Items sit four spaces deeper than the parentheses, which stay at w.
    const std::string inner(static_cast<size_t>(w) + 4, ' ');
    out << "(";
    for (Object* item = v; item != nullptr; item = item->next) {
        if (item != v) {
            out << ",";
        }
        out << "\n" << inner;
        writeTagPart(out, item->first, walk);
        writePretty(out, item->second, w + 4, walk);
    }
    out << "\n" << std::string(static_cast<size_t>(w), ' ') << ")";
    walk.leave();
}

} // namespace

// Returns the number of characters passed to out, at most kMaxCompactText; no marker is added when
// the text is cut.
size_t printCompact(std::ostream& out, Object* value)
{
    CountingBuf buf(out.rdbuf(), kMaxCompactText);
    std::ostream counted(&buf);
    counted.imbue(std::locale::classic()); // list text never takes the program's locale
    Walk walk{buf};
    writeCompact(counted, value, walk);
    return buf.count();
}

// No length bound, and completeness is not reported, although depth cuts still write "...".
size_t printPretty(std::ostream& out, Object* value, int indentation)
{
    size_t written = 0;
    printPrettyWithin(out, value, indentation, SIZE_MAX, written);
    return written;
}

// Text that reaches exactly maxChars also counts as not fitting, because full() is true once the
// count equals the limit.
bool printPrettyWithin(std::ostream& out, Object* value, int indentation, size_t maxChars, size_t& written)
{
    CountingBuf buf(out.rdbuf(), maxChars);
    std::ostream counted(&buf);
    counted.imbue(std::locale::classic());
    Walk walk{buf};
    writePretty(counted, value, indentation, walk);
    written = buf.count();
    return !walk.cut && !buf.full();
}

// The "..." marker goes to the string directly, bypassing the counter, so the result can run three
// characters past kMaxCompactText.
std::string compactText(Object* value)
{
    std::ostringstream out;
    CountingBuf buf(out.rdbuf(), kMaxCompactText);
    std::ostream counted(&buf);
    counted.imbue(std::locale::classic());
    Walk walk{buf};
    writeCompact(counted, value, walk);
    if (buf.full()) {
        out << "...";
    }
    return out.str();
}

// Saves the flag on construction and restores it on destruction, so nested guards put back the
// state each outer one found.
HideVariableValues::HideVariableValues() : mSaved(Engine::instance().showVariableValues())
{
    Engine::instance().setShowVariableValues(false);
}

HideVariableValues::~HideVariableValues() { Engine::instance().setShowVariableValues(mSaved); }

} // namespace Zumbrelo
