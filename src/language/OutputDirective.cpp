#include "language/OutputDirective.h"

#include <algorithm>
#include <cctype>

#include "language/parser/Tokens.h"

namespace {

constexpr std::string_view kSeparators = " \t#<>";

// The next word from `at` on, moving `at` past it; empty at the end of the line.
std::string_view nextWord(std::string_view line, std::size_t& at)
{
    const std::size_t start = line.find_first_not_of(kSeparators, at);
    if (start == std::string_view::npos) {
        at = line.size();
        return {};
    }
    const std::size_t end = std::min(line.find_first_of(kSeparators, start), line.size());
    at = end;
    return line.substr(start, end - start);
}

// A keyword, an operator or a parenthesis after "output" makes the line a Qel statement.
bool isFolderWord(std::string_view word)
{
    if (keywordToken(word.data(), word.size()) != qeltok::ID)
        return false;
    for (char c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' && c != '/')
            return false;
    return true;
}

} // namespace

std::string outputDirectiveFolder(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() < 9)
        return {};
    std::size_t at = 0;
    if (nextWord(line, at) != "output")
        return {};
    const std::string_view folder = nextWord(line, at);
    return !folder.empty() && isFolderWord(folder) ? std::string(folder) : std::string();
}
