#include "macro/Printer.h"

#include <cstdio>
#include <locale>
#include <ostream>
#include <sstream>

#include "macro/Code.h"
#include "macro/Engine.h"
#include "macro/Value.h"

namespace Zumbrelo {

namespace {

constexpr size_t PRINTABLE_RUN = 99;
constexpr size_t HEX_RUN = 49;

bool printable(unsigned char c) { return c >= 0x20 && c <= 0x7E && c != '"'; }
bool graphic(unsigned char c) { return c >= 0x21 && c <= 0x7E; }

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

void writeCompact(std::ostream& out, Object* v, uint32_t depth);

void writeTagPart(std::ostream& out, Object* tag, uint32_t depth)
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
        writeCompact(out, tag, depth);
    }
    out << " => ";
}

void writeSymbol(std::ostream& out, Object* v, uint32_t depth)
{
    switch (v->symType) {
    case SymType::Variable:
        out << v->bytes;
        if (Engine::instance().showVariableValues()) {
            out << " -> ";
            writeCompact(out, v->first, depth);
        }
        return;
    case SymType::Function: {
        out << v->bytes << "(";
        Object* p = v->function ? v->function->params : nullptr;
        bool firstParam = true;
        for (; p != nullptr; p = p->next) {
            if (p->kind != Kind::Symbol) {
                out << ") followed by bad object (";
                writeCompact(out, p, depth);
                break;
            }
            if (!firstParam) {
                out << ", ";
            }
            firstParam = false;
            writeCompact(out, p, depth);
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

void writeCompact(std::ostream& out, Object* v, uint32_t depth)
{
    if (++depth > kMaxNesting) {
        out << "...";
        return;
    }
    if (v == nullptr) {
        out << "nil";
        return;
    }
    switch (v->kind) {
    case Kind::Integer: out << v->integer; return;
    case Kind::String: writeString(out, v->bytes); return;
    case Kind::Range:
        writeCompact(out, v->first, depth);
        out << " .. ";
        writeCompact(out, v->second, depth);
        return;
    case Kind::ListCell:
        out << "(";
        for (Object* item = v; item != nullptr; item = item->next) {
            if (item != v) {
                out << ", ";
            }
            writeTagPart(out, item->first, depth);
            writeCompact(out, item->second, depth);
        }
        out << ")";
        return;
    case Kind::Symbol: writeSymbol(out, v, depth); return;
    default:
        out << "<<bad object (" << static_cast<unsigned>(v->kind) << ","
            << static_cast<unsigned>(v->symType) << ")>>";
        return;
    }
}

bool hasListValue(Object* list)
{
    for (Object* item = list; item != nullptr; item = item->next) {
        if (isList(item->second)) {
            return true;
        }
    }
    return false;
}

void writePretty(std::ostream& out, Object* v, int w, uint32_t depth)
{
    if (++depth > kMaxNesting) {
        out << "...";
        return;
    }
    if (!isList(v) || !hasListValue(v)) {
        writeCompact(out, v, depth);
        return;
    }
    const std::string inner(static_cast<size_t>(w) + 4, ' ');
    out << "(";
    for (Object* item = v; item != nullptr; item = item->next) {
        if (item != v) {
            out << ",";
        }
        out << "\n" << inner;
        writeTagPart(out, item->first, depth);
        writePretty(out, item->second, w + 4, depth);
    }
    out << "\n" << std::string(static_cast<size_t>(w), ' ') << ")";
}

// Counts what passes through, so the printers can answer their length.
class CountingBuf : public std::streambuf {
public:
    explicit CountingBuf(std::streambuf* target) : mTarget(target) {}
    size_t count() const { return mCount; }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        ++mCount;
        return mTarget->sputc(traits_type::to_char_type(c));
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        mCount += static_cast<size_t>(n);
        return mTarget->sputn(s, n);
    }

private:
    std::streambuf* mTarget;
    size_t mCount = 0;
};

} // namespace

size_t printCompact(std::ostream& out, Object* value)
{
    CountingBuf buf(out.rdbuf());
    std::ostream counted(&buf);
    counted.imbue(std::locale::classic()); // list text never takes the program's locale
    writeCompact(counted, value, 0);
    return buf.count();
}

size_t printPretty(std::ostream& out, Object* value, int indentation)
{
    CountingBuf buf(out.rdbuf());
    std::ostream counted(&buf);
    counted.imbue(std::locale::classic());
    writePretty(counted, value, indentation, 0);
    return buf.count();
}

std::string compactText(Object* value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    writeCompact(out, value, 0);
    return out.str();
}

HideVariableValues::HideVariableValues() : mSaved(Engine::instance().showVariableValues())
{
    Engine::instance().setShowVariableValues(false);
}

HideVariableValues::~HideVariableValues() { Engine::instance().setShowVariableValues(mSaved); }

} // namespace Zumbrelo
