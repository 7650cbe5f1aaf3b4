/*
 * Checks the Qel scanner and the token-name table by scanning source strings and comparing the
 * token codes, texts and line numbers of the lexemes with expected lists. scan collects every
 * lexeme up to the end of input, and tokens builds on it for one line by dropping the closing EOL.
 * The output-directive case runs each line through both outputDirectiveFolder and the scanner, so
 * the two must agree on which lines are directives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/OutputDirective.h"
#include "language/parser/QelScanner.h"
#include "language/parser/Tokens.h"

namespace {

// Pulls lexemes until EndOfInput, which is not stored. One more call after that must give
// EndOfInput again, so a scanner that has reached the end stays there.
std::vector<QelLexeme> scan(const std::string& source)
{
    QelScanner scanner(source);
    std::vector<QelLexeme> out;
    for (;;) {
        QelLexeme lexeme = scanner.next();
        if (lexeme.token == qeltok::EndOfInput)
            break;
        out.push_back(lexeme);
    }
    EXPECT_EQ(scanner.next().token, qeltok::EndOfInput) << "the end repeats";
    return out;
}

// The tokens of one line (the EOL that ends it dropped).
std::vector<int32_t> tokens(const std::string& source)
{
    std::vector<int32_t> out;
    for (const QelLexeme& lexeme : scan(source))
        out.push_back(lexeme.token);
    // A nonempty result must end in EOL. The pop is guarded so that an empty scan, as for a
    // directive line, yields an empty list instead of popping an empty vector.
    EXPECT_FALSE(out.empty() || out.back() != qeltok::EOL) << "a last line ends with an EOL";
    if (!out.empty())
        out.pop_back();
    return out;
}

// Token numbers that have no name, whether negative, zero or in gaps of the numbering, all give
// the same "SSLexTokenNotFound" string. -1 and -2 give the kit's own names.
TEST(TokenNames, NumbersWithoutNameAndTheKitsOwn)
{
    const std::pair<int32_t, const char*> cases[] = {
        {0, "SSLexTokenNotFound"}, {16, "SSLexTokenNotFound"}, {107, "SSLexTokenNotFound"},
        {109, "SSLexTokenNotFound"}, {-3, "SSLexTokenNotFound"}, {-1, "eof"}, {-2, "%error"},
        {2, "EOL"}, {22, ")"}, {31, "IntegerDiv"}, {43, "&"}, {81, "NULL"}, {99, "ANGLE"},
        {104, "WRAP"}, {108, "Contents"},
    };
    for (const auto& [token, name] : cases)
        EXPECT_STREQ(tokenToConstChar(token), name) << token;
}

TEST(Scanner, KeywordsIgnoreCaseAndXyangleIsAngle)
{
    using namespace qeltok;
    // Keywords match whatever their case. xyangle scans as the ANGLE keyword, while angle is a
    // plain ID.
    EXPECT_EQ(tokens("If THEN else ElseIf xyangle angle mod AND"),
              (std::vector<int32_t>{IF, THEN, ELSE, ELSEIF, ANGLE, ID, Mod, And}));
}

TEST(Scanner, OperatorsAndLiterals)
{
    using namespace qeltok;
    // The backslash is IntegerDiv, so a\b gives three tokens. Each of <>, <= and >= is one token,
    // not two.
    EXPECT_EQ(tokens("a\\b <> <= >= < > = & ^ ( ) , . : + - / *"),
              (std::vector<int32_t>{ID, IntegerDiv, ID, NE, LE, GE, LT, GT, Equal, Ampersand, Caret, LParen,
                                    RParen, Comma, Dot, Colon, Plus, Minus, Slash, Star}));
    // 12 is DEC. 1.5 and 3. are FLOAT0, .25 with no leading digit is FLOAT1, and both exponent
    // forms are FLOAT2. $ is Badchars.
    EXPECT_EQ(tokens("12 1.5 3. .25 1e3 2.5E-2 $"),
              (std::vector<int32_t>{DEC, FLOAT0, FLOAT0, FLOAT1, FLOAT2, FLOAT2, Badchars}));
}

TEST(Scanner, StringsAreQuoteContentsQuote)
{
    const auto lexemes = scan("s = \"a 'b\" & \"\"\n");
    std::vector<int32_t> got;
    for (const QelLexeme& lexeme : lexemes)
        got.push_back(lexeme.token);
    using namespace qeltok;
    // Each string literal gives Quote, Contents, Quote. The empty literal gives two Quotes and no
    // Contents.
    EXPECT_EQ(got, (std::vector<int32_t>{ID, Equal, Quote, Contents, Quote, Ampersand, Quote, Quote, EOL}));
    // Lexeme 3 is the Contents, which keeps the single quote inside it. The text of the final EOL
    // is the newline itself.
    EXPECT_EQ(lexemes[3].text, "a 'b");
    EXPECT_EQ(lexemes[8].text, "\n");
}

// The scanner passes over exactly the lines that the preprocessor takes as output
// directives; every other line is Qel.
TEST(Scanner, OutputDirectivesAreTheLinesThePreprocessorTakes)
{
    // Leading blanks, a '#', angle brackets and a trailing \r still make a directive. With no
    // slash, a capital O, or as, = or ( after output, the line is Qel.
    const std::pair<const char*, const char*> cases[] = {
        // line, folder ("": a Qel line)
        {"output Vehicles/", "Vehicles/"}, {"  output Vehicles/", "Vehicles/"}, {"\t#output <Include/>", "Include/"},
        {"<output Include/>", "Include/"}, {"output a/", "a/"},                 {"output Vehicles/\r", "Vehicles/"},
        {"output a", ""},                  {"Output Big/", ""},                 {"output as integer", ""},
        {"output = 3 + 4", ""},            {"output (2) as integer", ""},       {"  output(i) = 2", ""},
    };
    for (const auto& [line, folder] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(outputDirectiveFolder(line), folder);
        const std::vector<int32_t> found = tokens(std::string(line) + "\n");
        // A directive line must give no tokens at all, not even an EOL. On a Qel line output must
        // scan as an ID.
        if (*folder != '\0')
            EXPECT_TRUE(found.empty());
        else
            EXPECT_EQ(found.at(0), qeltok::ID);
    }
}

TEST(Scanner, CommentsDirectivesAndLines)
{
    // The lines are an include directive, an output directive, a comment-only line, a statement
    // with a trailing comment, an unterminated string, and a last line with no newline.
    const auto lexemes = scan("#include <Engine.qel>\noutput Vehicles/\n  ' a comment\nx = 1 ' tail\n\"open\ny");
    std::vector<int32_t> got;
    std::vector<uint32_t> lines;
    for (const QelLexeme& lexeme : lexemes) {
        got.push_back(lexeme.token);
        lines.push_back(lexeme.line);
    }
    using namespace qeltok;
    // The last line has no newline: an EOL ends it all the same.
    EXPECT_EQ(got, (std::vector<int32_t>{EOL, EOL, EOL, ID, Equal, DEC, EOL, Quote, Contents, EOL, ID, EOL}));
    EXPECT_EQ(lines, (std::vector<uint32_t>{1, 2, 3, 4, 4, 4, 4, 5, 5, 5, 6, 6}));
}

} // namespace
