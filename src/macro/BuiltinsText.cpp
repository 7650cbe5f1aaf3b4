// Built-ins on texts: padding, cutting, searching and case.

#include <cctype>

#include "macro/BuiltinArgs.h"
#include "macro/Routines.h"

namespace Zumbrelo::builtin {

namespace {

std::string padText(const BuiltinArgs& args, size_t index)
{
    std::string pad = args.text(index);
    // A missing or empty pad means a single space.
    return pad.empty() ? std::string(" ") : pad;
}

// whole copies of pad ending at the right edge, the first copy cut to its end part
std::string padLeftOf(const std::string& pad, size_t count)
{
    // Pad "ab" with count 5 starts with "b" (5 % 2 is 1) and then adds "ab" twice, giving "babab";
    // when count is a multiple of the pad size the start is empty. The start plus whole copies
    // always lands exactly on count.
    std::string out = pad.substr(pad.size() - count % pad.size());
    while (out.size() < count) {
        out += pad;
    }
    return out;
}

// whole copies of pad from the start, the last copy cut to its start part
std::string padRightOf(const std::string& pad, size_t count)
{
    std::string out;
    // Pad "ab" with count 5 gives "abab" and then "a", so "ababa".
    while (out.size() + pad.size() <= count) {
        out += pad;
    }
    out += pad.substr(0, count - out.size());
    return out;
}

void repeated(char c)
{
    BuiltinArgs args({"length"});
    const size_t length = nonNegative(args.integer(0));
    // The size is checked before the text is built.
    checkStringSize(length);
    result(makeString(std::string(length, c)));
}

void changeCase(int (*convert)(int))
{
    BuiltinArgs args({"string"});
    Object* v = args.value(0);
    // Values that are not texts, integers included, come back unchanged.
    if (!isKind(v, Kind::String)) {
        result(v);
        return;
    }
    std::string s = v->bytes;
    for (char& c : s) {
        // Each character is passed as unsigned char, as the <cctype> functions require.
        c = static_cast<char>(convert(static_cast<unsigned char>(c)));
    }
    result(makeString(s));
}

} // namespace

void left()
{
    BuiltinArgs args({"string", "width", "pad"});
    const std::string t = args.text(0);
    const size_t w = nonNegative(args.integer(1));
    // A width at or below the text's length cuts the text: left("abcdef",2) gives "ab".
    if (w <= t.size()) {
        result(makeString(t.substr(0, w)));
        return;
    }
    checkStringSize(w);
    const std::string pad = padText(args, 2);
    // left("ab",5,"xy") pads 3 characters with "yxy", giving "abyxy".
    const size_t count = w - t.size();
    // The partial copy comes first, so that whole copies end at the right edge.
    result(makeString(t + padLeftOf(pad, count)));
}

void right()
{
    BuiltinArgs args({"string", "width", "pad"});
    Object* v = args.value(0);
    std::string t = args.text(0);
    const size_t w = nonNegative(args.integer(1));
    if (w <= t.size()) {
        // Cutting keeps the rightmost characters: right("abcdef",2) gives "ef".
        result(makeString(t.substr(t.size() - w)));
        return;
    }
    checkStringSize(w);
    const std::string pad = padText(args, 2);
    std::string sign;
    // For a negative integer the first character of its text is taken as the minus sign and kept
    // leftmost, so right(-42,6,"0") gives "-00042".
    if (isKind(v, Kind::Integer) && v->integer < 0) {
        sign = "-";
        t.erase(0, 1);
    }
    const size_t count = w - sign.size() - t.size();
    result(makeString(sign + padRightOf(pad, count) + t));
}

void lower() { changeCase(std::tolower); }
void upper() { changeCase(std::toupper); }

void trim()
{
    BuiltinArgs args({"string", "pad"});
    Object* v = args.value(0);
    if (!isKind(v, Kind::String)) {
        result(v);
        return;
    }
    const std::string pad = padText(args, 1);
    std::string s = v->bytes;
    // Whole copies of the pad are removed from the end until none is left: trim("abxyxy","xy")
    // gives "ab".
    while (s.size() >= pad.size() && s.compare(s.size() - pad.size(), pad.size(), pad) == 0) {
        s.resize(s.size() - pad.size());
    }
    result(makeString(s));
}

void substr()
{
    BuiltinArgs args({"string", "start", "len"});
    const std::string s = args.text(0);
    const int32_t start = args.integer(1);
    // The start counts from 1, and 0 or a negative start means the beginning; substr("hello",2,3)
    // gives "ell", and a start past the end gives an empty text.
    const size_t from = start <= 1 ? 0 : static_cast<size_t>(start) - 1;
    if (from >= s.size()) {
        result(makeString(""));
        return;
    }
    // Without a length the rest of the text is taken; std::string::substr clamps a length that
    // runs past the end.
    const size_t len = args.missing(2) ? s.size() - from : nonNegative(args.integer(2));
    result(makeString(s.substr(from, len)));
}

void find()
{
    BuiltinArgs args({"search", "sought", "start"});
    const std::string search = args.text(0);
    const std::string sought = args.text(1);
    const int32_t start = args.integer(2);
    const size_t from = start <= 1 ? 0 : static_cast<size_t>(start) - 1;
    // A start more than one past the end, or too little room left for sought, gives nil without
    // searching.
    if (from > search.size() || sought.size() > search.size() - from) {
        result(nullptr);
        return;
    }
    const size_t at = search.find(sought, from);
    // The position counts from 1: find("abcabc","c",4) gives 6, and an empty sought is found at
    // the start position.
    result(at == std::string::npos ? nullptr : makeInteger(static_cast<int32_t>(at + 1)));
}

void unquote()
{
    BuiltinArgs args({"string"});
    Object* v = args.value(0);
    if (!isKind(v, Kind::String)) {
        result(v);
        return;
    }
    std::string s = v->bytes;
    // One quote is stripped at each end, then each doubled quote becomes one: 'it''s' gives it's.
    if (!s.empty() && s.front() == '\'') {
        s.erase(0, 1);
    }
    if (!s.empty() && s.back() == '\'') {
        s.pop_back();
    }
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == '\'' && i + 1 < s.size() && s[i + 1] == '\'') {
            ++i;
        }
    }
    result(makeString(out));
}

void spaces() { repeated(' '); }
void zeroes() { repeated('0'); }
void high() { repeated('\xFF'); }
void low() { repeated('\0'); }

} // namespace Zumbrelo::builtin
