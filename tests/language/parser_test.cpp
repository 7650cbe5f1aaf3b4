#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "LogCapture.h"
#include "language/CompilerError.h"
#include "language/QelParser.h"
#include "language/ProcNodes.h"
#include "language/StmtNodes.h"
#include "language/parser/QelYaccClass.h"
#include "util/StringUtil.h"
#include "language/Symbol.h"
#include "language/SymbolTable.h"
#include "language/Types.h"
#include "language/parser/GrammarState.h"
#include "util/assets/asset_test_support.h"

namespace {

class ParserTest : public ::testing::Test {
protected:
    void SetUp() override { QelParser::reset(); }
    void TearDown() override { QelParser::reset(); }

    // Parses the source from a file named after the test; answers the error text.
    std::string parse(const std::string& source, const std::string& name = "Probe.qel")
    {
        const std::string path = mDir / name;
        std::ofstream(path, std::ios::binary) << source;
        EXPECT_EQ(QelParser::getInstance().parseFile(path.c_str()), 0);
        return QelParser::getInstance().getErrorStream().str();
    }
    ClassSymbol* findClass(const std::string& name)
    {
        return QelParser::getInstance().getClassTable().findClass(name);
    }
    int32_t errors() { return QelParser::getInstance().getErrorCount(); }

    assettest::TempDir mDir;
};

TEST_F(ParserTest, ClassesMembersAndConstants)
{
    const std::string errorText = parse("' a probe\n"
                                        "const LIMIT = -5\n"
                                        "const NAME = \"x\"\n"
                                        "class Probe\n"
                                        "  private hits as integer\n"
                                        "  speed as float\n"
                                        "\n"
                                        "  public owner as Probe\n"
                                        "end class\n"
                                        "class FastProbe extends probe\n"
                                        "  boost as Handler\n"
                                        "end class\n"
                                        "class Empty\n"
                                        "end class\n"
                                        "declare Later\n");
    EXPECT_EQ(errorText, "");
    EXPECT_EQ(errors(), 0);
    ClassSymbol* probe = findClass("Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->isUsedAsBase());
    EXPECT_TRUE(probe->getMembers()->isClosed());
    Symbol* hits = probe->getMembers()->lookup("HITS", false);
    Symbol* speed = probe->getMembers()->lookup("speed", false);
    Symbol* owner = probe->getMembers()->lookup("owner", false);
    ASSERT_TRUE(hits && speed && owner);
    EXPECT_FALSE(hits->isPublic());
    EXPECT_EQ(speed->getType(), TypeList::floatType());
    EXPECT_EQ(owner->getType(), probe->getType());
    EXPECT_EQ(speed->getToken(), 8);
    EXPECT_EQ(speed->getOwner(), probe);
    // Public members first, then the private ones.
    EXPECT_EQ(speed->getMemberID(), 0);
    EXPECT_EQ(owner->getMemberID(), 1);
    EXPECT_EQ(hits->getMemberID(), 2);

    ClassSymbol* fast = findClass("FastProbe");
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->getOwner(), probe);
    EXPECT_EQ(fast->getMembers()->lookup("boost", false)->getMemberID(), 3) << "after the base class's fields";
    EXPECT_NE(findClass("Empty"), nullptr);
    EXPECT_NE(findClass("Later"), nullptr);
    Symbol* limit = constantTable().lookup("limit", false);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->getToken(), 9);
    EXPECT_EQ(limit->getType(), TypeList::integerType());
}

TEST_F(ParserTest, FatalDeclarationErrors)
{
    struct Case {
        const char* source;
        const char* key;
    };
    const Case cases[] = {
        {"class A\nend class\nclass A\nend class\n", "[CANNOT_REOPEN_CLASS]"},
        {"declare A\nclass a extends A\nend class\n", "[CANNOT_REOPEN_CLASS]"},
        {"class B\nend class\nclass A extends Nowhere\nend class\n", "[UNDEFINED_CLASS]"},
        {"class A\n x as Nowhere\nend class\n", "[UNDEFINED_CLASS]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        QelParser::reset();
        const std::string errorText = parse(c.source);
        EXPECT_NE(errorText.find("[SYNTAX_ERROR]"), std::string::npos) << errorText;
        EXPECT_NE(errorText.find(c.key), std::string::npos) << errorText;
        EXPECT_NE(errorText.find("Probe.qel"), std::string::npos);
        EXPECT_EQ(errors(), 1) << "a fatal error ends the parse";
    }
}

TEST_F(ParserTest, SyntaxErrorsAreDiagnosedAndTheParseGoesOn)
{
    const std::string errorText = parse("class A\n"
                                        "  x as integer\n"
                                        "  x as float\n" // x is lexed as VarID now
                                        "  y as\n"
                                        "end class\n",
                                        "A.txt");
    EXPECT_EQ(errors(), 2);
    EXPECT_NE(errorText.find("[PARSER_ERROR]"), std::string::npos) << errorText;
    EXPECT_NE(errorText.find("'found'=x"), std::string::npos) << errorText;
    EXPECT_NE(errorText.find("'line'=3"), std::string::npos) << errorText;
    EXPECT_NE(errorText.find("'found'=EOL"), std::string::npos) << errorText;
    EXPECT_NE(errorText.find("A.qel"), std::string::npos) << "the file named with the extension .qel";
    EXPECT_NE(findClass("A"), nullptr);
}

TEST_F(ParserTest, OneValidTokenGivesParserErrorOne)
{
    const std::string errorText = parse("declare 5\n");
    EXPECT_NE(errorText.find("[PARSER_ERRORONE]"), std::string::npos) << errorText;
    EXPECT_NE(errorText.find("'expected'=ID"), std::string::npos) << errorText;
}

TEST_F(ParserTest, AnUnreadableSourceIsAParserError)
{
    LogCapture log;
    EXPECT_EQ(QelParser::getInstance().parseFile((mDir / "missing.qel").c_str()), -2);
    EXPECT_EQ(errors(), 0);
    EXPECT_TRUE(log.contains("parser error '"));
}

TEST_F(ParserTest, TheCurrentClassOutsideADeclarationIsReported)
{
    EXPECT_EQ(QelParser::getInstance().getCurrentClass(), nullptr);
}

TEST_F(ParserTest, ProceduresParametersPrologueAndFrameClasses)
{
    const std::string errorText = parse("class Base\n"
                                        "  public sub init(a as integer, b as integer)\n"
                                        "  end sub\n"
                                        "  function f(a as integer, b as float) as integer\n"
                                        "    ' only a comment\n"
                                        "  end function\n"
                                        "  sub go()\n"
                                        "  end sub\n"
                                        "end class\n"
                                        "class Derived extends Base\n"
                                        "  sub Init(x as string, y as Base)\n"
                                        "  end sub\n"
                                        "  function F(p as integer, q as integer) as integer\n"
                                        "  end function\n"
                                        "end class\n");
    EXPECT_EQ(errorText, "");
    ClassSymbol* base = findClass("Base");
    ASSERT_NE(base, nullptr);
    auto* f = dynamic_cast<UserProcSymbol*>(base->getMembers()->lookup("f", false));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getToken(), 5);
    EXPECT_EQ(f->getType(), TypeList::integerType());
    ASSERT_EQ(f->getParameters().size(), 2u);
    EXPECT_EQ(f->getParameters()[1]->getType(), TypeList::floatType());
    EXPECT_EQ(f->getParameters()[1]->getToken(), 6);
    // The local scope: THIS, a, b, then the result variable named like the function.
    const auto& locals = f->getLocalScope()->symbols();
    ASSERT_EQ(locals.size(), 4u);
    EXPECT_EQ(locals[0]->getName(), "THIS");
    EXPECT_EQ(locals[0]->getType(), base->getType());
    EXPECT_EQ(locals[3]->getToken(), 7);
    // The prologue: THIS, a and b from the call, then the end marker.
    EXPECT_EQ(f->getNode()->getBody()->statements().size(), 4u);
    EXPECT_EQ(f->getNode()->label, "function");
    ASSERT_NE(findClass("Base.f"), nullptr);
    EXPECT_EQ(f->getNode()->getFrameSymbol(), findClass("Base.f"));
    EXPECT_NE(findClass("Base.go"), nullptr);
    EXPECT_EQ(base->getMembers()->lookup("INIT", false), base->getInitProc()) << "init is the initialiser";

    ClassSymbol* derived = findClass("Derived");
    ASSERT_NE(derived, nullptr);
    Symbol* override = derived->getMembers()->lookup("f", false);
    ASSERT_NE(override, nullptr);
    EXPECT_NE(override, f);
    EXPECT_EQ(override->getMemberID(), f->getMemberID()) << "an override keeps the inherited ID";
    // Derived's init does not call super.init itself: the base initialiser's call comes
    // first, ahead of the prologue.
    const auto& initBody = derived->getInitProc()->getNode()->getBody()->statements();
    ASSERT_FALSE(initBody.empty());
    EXPECT_NE(dynamic_cast<CallNode*>(initBody.front()), nullptr);
    EXPECT_TRUE(base->getInitProc()->isReferenced());
    EXPECT_EQ(scopeStack().size(), 0u);
    EXPECT_EQ(controlStack().size(), 0u);
}

TEST_F(ParserTest, ProceduresThatAreNoOverrides)
{
    const char* const sources[] = {
        // A different parameter count.
        "class B\n function f(a as integer) as integer\n end function\nend class\n"
        "class D extends B\n function f() as integer\n end function\nend class\n",
        // A different result type.
        "class B\n function f() as integer\n end function\nend class\n"
        "class D extends B\n function f() as float\n end function\nend class\n",
        // The same name twice in one class.
        "class B\n sub g()\n end sub\n sub g()\n end sub\nend class\n",
        // An init whose base has one of another parameter count.
        "class B\n sub init(a as integer, b as integer)\n end sub\nend class\n"
        "class D extends B\n sub init(a as integer)\n end sub\nend class\n",
    };
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        QelParser::reset();
        const std::string errorText = parse(source);
        EXPECT_NE(errorText.find("[DUPLICATE_NAME]"), std::string::npos) << errorText;
        EXPECT_EQ(errors(), 1);
    }
    // A function named like an inherited sub is a syntax error at the name.
    QelParser::reset();
    const std::string errorText = parse("class B\n sub g()\n end sub\nend class\n"
                                        "class D extends B\n function g() as integer\n end function\nend class\n");
    EXPECT_NE(errorText.find("[PARSER_ERROR"), std::string::npos) << errorText;
    EXPECT_NE(errorText.find("'found'=g"), std::string::npos) << errorText;
}

TEST_F(ParserTest, TheEleventhCountedErrorEndsTheParse)
{
    parse("class A\n  y as\nend class\n"); // one syntax error counted
    QelYaccClass parser("");
    int written = 0;
    try {
        for (; written < 15; ++written)
            parser.reportError("inner text");
    } catch (const CompilerError& error) {
        EXPECT_NE(error.getText().find("inner text"), std::string::npos);
    }
    EXPECT_EQ(written, 9) << "the tenth report finds ten errors counted";
    EXPECT_EQ(errors(), 11);
    std::vector<std::string> lines;
    splitLines(QelParser::getInstance().getErrorStream().str(), lines, false);
    EXPECT_EQ(lines.size(), 11u);

    QelParser::reset();
    QelYaccClass fatal("");
    EXPECT_THROW(fatal.reportFatal("first"), CompilerError);
    EXPECT_EQ(errors(), 1);
}

TEST(ProductionNames, WithoutTheNamesFile)
{
    EXPECT_EQ(productionName(0), "?");
    EXPECT_EQ(productionName(5), "<<Unknown production>>");
}

} // namespace
