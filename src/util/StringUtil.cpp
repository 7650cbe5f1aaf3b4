/*
 * Byte-wise text helpers built on std::string searches and on std::tolower and std::toupper, which
 * are given each byte as unsigned char so that negative chars stay valid input. Functions that
 * fill a vector clear it first and return how many items they stored. tokenize also does the
 * splitting for splitKeyValue.
 */
#include "util/StringUtil.h"

#include <algorithm>
#include <cctype>

// Runs of delimiters are skipped, so the only empty token comes from an empty quoted pair. A quote
// counts only at the start of a token and runs to the next quote, delimiters included. Without a
// closing quote it takes the rest of the text. Example: with delimiters " " and quote '"', the
// text a "b c" d gives a, b c and d.
int tokenize(const std::string& text, const std::string& delimiters,
             std::vector<std::string>& tokens, char quote)
{
    tokens.clear();
    std::string::size_type pos = 0;
    for (;;) {
        const auto start = text.find_first_not_of(delimiters, pos);
        if (start == std::string::npos)
            break;
        if (quote != 0 && text[start] == quote) {
            const auto close = text.find(quote, start + 1);
            if (close == std::string::npos) {
                tokens.push_back(text.substr(start + 1));
                pos = text.size();
            } else {
                tokens.push_back(text.substr(start + 1, close - start - 1));
                // Scanning resumes just after the closing quote, so text glued to it (as in
                // "ab"cd) becomes a token of its own.
                pos = close + 1;
            }
        } else {
            auto end = text.find_first_of(delimiters, start);
            if (end == std::string::npos)
                end = text.size();
            tokens.push_back(text.substr(start, end - start));
            pos = end;
        }
    }
    return static_cast<int>(tokens.size());
}

int splitLines(const std::string& text, std::vector<std::string>& lines, bool terminateLast)
{
    lines.clear();
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find_first_of("\n\r", start);
        if (end == std::string::npos)
            break;
        // Each line keeps its terminator byte. The piece after the last terminator has none unless
        // terminateLast adds a newline.
        lines.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    if (start < text.size()) {
        std::string rest = text.substr(start);
        if (terminateLast)
            rest += '\n';
        lines.push_back(std::move(rest));
    }
    return static_cast<int>(lines.size());
}

bool splitKeyValue(const std::string& text, std::string& key, std::string& value)
{
    std::vector<std::string> parts;
    // Exactly two parts are needed, so "a=b=c" and "a=" fail. A quoted value such as name="x=y"
    // passes, because the quote shields its '='.
    if (tokenize(text, "=", parts, '"') != 2)
        return false;
    key = parts[0];
    value = parts[1];
    return true;
}

std::string joinStrings(const std::vector<std::string>& parts, char separator)
{
    // A separator byte of 255 joins the parts with nothing between them.
    const bool useSeparator = static_cast<unsigned char>(separator) != 255;
    std::string result;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0 && useSeparator)
            result += separator;
        result += parts[i];
    }
    return result;
}

void splitPath(const std::string& path, std::vector<std::string>& parts)
{
    // The C run-time splitter: drive letter and colon, then everything up to the last
    // separator, then the name up to the last dot, then the extension.
    parts.clear();
    std::string rest = path;
    std::string drive;
    // Example: "C:/x/y.tar.gz" splits into "C:", "/x/", "y.tar" and ".gz". Only the last dot of
    // the remaining name counts, so ".profile" gives an empty name.
    if (rest.size() >= 2 && rest[1] == ':') {
        drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    std::string dir;
    const auto lastSep = rest.find_last_of("/\\");
    if (lastSep != std::string::npos) {
        dir = rest.substr(0, lastSep + 1);
        rest.erase(0, lastSep + 1);
    }
    std::string ext;
    const auto dot = rest.find_last_of('.');
    if (dot != std::string::npos) {
        ext = rest.substr(dot);
        rest.erase(dot);
    }
    // Each part is cut to 255 characters, as the run-time splitter's buffers are.
    for (std::string* part : {&drive, &dir, &rest, &ext}) {
        if (part->size() > 255)
            part->resize(255);
        parts.push_back(std::move(*part));
    }
}

int strcmpNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // Bytes are folded and then compared as signed char, so bytes of 128 and above order below
        // every ASCII byte.
        const signed char ca = static_cast<signed char>(std::tolower(static_cast<unsigned char>(*a)));
        const signed char cb = static_cast<signed char>(std::tolower(static_cast<unsigned char>(*b)));
        if (ca < cb)
            return -1;
        if (ca > cb)
            return 1;
        if (*a == 0)
            return 0;
    }
}

int compareNoCase(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        // Returns the difference of the folded bytes, not just its sign. When one string is a
        // prefix of the other, the shorter is less.
        if (ca != cb)
            return ca - cb;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

void toLowerCase(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void toUpperCase(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void trimTrailingWhitespace(std::string& text)
{
    // Only spaces, CR and LF are trimmed, not tabs. A text made of nothing but these becomes
    // empty.
    const auto last = text.find_last_not_of(" \r\n");
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void replaceChar(std::string& text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
}

void removeChars(std::string& text, const std::string& chars)
{
    text.erase(std::remove_if(text.begin(), text.end(),
                              [&](char c) { return chars.find(c) != std::string::npos; }),
               text.end());
}

void removeChar(std::string& text, char c)
{
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
}
