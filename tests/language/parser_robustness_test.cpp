// Damaged sources: every edit of a working source must end in compile errors or a class,
// never in a crash, a hang or a class file written after an error.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "language/CodeStream.h"
#include "language/CompilerError.h"
#include "language/QelParser.h"
#include "language/parser/QelYaccClass.h"
#include "language/InternalError.h"
#include "util/ErrorLog.h"

namespace {

// A working source that touches constants, inheritance with a base initialiser, a member array, a
// private handler, FOR with EXIT FOR, SELECT, a SUPER call and DO UNTIL, so random edits land in
// many grammar rules; TheSampleCompiles checks that it parses cleanly when unedited.
const char* const kSource = "const LIMIT = 3\n"
                            "class Base\n"
                            "  public n as integer\n"
                            "  sub init(a as integer)\n"
                            "    n = a\n"
                            "  end sub\n"
                            "  function twice(x as integer) as integer\n"
                            "    twice = x * 2\n"
                            "  end function\n"
                            "end class\n"
                            "class Run extends Base\n"
                            "  list(4) as float\n"
                            "  private h as handler\n"
                            "  sub go(k as integer)\n"
                            "    i as integer\n"
                            "    b as Base\n"
                            "    b = new Base(k)\n"
                            "    for i = 0 to LIMIT\n"
                            "      list(i) = b.twice(i) / 2.5\n"
                            "      if i > 1 and not (k = 2) then\n"
                            "        exit for\n"
                            "      end if\n"
                            "    next\n"
                            "    h = go\n"
                            "    select case k\n"
                            "      case 1, 2\n"
                            "        call super.twice(k)\n"
                            "      case else\n"
                            "        n = len(\"ab\" & str(1.5))\n"
                            "    end select\n"
                            "    do until k <= 0\n"
                            "      k = k - 1\n"
                            "    loop\n"
                            "  end sub\n"
                            "end class\n";

// Parses the text; when it has no error, generates and writes it to memory.
void compile(const std::string& text)
{
    // The reset clears the classes, constants and error count of the previous round, so each
    // damaged source is judged on its own.
    QelParser::reset();
    QelParser& compilation = QelParser::getInstance();
    {
        // The text is parsed directly, without a file. The parser lives in its own block, so it is
        // destroyed before the class table is read. A CompilerError, which the parser throws for a
        // fatal report or once too many errors are counted, is caught and treated as an ended
        // parse.
        QelYaccClass parser(text);
        try {
            parser.parse();
        } catch (const CompilerError&) {
        }
    }
    // Generation runs only when no error was counted and Run exists; a failed generate also stops
    // before anything is written.
    ClassSymbol* run = compilation.getClassTable().findClass("Run");
    if (compilation.getErrorCount() != 0 || run == nullptr)
        return;
    CodeStream code;
    if (!compilation.generate(code))
        return;
    // The class file goes to a string stream, so nothing touches the disk. Its contents are not
    // checked, only that writing completes.
    std::ostringstream out;
    code.writeVMF(out, *run, compilation.getClassTable(), compilation.getSearchPath());
}

// Compiles a damaged source: internal checks may fire only after a compile error left a
// construct incomplete.
void compileDamaged(const std::string& text)
{
    // The damaged source is attached to any failure so that it can be reproduced.
    SCOPED_TRACE(text);
    const uint32_t before = internalErrorCount();
    compile(text);
    // Internal errors are tolerated when a compile error was counted, since a broken construct may
    // leave nodes incomplete; a source that compiled with no error must raise none.
    if (QelParser::getInstance().getErrorCount() == 0) {
        EXPECT_EQ(internalErrorCount(), before);
    }
}

TEST(ParserRobustness, TheSampleCompiles)
{
    QelParser::reset();
    {
        QelYaccClass parser(kSource);
        // parse answers true and the error stream stays empty, so the sample is valid before any
        // edit.
        EXPECT_TRUE(parser.parse());
    }
    EXPECT_EQ(QelParser::getInstance().getErrorStream().str(), "");
    QelParser::reset();
}

TEST(ParserRobustness, RandomEditsEndInErrorsOrAClass)
{
    // The log filter is set to the empty string for the rounds and set back to "e" at the end,
    // along with a parser reset, for the tests that follow.
    ErrorLog::setFilter("");
    // The fixed seed makes the 400 damaged sources the same on every run.
    std::mt19937 random(1234);
    const std::string source = kSource;
    const std::string pieces[] = {"(", ")", ".", "\n", "end", "if", "next", "loop", "=", ",", "\"", "super",
                                  "this", "new", "case", "as", "-", "not", "x", "k", "init", "destroy", "0",
                                  "&", "hbound(", "step", "exec h", "str(", "\"a\"", "for", "select", "1.5"};
    for (int round = 0; round < 400; ++round) {
        std::string text = source;
        // Each round makes one to three edits, each at a position inside the current text. The
        // text is far too long for erasures of at most 6 characters to empty it.
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
            // Erase stops at the end of the string, so an erasure near the end removes fewer
            // characters. A replacement byte ranges from 0 to 127, control characters and NUL
            // included.
            case 0: text.erase(at, 1 + random() % 6); break;
            case 1: text.insert(at, pieces[random() % (sizeof pieces / sizeof pieces[0])]); break;
            default: text[at] = static_cast<char>(random() % 128); break;
            }
        }
        compileDamaged(text);
    }
    ErrorLog::setFilter("e");
    QelParser::reset();
}

// Sources made of random tokens of the language, mostly plausible at the start of a line,
// and random bytes: each ends in errors or a class, never in a crash or an internal error
// without a compile error.
TEST(ParserRobustness, RandomSourcesEndInErrorsOrAClass)
{
    ErrorLog::setFilter("");
    // Seed 99 fixes the 300 sources.
    std::mt19937 random(99);
    const std::string words[] = {
        "class Run", "class Base", "extends Base", "end class", "sub go(", "function f(", "end sub", "end function",
        "k as integer", "s as string", "x as float", "list(3) as integer", "b as Base", "h as handler", "k",
        "s", "x", "list(1)", "b", "h", "=", "+", "-", "*", "/", "\\", "^", "mod", "&", "and", "or", "xor", "not",
        "<", ">", "<=", ">=", "<>", "(", ")", ",", ".", "1", "0", "2.5", "\"t\"", "true", "false", "null", "if",
        "then", "elseif", "else", "end if", "for", "to", "step", "next", "do", "while", "until", "loop", "exit for",
        "exit do", "exit sub", "select case", "case", "case else", "end select", "call", "exec", "new Base", "this",
        "super", "init", "destroy", "hbound(list)", "len(s)", "str(k)", "left(s, 1)", "sqrt(x)", "const C = 4",
        "public", "private", "declare", "'", "\n", "\n", "\n", "\n"};
    // The count is taken from the array, so words can be added without updating a length. "\n"
    // appears four times so that line breaks are drawn more often than other words.
    const size_t wordCount = sizeof words / sizeof words[0];
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // Every fifth round (round 4, 9, ...) is 0 to 199 bytes of any value. The other rounds
        // open class Run and sub go, add up to 59 random words separated by spaces, and close the
        // sub and the class in only half the rounds, leaving the rest unterminated.
        if (round % 5 == 4) {
            const size_t length = random() % 200;
            for (size_t i = 0; i < length; ++i)
                text.push_back(static_cast<char>(random() % 256));
        } else {
            text = "class Run\n  sub go(k as integer)\n";
            const int count = static_cast<int>(random() % 60);
            for (int i = 0; i < count; ++i)
                text += std::string(words[random() % wordCount]) + " ";
            if (random() % 2 == 0)
                text += "\n  end sub\nend class\n";
        }
        compileDamaged(text);
    }
    ErrorLog::setFilter("e");
    QelParser::reset();
}

} // namespace
