/*
 * Translates between token numbers and text in both directions. Printing uses a name table built
 * at compile time: a fixed list indexed by token number, padded with nulls, with two special
 * tokens handled before the table. Keyword lookup scans a table of lowercase words
 * case-insensitively and returns the plain identifier token for any word that is not a keyword.
 */
#include "language/parser/Tokens.h"

#include <array>
#include <cctype>
#include <cstring>

namespace {

// Words are stored in lowercase because only the input is lowered when comparing.
struct Keyword {
    const char* word;
    int32_t token;
};

// The keywords as the source writes them ("xyangle" is the token ANGLE).
constexpr Keyword kKeywords[] = {
    {"if", qeltok::IF}, {"then", qeltok::THEN}, {"else", qeltok::ELSE}, {"elseif", qeltok::ELSEIF},
    {"end", qeltok::END}, {"for", qeltok::FOR}, {"to", qeltok::TO}, {"step", qeltok::STEP},
    {"next", qeltok::NEXT}, {"do", qeltok::DO}, {"loop", qeltok::LOOP}, {"while", qeltok::WHILE},
    {"until", qeltok::UNTIL}, {"exit", qeltok::EXIT}, {"select", qeltok::SELECT}, {"case", qeltok::CASE},
    {"sub", qeltok::SUB}, {"function", qeltok::FUNCTION}, {"call", qeltok::CALL}, {"exec", qeltok::EXEC},
    {"class", qeltok::CLASS}, {"declare", qeltok::DECLARE}, {"extends", qeltok::EXTENDS}, {"new", qeltok::NEW},
    {"as", qeltok::AS}, {"integer", qeltok::INTEGER}, {"boolean", qeltok::BOOLEAN}, {"float", qeltok::FLOAT},
    {"string", qeltok::STRING}, {"handler", qeltok::HANDLER}, {"const", qeltok::CONST},
    {"public", qeltok::PUBLIC}, {"private", qeltok::PRIVATE}, {"this", qeltok::THIS}, {"super", qeltok::SUPER},
    {"hbound", qeltok::HBOUND}, {"null", qeltok::NULL_}, {"true", qeltok::TRUE_}, {"false", qeltok::FALSE_},
    {"left", qeltok::LEFT}, {"right", qeltok::RIGHT}, {"mid", qeltok::MID}, {"len", qeltok::LEN},
    {"instr", qeltok::INSTR}, {"chr", qeltok::CHR}, {"asc", qeltok::ASC}, {"val", qeltok::VAL},
    {"str", qeltok::STR}, {"int", qeltok::INT}, {"frac", qeltok::FRAC}, {"sin", qeltok::SIN},
    {"cos", qeltok::COS}, {"tan", qeltok::TAN}, {"atn", qeltok::ATN}, {"xyangle", qeltok::ANGLE},
    {"abs", qeltok::ABS}, {"sqrt", qeltok::SQRT}, {"rand", qeltok::RAND}, {"clamp", qeltok::CLAMP},
    {"wrap", qeltok::WRAP}, {"mod", qeltok::Mod}, {"or", qeltok::Or}, {"and", qeltok::And},
    {"not", qeltok::Not}, {"xor", qeltok::Xor},
};

// Names of the tokens 0..108; null where a number has no name.
constexpr std::array<const char*, 109> makeNames()
{
    // The array starts with every entry null; any index the code below does not fill stays null
    // and prints as the fallback name.
    std::array<const char*, 109> names{};
    const char* const fixed[] = {
        nullptr, nullptr, "EOL", "ClassID", "SubID", "FuncID", "ParmID", "LocalID", "VarID", "ConstID", "ID",
        "DEC", "HEX", "FLOAT0", "FLOAT1", "FLOAT2", nullptr, nullptr, nullptr, nullptr, "Quote", "(", ")",
        ",", ".", ":", "+", "-", "/", "*", "^", "IntegerDiv", "Mod", "Or", "And", "Not", "Xor", "=", "NE",
        "LT", "GT", "LE", "GE", "&", "Badchars", "IF", "THEN", "ELSE", "ELSEIF", "END", "FOR", "TO", "STEP",
        "NEXT", "DO", "LOOP", "WHILE", "UNTIL", "EXIT", "SELECT", "CASE", "SUB", "FUNCTION", "CALL", "EXEC",
        "CLASS", "DECLARE", "EXTENDS", "NEW", "AS", "INTEGER", "BOOLEAN", "FLOAT", "STRING", "HANDLER",
        "CONST", "PUBLIC", "PRIVATE", "THIS", "SUPER", "HBOUND", "NULL", "TRUE", "FALSE", "LEFT", "RIGHT",
        "MID", "LEN", "INSTR", "CHR", "ASC", "VAL", "STR", "INT", "FRAC", "SIN", "COS", "TAN", "ATN", "ANGLE",
        "ABS", "SQRT", "RAND", "CLAMP", "WRAP",
    };
    // Copies the 105 listed names into indexes 0 to 104; indexes 105 to 107 stay null.
    for (std::size_t i = 0; i < sizeof fixed / sizeof fixed[0]; ++i)
        names[i] = fixed[i];
    // This name sits outside the list, after the gap.
    names[108] = "Contents";
    return names;
}

// Built at compile time, so the static_assert below can inspect it.
constexpr auto kNames = makeNames();
// This pins the layout: inserting an entry makes index 105 non-null, and dropping one makes index
// 104 null, so either change fails to compile.
static_assert(kNames[104] != nullptr && kNames[105] == nullptr && kNames[108] != nullptr);

} // namespace

const char* tokenToConstChar(int32_t token)
{
    // These two tokens are handled before the range check, whatever their numbers, so they always
    // get a name.
    if (token == qeltok::EndOfInput)
        return "eof";
    if (token == qeltok::Error)
        return "%error";
    // Negative, out-of-range and unnamed numbers all get the same fallback text; for example,
    // token 106 is in range but null.
    if (token < 0 || static_cast<std::size_t>(token) >= kNames.size() || kNames[static_cast<std::size_t>(token)] == nullptr)
        return "SSLexTokenNotFound";
    return kNames[static_cast<std::size_t>(token)];
}

int32_t keywordToken(const char* word, std::size_t length)
{
    // The scan is linear in table order, and an entry is compared only when its length matches.
    // For example, "ElseIf" (length 6) skips "else" (length 4) and matches "elseif", giving
    // ELSEIF.
    for (const Keyword& keyword : kKeywords) {
        if (std::strlen(keyword.word) != length)
            continue;
        bool same = true;
        for (std::size_t i = 0; i < length && same; ++i)
            same = std::tolower(static_cast<unsigned char>(word[i])) == keyword.word[i];
        if (same)
            return keyword.token;
    }
    // Any other word, including an empty one, since no keyword has length 0, is an identifier.
    return qeltok::ID;
}
