/*
 * Runs the engine's single lexer over small files written to the test directory and checks the
 * tokens it yields, the warnings and errors it reports, and its include stack. The fixture's
 * tokens helper pushes one file, pulls tokens until end of file and renders each as a
 * type:text|line row, so each expectation is one string. A raised compile error ends the listing
 * with ERROR and unwinds the include stack to depth zero, so the next call starts clean. Lexer
 * options changed inside a test stay in force for the later calls of that test.
 */
#include "MacroTestSupport.h"

#include "macro/Lexer.h"
#include "macro/Printer.h"

using namespace Zumbrelo;

namespace {

// Maps a token type to the prefix used in the expected rows. The array is indexed by the enum's
// integer value, so its order must follow TokenType's enumerators, and a new enumerator needs a
// name here.
const char* typeName(TokenType t)
{
    static const char* const names[] = {"eof", "line", "frag", "flag", "op", "num", "id", "str", "hex"};
    return names[static_cast<int>(t)];
}

} // namespace

class LexerTest : public MacroTest {
protected:
    // Every token of the file as "type:text" lines; "ERROR" when a compile error stopped it.
    std::string tokens(const std::string& text, int32_t mode)
    {
        // All tests share the engine's one lexer, so state left by a failed call would reach the
        // next one; the catch below unwinds it.
        Lexer& lexer = Engine::instance().lexer();
        const std::string path = write("lex.zmb", text);
        std::string out;
        try {
            // Declared inside the try, so its scope ends and its destructor runs before the catch
            // block unwinds the lexer.
            HandlerScope handler;
            lexer.pushInclude(path, mode);
            // The end-of-file token stops the loop and is not printed; the pointer is taken again
            // from each next() call instead of being kept across calls.
            for (const Token* t = &lexer.next(); t->type != TokenType::EndOfFile; t = &lexer.next()) {
                out += std::string(typeName(t->type)) + ":" + t->text + "|" + std::to_string(t->line) + "\n";
            }
        } catch (const RaisedError&) {
            out += "ERROR\n";
            // Drops every pushed include, returning the shared lexer to depth zero.
            lexer.unwindTo(0);
        }
        return out;
    }
};

TEST_F(LexerTest, MacroFlagMarksStatementLinesInItsColumns)
{
    // '%' in column 10 makes a statement line (flag replaced by blanks); column 11 does not.
    EXPECT_EQ(tokens("         %go;\n          %no\n", MODE_TEMPLATE),
              "id:go|1\nop:;|1\nline:          %no\n|2\n");
    EXPECT_EQ(messages(), "");

    // The search ends at min(length with line feed, end column) - flag length.
    Engine::instance().lexer().options().macroFlag = "##";
    // Here the end is min(5, 3) - 2 = 1 for a##x, so a flag may start at 0-based offset 0 or 1. In
    // a##x it starts at offset 1, so the line becomes statement tokens a and x. In ab##y it starts
    // at offset 2, so the line stays text. The last line, ## alone, yields no token.
    Engine::instance().lexer().options().flagEnd = 3;
    EXPECT_EQ(tokens("a##x\nab##y\n##", MODE_TEMPLATE),
              "id:a|1\nid:x|1\nline:ab##y\n|2\n");
    // With the start column raised to 2, a flag in column 1 no longer counts, so ##z stays a text
    // line.
    Engine::instance().lexer().options().flagStart = 2;
    EXPECT_EQ(tokens("##z\n", MODE_TEMPLATE), "line:##z\n|1\n");
}

TEST_F(LexerTest, StatementTokens)
{
    EXPECT_EQ(tokens("x'1F' X\"ABC\" \"s t\" 'q' 12 foo_1 ** comment\n  _b", MODE_STATEMENT),
              "num:x'1F'|1\nhex:ABC0|1\nstr:s t|1\nstr:q|1\nnum:12|1\nid:foo_1|1\nid:_b|2\n");
    EXPECT_EQ(messages(), "");
}

TEST_F(LexerTest, TwoCharacterOperatorsInTableOrder)
{
    // Pairs in the operator table match first; other pairs split into single characters. So <<=
    // gives << then =, <=> gives <= then >, -> gives - then >, and && and == give two single
    // operators each.
    EXPECT_EQ(tokens(":=+=-=&=*=/=,=!= <<= <=> => <> .. ++ -- >> || -> && == ! :", MODE_STATEMENT),
              "op::=|1\nop:+=|1\nop:-=|1\nop:&=|1\nop:*=|1\nop:/=|1\nop:,=|1\nop:!=|1\n"
              "op:<<|1\nop:=|1\nop:<=|1\nop:>|1\nop:=>|1\nop:<>|1\nop:..|1\nop:++|1\nop:--|1\n"
              "op:>>|1\nop:|||1\nop:-|1\nop:>|1\nop:&|1\nop:&|1\nop:=|1\nop:=|1\nop:!|1\nop::|1\n");
}

TEST_F(LexerTest, UnterminatedConstantsCloseWithWarnings)
{
    // Each constant is closed at its line end with a warning and still yields its token. The hex
    // string is padded to ABC0 as before, and the hex number keeps its text without the closing
    // quote.
    EXPECT_EQ(tokens("\"abc\nx\"ABC\nx'1F\n", MODE_STATEMENT), "str:abc|1\nhex:ABC0|2\nnum:x'1F|3\n");
    const std::string pos = " in file DIR/lex.zmb at line ";
    EXPECT_EQ(messages(),
              "Zumbrelo compile warning" + pos + "1 (around column 6):\n"
              "    string constant not properly terminated, close \" assumed\n"
              "Zumbrelo compile warning" + pos + "2 (around column 6):\n"
              "    hex string constant not properly terminated, close \" assumed\n"
              "Zumbrelo compile warning" + pos + "3 (around column 5):\n"
              "    hex constant not properly terminated, closing ' assumed\n");
}

TEST_F(LexerTest, TokenConstants)
{
    struct Case {
        TokenType type;
        const char* text;
        const char* value;
    };
    // 4294967298 is 2^32 + 2 and converts to 2, and x'FFFFFFFF' converts to -1, so numbers end up
    // as 32-bit signed values. A hex-string token becomes the bytes its digits give. An identifier
    // becomes a string of its own text, and end of file gives nil.
    const Case cases[] = {
        {TokenType::Number, "42", "42"},
        {TokenType::Number, "4294967298", "2"},
        {TokenType::Number, "x'FF'", "255"},
        {TokenType::Number, "x'FFFFFFFF'", "-1"},
        {TokenType::HexString, "41420A", "\"AB\" & x\"0A\""},
        {TokenType::Identifier, "abc", "\"abc\""},
        {TokenType::EndOfFile, "", "nil"},
    };
    for (const Case& c : cases) {
        Token t;
        t.type = c.type;
        t.text = c.text;
        ObjectRef v(tokenToConstant(t));
        EXPECT_EQ(compactText(v.get()), c.value) << c.text;
    }
    // A hex number without its closing quote still converts (1F gives 31) but warns. With no file
    // being read, the warning is placed at end of template file.
    Token bad;
    bad.type = TokenType::Number;
    bad.text = "x'1F";
    ObjectRef v(tokenToConstant(bad));
    EXPECT_EQ(compactText(v.get()), "31");
    EXPECT_EQ(messages(),
              "Zumbrelo compile warning at end of template file:\n"
              "    conversion warning reading hex constant \"x'1F\"\n");
}

TEST_F(LexerTest, OversizedTokensAreCutAt99Characters)
{
    const std::string longName(120, 'n');
    const std::string exact(99, 's');
    // The 120-character name is cut to 99 characters, and the warning is placed around column 121,
    // just past the name's end. The 99-character string is exactly at the limit, so it passes
    // whole.
    EXPECT_EQ(tokens(longName + " \"" + exact + "\" ok\n", MODE_STATEMENT),
              "id:" + std::string(99, 'n') + "|1\nstr:" + exact + "|1\nid:ok|1\n");
    // A token of exactly 99 characters is whole (printed strings use such runs): no warning.
    EXPECT_EQ(messages(),
              "Zumbrelo compile warning in file DIR/lex.zmb at line 1 (around column 121):\n"
              "    oversized token; truncated to \"" + std::string(99, 'n') + "\"\n");
}

TEST_F(LexerTest, LongLinesAreReadWhole)
{
    const std::string pad(400, ' ');
    EXPECT_EQ(tokens(pad + "far;\r\nnext\n", MODE_STATEMENT), "id:far|1\nop:;|1\nid:next|2\n");
}

TEST_F(LexerTest, TextLineSubstitutionStates)
{
    // In a template text line, & starts a substitution. The text before it is a frag, the flag
    // gets its own token, the name follows, and the rest of the line, with its line feed, is
    // another frag.
    EXPECT_EQ(tokens("a&b c\n", MODE_TEMPLATE), "frag:a|1\nflag:&|1\nid:b|1\nfrag: c\n|1\n");
    // A dot and a name right after the flag belong to the substitution.
    EXPECT_EQ(tokens("&.tag rest\n", MODE_TEMPLATE), "flag:&|1\nop:.|1\nid:tag|1\nfrag: rest\n|1\n");
    // A call's parentheses are followed to their matching close, inner pairs included, before text
    // resumes at " y".
    EXPECT_EQ(tokens("x &f(a, (b)) y\n", MODE_TEMPLATE),
              "frag:x |1\nflag:&|1\nid:f|1\nop:(|1\nid:a|1\nop:,|1\nop:(|1\nid:b|1\nop:)|1\nop:)|1\n"
              "frag: y\n|1\n");
    // &( takes a whole expression. Inside it ** is an operator, not a comment. The next line,
    // plain, is an ordinary text line.
    EXPECT_EQ(tokens("&( 1 ** 2 )z\nplain\n", MODE_TEMPLATE),
              "flag:&|1\nop:(|1\nnum:1|1\nop:**|1\nnum:2|1\nop:)|1\nfrag:z\n|1\nline:plain\n|2\n");
    const std::string longText(150, 't');
    // A 150-character run before the flag splits into frags of 99 and 51 without a warning. After
    // &v, the remainder is a frag holding only the line feed.
    EXPECT_EQ(tokens(longText + "&v\n", MODE_TEMPLATE),
              "frag:" + std::string(99, 't') + "|1\nfrag:" + std::string(51, 't') + "|1\nflag:&|1\nid:v|1\nfrag:\n|1\n");
    EXPECT_EQ(messages(), "");
}

TEST_F(LexerTest, SubstitutionNeedsAName)
{
    // & followed by a blank has no name. The flag token is still delivered, and then a compile
    // error is raised.
    EXPECT_EQ(tokens("Tom & Jerry\n", MODE_TEMPLATE), "frag:Tom |1\nflag:&|1\nERROR\n");
    EXPECT_EQ(messages(),
              "Zumbrelo compile error in file DIR/lex.zmb at line 1 (around column 7):\n"
              "    invalid substitution syntax\n");
}

TEST_F(LexerTest, MatchExpectAndCheckMessages)
{
    Lexer& lexer = Engine::instance().lexer();
    const std::string path = write("m.zmb", "then foo ; end loop x\n");
    HandlerScope handler;
    lexer.pushInclude(path, MODE_STATEMENT);
    lexer.next();
    // match ignores case and consumes the token when it matches: afterwards the current token is
    // foo. A failed match leaves foo in place.
    EXPECT_TRUE(lexer.match("THEN"));
    EXPECT_FALSE(lexer.match("bar"));
    // check only warns on a mismatch and does not consume, so foo is still current for expect,
    // which raises an error.
    lexer.check(";");
    EXPECT_THROW(lexer.expect("IS"), RaisedError);
    lexer.next();
    lexer.next();
    // From end, expectEnd gets past end and loop and then requires ;, so the trailing x raises the
    // error.
    EXPECT_THROW(lexer.expectEnd("LOOP"), RaisedError);
    // Both raised errors left the include pushed, so it is unwound here by hand.
    lexer.unwindTo(0);
    // Columns point just past the offending token: foo ends at column 8 and is reported at 9, x
    // ends at 21 and is reported at 22.
    EXPECT_EQ(messages(),
              "Zumbrelo compile warning in file DIR/m.zmb at line 1 (around column 9):\n"
              "    expecting \";\"; found \"foo\" instead\n"
              "Zumbrelo compile error in file DIR/m.zmb at line 1 (around column 9):\n"
              "    found \"foo\" instead of required \"IS\"\n"
              "Zumbrelo compile error in file DIR/m.zmb at line 1 (around column 22):\n"
              "    found \"x\" instead of required \";\" after \"end LOOP\"\n");
}

TEST_F(LexerTest, IncludesNestAndRefuseRecursion)
{
    Lexer& lexer = Engine::instance().lexer();
    const std::string inner = write("inner.zmb", "b\n");
    const std::string outer = write("outer.zmb", "a\n");
    HandlerScope handler;
    // Trace letter c produces the Compile and Finish lines matched at the end.
    Engine::instance().setTraceLetters("c");
    lexer.pushInclude(outer, MODE_STATEMENT);
    // A file already on the include stack is refused with a warning, and the push returns false.
    EXPECT_FALSE(lexer.pushInclude(outer, MODE_STATEMENT));
    // A push reads no token; the current token stays end of file until next().
    EXPECT_EQ(lexer.current().type, TokenType::EndOfFile);
    lexer.next();
    EXPECT_EQ(lexer.current().text, "a");
    lexer.pushInclude(inner, MODE_TEMPLATE);
    // Each include carries its own mode.
    EXPECT_EQ(lexer.macroMode(), MODE_TEMPLATE);
    lexer.next();
    EXPECT_EQ(lexer.current().type, TokenType::TextLine);
    // inner ends and is popped, and outer, already fully read, is popped in the same next() call.
    lexer.next();
    EXPECT_EQ(lexer.macroMode(), MODE_NONE); // both ended: the mode before the first push
    EXPECT_EQ(lexer.current().type, TokenType::EndOfFile);
    EXPECT_EQ(lexer.includeDepth(), 0u);
    EXPECT_EQ(messages(),
              "Zumbrelo compile warning in file DIR/outer.zmb at line 1 (around column 1):\n"
              "    include file DIR/outer.zmb already in use, recursion not allowed.\n");
    // Each time field is two digits, with a blank allowed in the first place. The Finish lines
    // come in reverse order of the Compile lines.
    const std::regex traced("^[ 0-9]{2}:[0-9]{2}:[0-9]{2} Compile template DIR/outer.zmb\n"
                            "[ 0-9]{2}:[0-9]{2}:[0-9]{2} Compile template DIR/inner.zmb\n"
                            "[ 0-9]{2}:[0-9]{2}:[0-9]{2} Finish  template DIR/inner.zmb\n"
                            "[ 0-9]{2}:[0-9]{2}:[0-9]{2} Finish  template DIR/outer.zmb\n$");
    EXPECT_TRUE(std::regex_match(replaceDir(mTrace.str()), traced)) << mTrace.str();
}

TEST_F(LexerTest, TemplatePathsWithoutDirectoryOpenNothing)
{
    Lexer& lexer = Engine::instance().lexer();
    HandlerScope handler;
    // A bare name and a missing full path fail the same way: an open warning, then a compile error
    // that throws.
    EXPECT_THROW(lexer.pushInclude("bare.zmb", MODE_TEMPLATE), RaisedError);
    EXPECT_THROW(lexer.pushInclude(mDir + "/missing.zmb", MODE_TEMPLATE), RaisedError);
    EXPECT_EQ(messages(),
              "Zumbrelo warning:  unable to open file \"bare.zmb\".\n"
              "Zumbrelo compile error at end of template file:\n    Can't open file \"bare.zmb\".\n"
              "Zumbrelo warning:  unable to open file \"DIR/missing.zmb\".\n"
              "Zumbrelo compile error at end of template file:\n    Can't open file \"DIR/missing.zmb\".\n");
}

TEST_F(LexerTest, CommentsBelongToStatementLinesOnly)
{
    // A ** comment is dropped from a statement line but kept verbatim inside a text line.
    EXPECT_EQ(tokens("%a ** gone\nb ** kept\n", MODE_TEMPLATE), "id:a|1\nline:b ** kept\n|2\n");
}
