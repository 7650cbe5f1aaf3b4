/*
 * Turns typed text into a legal class name. Characters are filtered first, and then both the
 * lower-cased input and the lower-cased result are checked against a reserved-word set. That set
 * is built once from a built-in list plus the words in an optional packed file. Because the set is
 * a function-local static, the file is read on first use only, and later edits to it are not seen.
 */
#include "language/LegalName.h"

#include <cctype>
#include <set>
#include <vector>

#include "util/StringUtil.h"
#include "util/assets/PackedFile.h"

namespace {

const std::set<std::string>& reservedWords()
{
    // Built on the first call only; if the packed file cannot be opened, only the built-in words
    // apply.
    static const std::set<std::string> words = [] {
        std::set<std::string> set = {
            "mod", "or", "and", "not", "xor", "new", "if", "then", "else", "elseif", "end", "for", "to", "step",
            "next", "do", "loop", "while", "until", "exit", "select", "case", "sub", "function", "call", "exec",
            "class", "declare", "extends", "as", "const", "public", "private", "integer", "boolean", "float",
            "string", "handler", "this", "super", "hbound", "null", "true", "false", "left", "right", "mid",
            "len", "instr", "chr", "asc", "val", "str", "int", "frac", "sin", "cos", "tan", "atn", "xyangle",
            "abs", "sqrt", "rand", "clamp", "wrap", "vehicle", "scenario", "weapon",
            // The one built-in type whose name is no keyword: a class cannot take it.
            "array",
        };
        PackedFile file;
        if (file.open("text/reservedWords.txt")) {
            char piece[200];
            while (file.gets(piece, sizeof piece) > 0) {
                // A piece starting with '#' is skipped; any other piece may hold several words
                // split by spaces, line ends, commas or semicolons.
                if (piece[0] == '#')
                    continue;
                std::vector<std::string> found;
                tokenize(piece, " \n\r,;", found);
                set.insert(found.begin(), found.end());
            }
            file.close();
        }
        return set;
    }();
    return words;
}

bool isReserved(const std::string& lowerCase)
{
    // Any name containing "systemobject" counts as reserved, so "mysystemobject2" does too.
    return reservedWords().count(lowerCase) != 0 || lowerCase.find("systemobject") != std::string::npos;
}

} // namespace

void makeLegalName(std::string& name)
{
    std::string legal;
    // Empty input is treated as "Unknown". Bytes of 128 and up are dropped before isalnum sees
    // them, so only ASCII letters and digits pass: "Big Tank!" gives "Big_Tank".
    for (char c : name.empty() ? std::string("Unknown") : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ')
            legal.push_back('_');
        else if (byte < 128 && (std::isalnum(byte) || c == '_'))
            legal.push_back(c);
    }
    // For example, "4x4" becomes "My4x4", which then goes through the reserved-word check like any
    // other result.
    if (!legal.empty() && std::isdigit(static_cast<unsigned char>(legal[0])))
        legal.insert(0, "My");
    std::string given = name;
    toLowerCase(given);
    std::string cleaned = legal;
    toLowerCase(cleaned);
    // The cleaned name is tested too, so that no result is a reserved word ("If!" -> "If1").
    if (isReserved(given) || isReserved(cleaned))
        legal += '1';
    // Input made only of dropped characters, such as "!!", is empty at this point and becomes
    // "Unknown".
    if (legal.empty())
        legal = "Unknown";
    name = legal;
}
