/*
 * Tests the Qel parser: sources are written to a temporary directory and parsed through the
 * QelParser singleton, or handed to QelYaccClass as text, and the tests then inspect the class
 * table, the constant table, procedure nodes and the error stream. The singleton keeps its
 * classes, constants, error count and error text until reset, so the fixture resets it before and
 * after each test, and loops over cases reset it again for each case. Errors are matched by their
 * bracketed key and their 'name'=value fields. A fatal error, or the eleventh counted error, ends
 * the parse.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "LogCapture.h"
#include "ProbeSource.h"
#include "SuspendRecorder.h"
#include "language/CompilerError.h"
#include "language/ExprConst.h"
#include "language/ExprObject.h"
#include "language/ProcNodes.h"
#include "language/QelParser.h"
#include "language/StmtNodes.h"
#include "language/Symbol.h"
#include "language/SymbolTable.h"
#include "language/Types.h"
#include "language/parser/GrammarState.h"
#include "language/parser/QelYaccClass.h"
#include "util/StringUtil.h"
#include "util/assets/asset_test_support.h"

namespace {

class ParserTest : public ::testing::Test {
protected:
    void SetUp() override { QelParser::reset(); }
    void TearDown() override { QelParser::reset(); }

    // Parses the source from a file named after the test; answers the error text.
    std::string parse(const std::string& source, const std::string& name = "Probe.qel")
    {
        // The source is written to the fixture's temporary directory under the given name. Errors
        // carry that file's name with the extension .qel, as the test with A.txt checks.
        const std::string path = mDir / name;
        std::ofstream(path, std::ios::binary) << source;
        // parseFile answers 0 even when the source has compile errors. Those appear only in the
        // error stream and the count, which both accumulate until the next reset.
        EXPECT_EQ(QelParser::getInstance().parseFile(path.c_str()), 0);
        return QelParser::getInstance().getErrorStream().str();
    }
    // Procedure frame classes are found here too, under names such as "Base.f".
    ClassSymbol* findClass(const std::string& name)
    {
        return QelParser::getInstance().getClassTable().findClass(name);
    }
    int32_t errors() { return QelParser::getInstance().getErrorCount(); }
    // The Integer constant that the last statement of C.f assigns, or null.
    IntConst* lastConstantOfF()
    {
        // Each step casts and yields null when the shape differs: no class C, an f that is not a
        // user procedure, a last statement that is not an assignment, or a value that is not an
        // Integer constant.
        ClassSymbol* c = findClass("C");
        auto* f = c != nullptr ? dynamic_cast<UserProcSymbol*>(c->getMembers()->lookup("f", false)) : nullptr;
        auto* set = f != nullptr ? dynamic_cast<SetNode*>(f->getNode()->getBody()->statements().back()) : nullptr;
        return set != nullptr ? dynamic_cast<IntConst*>(set->getValue()) : nullptr;
    }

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
    // Probe counts as a base because FastProbe extends it, and its member scope is closed after
    // the parse.
    EXPECT_TRUE(probe->isUsedAsBase());
    EXPECT_TRUE(probe->getMembers()->isClosed());
    // Member lookups ignore letter case, so "HITS" finds hits, just as "extends probe" above
    // resolves to Probe and "limit" below finds LIMIT.
    Symbol* hits = probe->getMembers()->lookup("HITS", false);
    Symbol* speed = probe->getMembers()->lookup("speed", false);
    Symbol* owner = probe->getMembers()->lookup("owner", false);
    ASSERT_TRUE(hits && speed && owner);
    EXPECT_FALSE(hits->isPublic());
    EXPECT_EQ(speed->getType(), TypeList::floatType());
    // A member may have the type of its own class.
    EXPECT_EQ(owner->getType(), probe->getType());
    EXPECT_EQ(speed->getToken(), 8);
    EXPECT_EQ(speed->getOwner(), probe);
    // Public members first, then the private ones.
    EXPECT_EQ(speed->getMemberID(), 0);
    EXPECT_EQ(owner->getMemberID(), 1);
    EXPECT_EQ(hits->getMemberID(), 2);

    ClassSymbol* fast = findClass("FastProbe");
    ASSERT_NE(fast, nullptr);
    // For a derived class, getOwner answers the base class.
    EXPECT_EQ(fast->getOwner(), probe);
    EXPECT_EQ(fast->getMembers()->lookup("boost", false)->getMemberID(), 3) << "after the base class's fields";
    EXPECT_NE(findClass("Empty"), nullptr);
    // A class named only by declare still gets an entry in the class table.
    EXPECT_NE(findClass("Later"), nullptr);
    Symbol* limit = constantTable().lookup("limit", false);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->getToken(), 9);
    EXPECT_EQ(limit->getType(), TypeList::integerType());
}

// Each of these declaration errors ends the parse at once. Exactly one error is counted, written
// as a SYNTAX_ERROR with its own key and the file name.
TEST_F(ParserTest, FatalDeclarationErrors)
{
    struct Case {
        const char* source;
        const char* key;
    };
    // In the second case, class names ignore case, so "class a" names the class A that was already
    // declared.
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

TEST_F(ParserTest, TheSyntaxErrorMessageChoice)
{
    struct Case {
        const char* statement;
        const char* expected;
    };
    const Case cases[] = {
        // ")" is valid and "=" was found.
        {"n = f(= 1)", "[UNDECLARED_VARIABLE] 'filename'="},
        // ")" is valid, something else was found.
        {"n = f(1 2)", "[MISSING_expectRParen] 'filename'="},
        // A line that ends after a variable or a procedure's call written without CALL.
        {"n", "[MISSING_CALL] 'filename'="},
        {"run(1)", "[MISSING_CALL] 'filename'="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        QelParser::reset();
        const std::string errorText = parse(std::string("class C\n"
                                                        "  function f(a as integer) as integer\n"
                                                        "  end function\n"
                                                        "  sub run(n as integer)\n"
                                                        "    ") +
                                            c.statement + "\n  end sub\nend class\n");
        EXPECT_EQ(errorText.find(c.expected), 0u) << errorText;
        EXPECT_NE(errorText.find("'line'=5"), std::string::npos) << errorText;
    }
}

TEST_F(ParserTest, OneValidTokenGivesParserErrorOne)
{
    // Only an identifier may follow declare, so the message for a single valid token is chosen,
    // and it names that token.
    const std::string errorText = parse("declare 5\n");
    EXPECT_NE(errorText.find("[PARSER_ERRORONE]"), std::string::npos) << errorText;
    EXPECT_NE(errorText.find("'expected'=ID"), std::string::npos) << errorText;
}

TEST_F(ParserTest, AnUnreadableSourceIsAParserError)
{
    LogCapture log;
    SuspendRecorder reports; // logged only: the game compiles vehicles and goes on
    // A missing file is not a compile error: parseFile answers -2, the count stays 0, and the
    // failure goes only to the log, with no assertion and no suspend report.
    EXPECT_EQ(QelParser::getInstance().parseFile((mDir / "missing.qel").c_str()), -2);
    EXPECT_EQ(errors(), 0);
    EXPECT_TRUE(log.contains("parser error '"));
    EXPECT_FALSE(log.contains("Assert failed")) << "a source never ends the program";
    EXPECT_TRUE(SuspendRecorder::reports().empty());
}

// A syntax error the recovery cannot get past (the source ends inside a class) ends the
// parse early: the parse says it failed, and the log says why, without an assertion.
TEST_F(ParserTest, AParseThatGivesUpAfterASyntaxErrorSaysSo)
{
    // Both sources end inside a class. Through QelYaccClass, parse answers false and failure()
    // names the reason; through parseFile, the answer is -2 and the reason reaches the log. Unlike
    // a missing file, the syntax error is counted.
    for (const char* source : {"class Probe\n", "class Probe\n  sub go()\n    if 1 then\n"}) {
        SCOPED_TRACE(source);
        QelParser::reset();
        {
            QelYaccClass parser(source);
            EXPECT_FALSE(parser.parse());
            EXPECT_EQ(parser.failure(), "the parse gave up after a syntax error");
        }
        EXPECT_GE(errors(), 1);

        QelParser::reset();
        const std::string path = mDir / "Probe.qel";
        std::ofstream(path, std::ios::binary) << source;
        LogCapture log;
        EXPECT_EQ(QelParser::getInstance().parseFile(path.c_str()), -2);
        EXPECT_GE(errors(), 1);
        EXPECT_TRUE(log.contains("parser error 'the parse gave up after a syntax error'")) << log.text();
        EXPECT_FALSE(log.contains("Assert failed")) << log.text();
    }
}

TEST_F(ParserTest, NestingBeyondTheParsersStackFailsTheParse)
{
    LogCapture log;
    SuspendRecorder reports;
    // 20000 nested parentheses in a member array's size go beyond the parser's stack. The parse
    // fails with -2, at least one counted error and a log line, but with no assertion and no
    // report.
    const std::string source = "class C\n  a(" + std::string(20000, '(') + "1" + std::string(20000, ')') +
                               ") as integer\nend class\n";
    const std::string path = mDir / "Deep.qel";
    std::ofstream(path, std::ios::binary) << source;
    EXPECT_EQ(QelParser::getInstance().parseFile(path.c_str()), -2);
    EXPECT_GE(errors(), 1) << "a failed parse never passes for a clean one";
    EXPECT_TRUE(log.contains("parser error '"));
    EXPECT_FALSE(log.contains("Assert failed")) << "a source never ends the program";
    EXPECT_TRUE(SuspendRecorder::reports().empty());
}

TEST_F(ParserTest, TheCurrentClassOutsideADeclarationIsReported)
{
    // After a reset no class declaration is open, so there is no current class.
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
    // Base.f's body holds only a comment, yet the checks below find four statements in it, all of
    // them prologue.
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
    // Every procedure gets a frame class named class.procedure, subs such as go included, and the
    // procedure's node points to that class.
    ASSERT_NE(findClass("Base.f"), nullptr);
    EXPECT_EQ(f->getNode()->getFrameSymbol(), findClass("Base.f"));
    EXPECT_NE(findClass("Base.go"), nullptr);
    EXPECT_EQ(base->getMembers()->lookup("INIT", false), base->getInitProc()) << "init is the initialiser";

    ClassSymbol* derived = findClass("Derived");
    ASSERT_NE(derived, nullptr);
    // Derived's F takes two integers where Base.f takes an integer and a float, yet it still
    // overrides f. The next test refuses a different parameter count or result type, but not
    // different parameter types; Init likewise differs only in its parameter types.
    Symbol* override = derived->getMembers()->lookup("f", false);
    ASSERT_NE(override, nullptr);
    EXPECT_NE(override, f);
    EXPECT_EQ(override->getMemberID(), f->getMemberID()) << "an override keeps the inherited ID";
    // Derived's init does not call super.init itself: the base initialiser's call comes
    // first, ahead of the prologue.
    const auto& initBody = derived->getInitProc()->getNode()->getBody()->statements();
    ASSERT_FALSE(initBody.empty());
    EXPECT_NE(dynamic_cast<CallNode*>(initBody.front()), nullptr);
    // The implicit call marks Base's initialiser as referenced, and once the parse is done the
    // scope and control stacks are both empty.
    EXPECT_TRUE(base->getInitProc()->isReferenced());
    EXPECT_EQ(scopeStack().size(), 0u);
    EXPECT_EQ(controlStack().size(), 0u);
}

TEST_F(ParserTest, ProceduresThatAreNoOverrides)
{
    // Each source is refused with DUPLICATE_NAME as its one counted error: the second procedure is
    // not an override, and its name is already taken.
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
    // A function named g after the inherited sub g gives the generic parser error, reporting g as
    // the token found.
    const std::string errorText = parse("class B\n sub g()\n end sub\nend class\n"
                                        "class D extends B\n function g() as integer\n end function\nend class\n");
    EXPECT_NE(errorText.find("[PARSER_ERROR"), std::string::npos) << errorText;
    EXPECT_NE(errorText.find("'found'=g"), std::string::npos) << errorText;
}

// The size expression of the member array "a" of class C.
ExprNode* arraySize(ClassSymbol* cls)
{
    // Member arrays are allocated in the private part of the class initialiser, and the last
    // assignment there whose value is a NewArrayExpr holds the size of a. The result is null when
    // there are no such statements or the last one has another shape.
    InitProcNode* init = cls->getInitProc()->getInitNode();
    const auto& statements = init->getPrivateInit()->statements();
    if (statements.empty())
        return nullptr;
    auto* set = dynamic_cast<SetNode*>(statements.back());
    auto* allocation = set != nullptr ? dynamic_cast<NewArrayExpr*>(set->getValue()) : nullptr;
    return allocation != nullptr ? allocation->getSize() : nullptr;
}

TEST_F(ParserTest, ExpressionsInMemberArraySizes)
{
    struct Case {
        const char* size;
        int32_t folded; // -1: not folded to an integer constant
        const char* node;
    };
    // Folding gives 2 * 5 + 1 = 11 and -(3) = -3. 10 - 2 - 3 groups from the left, (10 - 2) - 3 =
    // 5, not 10 - (2 - 3) = 11. Integer division, mod and len stay as nodes, identified by their
    // dumped type name.
    const Case cases[] = {
        {"2 * 5 + 1", 11, nullptr},
        {"-(3)", -3, nullptr},
        {"10 - 2 - 3", 5, nullptr},
        {"7 \\ 2", -1, "IDivExpr"},
        {"7 mod 2", -1, "ModExpr"},
        {"len(\"abc\")", -1, "FuncExpr"},
        {"hbound(LIMITS)", -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        QelParser::reset();
        const std::string errorText = parse(std::string("class C\n a(") + c.size + ") as float\nend class\n");
        // LIMITS is not a name the parser knows at this point, so this case only checks that some
        // error text appears.
        if (std::string(c.size).find("LIMITS") != std::string::npos) {
            EXPECT_NE(errorText, "") << "no references yet: a syntax error";
            continue;
        }
        EXPECT_EQ(errorText, "");
        ExprNode* size = arraySize(findClass("C"));
        ASSERT_NE(size, nullptr);
        // Every case's folded value is at least -3, so the branch is decided by node alone: null
        // expects an IntConst holding the folded value, and anything else expects that dumped type
        // name for the size.
        if (c.folded >= -3 && c.node == nullptr) {
            auto* constant = dynamic_cast<IntConst*>(size);
            ASSERT_NE(constant, nullptr);
            EXPECT_EQ(constant->getValue(), c.folded);
        } else {
            EXPECT_EQ(dumpTypeName(*size), c.node);
        }
    }
}

TEST_F(ParserTest, TypeErrorsInExpressionsGoOn)
{
    // Four member arrays with ill-typed sizes: each error is reported, and the parse keeps going
    // to the next member.
    const std::string errorText = parse("class C\n"
                                        "  a(\"x\" - 1) as integer\n"
                                        "  b(1 & 2) as integer\n"
                                        "  c(\"n\") as integer\n"
                                        "  d(not \"s\") as integer\n"
                                        "end class\n");
    EXPECT_EQ(errors(), 6) << "a and d: the operator and the size; b and c: the size" << errorText;
    EXPECT_NE(errorText.find("'operator'=-"), std::string::npos) << errorText;
    EXPECT_NE(errorText.find("[INVALID_ARRAY_SIZE]"), std::string::npos) << errorText;
    EXPECT_NE(errorText.find("'operator'=not"), std::string::npos) << errorText;
}

TEST_F(ParserTest, AClassWithMemberArraysGetsAGeneratedInitialiser)
{
    const std::string errorText = parse("class Base\n"
                                        "  sub init(n as integer)\n"
                                        "  end sub\n"
                                        "end class\n"
                                        "class C extends Base\n"
                                        "  a(4) as integer\n"
                                        "end class\n"
                                        "class Plain\n"
                                        "  x as integer\n"
                                        "end class\n");
    EXPECT_EQ(errorText, "");
    ClassSymbol* c = findClass("C");
    ASSERT_NE(c, nullptr);
    // C has a member array and a base whose init takes n. So C gets a generated initialiser that
    // takes the base initialiser's parameters and calls it, with C.Init as its frame class.
    InitProcSymbol* init = c->getInitProc();
    EXPECT_EQ(c->getMembers()->lookup("init", false), init);
    ASSERT_EQ(init->getParameters().size(), 1u) << "the base initialiser's parameters";
    EXPECT_EQ(init->getParameters()[0]->getName(), "n");
    const auto& body = init->getInitNode()->getBody()->statements();
    ASSERT_EQ(body.size(), 3u) << "THIS, the base initialiser's call, the end marker";
    EXPECT_NE(dynamic_cast<CallNode*>(*std::next(body.begin())), nullptr);
    EXPECT_NE(dynamic_cast<EndInitProlog*>(body.back()), nullptr);
    EXPECT_NE(findClass("C.Init"), nullptr);
    EXPECT_EQ(init->getInitNode()->getFrameSymbol(), findClass("C.Init"));
    EXPECT_TRUE(findClass("Base")->getInitProc()->isReferenced());
    ClassSymbol* plain = findClass("Plain");
    EXPECT_EQ(plain->getMembers()->lookup("init", false), nullptr) << "no arrays, no initialiser";
}

TEST_F(ParserTest, StatementAndReferenceErrors)
{
    struct Case {
        const char* body;
        const char* key;
    };
    // Each inside "sub run()" of class C (ProbeSource.h).
    const Case cases[] = {
        {"  n as integer\n  n = \"text\"\n", "[INCOMPATIBLE_ASSIGNMENT]"},
        {"  call f(1, 2)\n", "[WRONG_ARG_COUNT]"},
        {"  call f(\"one\")\n", "[INCOMPATIBLE_ASSIGNMENT] 'lefttype'=Integer 'righttype'=String"},
        {"  o as B\n  o = new B(\"one\")\n", "[INCOMPATIBLE_ASSIGNMENT]"},
        {"  n as integer\n  exec n\n", "[INVALID_EXEC]"},
        {"  k as integer\n  for k = 1 to 3 step 0\n\n  next\n", "[STEP_CANT_BE_ZERO]"},
        {"  exit for\n", "[INVALID_EXIT]"},
        {"  if \"s\" then\n\n  end if\n", "[ILLEGAL_CONDITION_TYPE]"},
        {"  o as B\n  o.p = 1\n", "[CANT_USE_PRIVATE_MEMBER]"},
        {"  call destroy()\n", "[CANT_CALL_DESTROY]"},
        {"  o as B\n  o = new B\n", "[NEW_WITHOUT_INIT_ARGS]"},
        {"  o as B\n  o = new B(1, 2)\n", "[WRONG_ARG_COUNT]"},
        {"  m as integer\n  m(1) = 2\n", "[VAR_NOT_ARRAY]"},
        {"  unknown = 1\n", "[UNDEFINED_VAR]"},
        {"  call super.init(1)\n", "[CANT_CALL_SUPER_INIT_HERE] 'class'=C 'proc'=run"},
        {"  h as handler\n  h = init\n", "[CANT_CALL_INIT]"},
        {"  x(1) = 2\n", "[UNDEFINED_VAR] 'badsym'=x"},
        {"  a(run()) as integer\n", "[INVALID_ARRAY_SIZE] 'name'=a 'type'=none"},
        // Ill-typed code the machine could not run is refused here.
        {"  s as string\n  s = \"a\" & 1\n", "[INCOMPATIBLE_TYPES] 'operator'=&"},
        {"  s as string\n  for s = 1 to 3\n\n  next\n", "[INCOMPATIBLE_TYPES] 'operator'=for"},
        {"  k as integer\n  For k = 1 to \"x\"\n\n  next\n", "[INCOMPATIBLE_TYPES] 'operator'=For"},
        {"  k as integer\n  for k = 1 to 3 step \"x\"\n\n  next\n", "[INCOMPATIBLE_TYPES] 'operator'=for"},
        {"  k as integer\n  select case k\n    case 1, \"a\"\n\n  end select\n", "[INCOMPATIBLE_TYPES] 'operator'=CASE"},
        {"  k as integer\n  k = hbound(k)\n", "[INCOMPATIBLE_TYPES] 'operator'=hbound"},
    };
    // Every body must give exactly one counted error containing its key. A call's argument is
    // checked as an assignment to the parameter, hence INCOMPATIBLE_ASSIGNMENT with Integer on the
    // left for a string argument. The operator field keeps the keyword as written in the source,
    // so For gives For.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        QelParser::reset();
        const std::string errorText = parse(inRunOf("C", c.body));
        EXPECT_NE(errorText.find(c.key), std::string::npos) << errorText;
        EXPECT_EQ(errors(), 1) << errorText;
    }
}

TEST_F(ParserTest, SuperInitOnlyFirstInAnInitialiser)
{
    const std::string errorText = parse("class B\n"
                                        "  sub init(a as integer)\n"
                                        "  end sub\n"
                                        "end class\n"
                                        "class C extends B\n"
                                        "  sub init(a as integer)\n"
                                        "    a = 2\n"
                                        "    call super.init(a)\n"
                                        "  end sub\n"
                                        "end class\n"
                                        "class D extends B\n"
                                        "  sub init(a as integer)\n"
                                        "    call super.init(a)\n"
                                        "  end sub\n"
                                        "end class\n");
    // C's super.init comes after another statement and is the one error, naming both the class and
    // the procedure; D's super.init, placed first in its init, is accepted.
    EXPECT_EQ(errors(), 1) << errorText;
    EXPECT_NE(errorText.find("[CANT_CALL_SUPER_INIT_HERE] 'class'=C 'proc'=init"), std::string::npos) << errorText;
    // D calls super.init itself: no implicit call is added in front of its prologue.
    const auto& body = findClass("D")->getInitProc()->getNode()->getBody()->statements();
    EXPECT_EQ(dynamic_cast<CallNode*>(body.front()), nullptr);
}

TEST_F(ParserTest, ANamedConstantKeepsItsValueWhenAUseIsNegated)
{
    const std::string errorText = parse("const K = 5\n"
                                        "class C\n"
                                        "  function f() as integer\n"
                                        "    f = -K\n"
                                        "    f = K\n"
                                        "  end function\n"
                                        "end class\n");
    EXPECT_EQ(errorText, "");
    IntConst* value = lastConstantOfF();
    ASSERT_NE(value, nullptr);
    // f = -K is folded first, and the last statement f = K must still read 5, so negating a use of
    // K leaves the constant's own value untouched.
    EXPECT_EQ(value->getValue(), 5);
}

// Integers run from -2147483648 to 2147483647. A literal beyond is an error naming it; the
// literal 2147483648 is in range only where a minus applies to it directly.
TEST_F(ParserTest, IntegerLiteralsBeyondTheRangeAreErrorsNamingThem)
{
    struct Case {
        const char* expression; // the value of f in "f = ..."
        const char* literal;    // the literal refused, or null when f gets value
        int32_t value;
    };
    // In "- 2147483648 * 1", the minus applies directly to the literal, giving INT32_MIN, which is
    // then multiplied by 1. 2 - INT32_MIN is 2 + 2147483648, which wraps to -2147483646. In "1 -
    // 2147483648" the minus is binary, and in "-(2147483648)" parentheses stand between, so the
    // literal is refused in both. In the int case, ^ takes the literal before the minus does.
    const Case cases[] = {
        {"2147483647", nullptr, INT32_MAX},
        {"-2147483648", nullptr, INT32_MIN},
        {"- 2147483648 * 1", nullptr, INT32_MIN},
        {"2 - -2147483648", nullptr, 2 + INT32_MIN}, // wraps, as constant folding does
        {"LOW", nullptr, INT32_MIN},
        {"2147483648", "2147483648", 0},
        {"4294967297", "4294967297", 0},
        {"99999999999999999999", "99999999999999999999", 0},
        {"1 - 2147483648", "2147483648", 0},
        {"1 - 2147483648 * 2", "2147483648", 0},
        {"-(2147483648)", "2147483648", 0},
        {"int(-2147483648 ^ 3)", "2147483648", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        QelParser::reset();
        const std::string errorText = parse(std::string("const LOW = -2147483648\n"
                                                        "class C\n"
                                                        "  function f() as integer\n"
                                                        "    f = ") +
                                            c.expression + "\n  end function\nend class\n");
        if (c.literal != nullptr) {
            EXPECT_NE(errorText.find(std::string("[INTEGER_OUT_OF_RANGE] 'literal'=") + c.literal), std::string::npos)
                << errorText;
            // A refused literal is the only counted error.
            EXPECT_EQ(errors(), 1) << errorText;
            continue;
        }
        ASSERT_EQ(errorText, "");
        IntConst* value = lastConstantOfF();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->getValue(), c.value);
    }
    QelParser::reset();
    // A constant declared outside any class refuses the same literal.
    EXPECT_NE(parse("const BIG = 2147483648\n").find("[INTEGER_OUT_OF_RANGE] 'literal'=2147483648"), std::string::npos);
}

TEST_F(ParserTest, StructuresMayHaveEmptyBodies)
{
    const std::string errorText = parse("class C\n"
                                        "  sub run(n as integer)\n"
                                        "    if n > 1 then\n"
                                        "    elseif n = 0 then\n"
                                        "    else\n"
                                        "    end if\n"
                                        "    for n = 1 to 2\n"
                                        "    next\n"
                                        "    do\n"
                                        "    loop while n < 3\n"
                                        "    select case n\n"
                                        "      case 1\n"
                                        "      case else\n"
                                        "    end select\n"
                                        "  end sub\n"
                                        "end class\n");
    // Empty IF, ELSEIF, ELSE, FOR, DO and CASE bodies all parse, and every structure is closed,
    // leaving the control stack empty.
    EXPECT_EQ(errorText, "");
    EXPECT_EQ(controlStack().size(), 0u);
}

TEST_F(ParserTest, AClassCannotExtendItselfWhateverTheCase)
{
    // Names ignore case, so PROBE is Probe itself, and the message names the class as it was
    // declared.
    const std::string errorText = parse("class Probe extends PROBE\nend class\n");
    EXPECT_NE(errorText.find("[CANNOT_EXTEND_SELF] 'classname'=Probe"), std::string::npos) << errorText;
    EXPECT_EQ(errors(), 1);
}

TEST_F(ParserTest, CrLfLinesAndAMissingFinalNewline)
{
    // Windows line endings and a last line without a newline both parse with no error.
    const std::string errorText = parse("class A\r\n  x as integer\r\n\r\nend class");
    EXPECT_EQ(errorText, "");
    EXPECT_NE(findClass("A"), nullptr);
}

TEST_F(ParserTest, ANameUsedAsATypeAndThenDeclaredIsASyntaxErrorAtTheName)
{
    // After "engine as Engine" the word Engine names the member in this class.
    const std::string errorText = parse("class Engine\nend class\n"
                                        "class Car\n"
                                        "  engine as Engine\n"
                                        "  spare as Engine\n"
                                        "end class\n");
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(errorText.find("'found'=Engine"), std::string::npos) << errorText;
    EXPECT_NE(errorText.find("'line'=5"), std::string::npos) << errorText;
}

TEST_F(ParserTest, FifteenCountedErrorsGiveElevenLines)
{
    // Each of the fifteen assignments of a string to an Integer raises one error, but the eleventh
    // counted error ends the parse, so only 11 lines are written and 11 errors counted.
    std::string source = "class C\n  sub run()\n    n as integer\n";
    for (int i = 0; i < 15; ++i)
        source += "    n = \"text\"\n";
    source += "  end sub\nend class\n";
    const std::string errorText = parse(source);
    std::vector<std::string> lines;
    splitLines(errorText, lines, false);
    EXPECT_EQ(lines.size(), 11u) << errorText;
    EXPECT_EQ(errors(), 11);
}

TEST_F(ParserTest, ABrokenLineLeavesTheScopesAsTheyWere)
{
    const std::string errorText = parse("class B\n  public z as integer\nend class\n"
                                        "class C\n"
                                        "  o as B\n"
                                        "  k as integer\n"
                                        "  sub run()\n"
                                        "    o.nothing = 1\n" // the dot opens B; the name is no member of it
                                        "    k = 2\n"
                                        "    o.k(1) = 3\n" // k is no member of B: a syntax error again
                                        "  end sub\n"
                                        "  sub other()\n"
                                        "    k = 1\n"
                                        "  end sub\n"
                                        "end class\n");
    // The dot in the first statement opens B's scope, and the parse fails at nothing. k = 2 then
    // parses with no error, which shows that B's scope was closed and C's members are in reach
    // again; o.k(1) fails the same way. That gives two errors, the class continues, and the scope
    // stack ends empty.
    EXPECT_EQ(errors(), 2) << errorText;
    ClassSymbol* c = findClass("C");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->getMembers()->lookup("other", false), nullptr) << "the class went on after the errors";
    EXPECT_EQ(scopeStack().size(), 0u);
}

TEST_F(ParserTest, AMemberInAMemberArraysSizeIsReported)
{
    // Member n is not in reach in a member array's size, so it is reported as an undefined
    // variable.
    const std::string errorText = parse("class C\n  n as integer\n  a(n) as integer\nend class\n");
    EXPECT_NE(errorText.find("[UNDEFINED_VAR] 'badsym'=n"), std::string::npos) << errorText;
}

TEST_F(ParserTest, AMemberUsedAsAnArrayThatIsNoneIsReported)
{
    // A scalar member used with an index is reported by name.
    const std::string errorText = parse("class C\n  k as integer\n  sub run()\n    k(1) = 2\n  end sub\nend class\n");
    EXPECT_NE(errorText.find("[VAR_NOT_ARRAY] 'name'=k"), std::string::npos) << errorText;
}

TEST_F(ParserTest, ProbeAndFastProbe)
{
    const std::string errorText = parse("class Probe\n"
                                        "  speed as float\n"
                                        "  private hits(10) as integer\n"
                                        "  public function getSpeed() as float\n"
                                        "    getSpeed = speed\n"
                                        "  end function\n"
                                        "  sub init(s as float)\n"
                                        "    speed = s\n"
                                        "  end sub\n"
                                        "end class\n"
                                        "\n"
                                        "class FastProbe extends Probe\n"
                                        "  public function getSpeed() as float\n"
                                        "    getSpeed = 2 * speed\n"
                                        "  end function\n"
                                        "end class\n");
    EXPECT_EQ(errorText, "");
    ClassSymbol* probe = findClass("Probe");
    ClassSymbol* fast = findClass("FastProbe");
    ASSERT_TRUE(probe && fast);
    Symbol* speed = probe->getMembers()->lookup("speed", false);
    Symbol* hits = probe->getMembers()->lookup("hits", false);
    // Public speed takes ID 0 and private hits takes 1, even though hits is not declared first.
    // FastProbe's getSpeed keeps Probe's ID because it is an override, and each class has its own
    // frame class for getSpeed.
    EXPECT_EQ(speed->getMemberID(), 0);
    EXPECT_EQ(hits->getMemberID(), 1) << "the private member after the public one";
    Symbol* getSpeed = probe->getMembers()->lookup("getSpeed", false);
    Symbol* fastGetSpeed = fast->getMembers()->lookup("getSpeed", false);
    ASSERT_TRUE(getSpeed && fastGetSpeed);
    EXPECT_EQ(fastGetSpeed->getMemberID(), getSpeed->getMemberID());
    EXPECT_NE(findClass("Probe.getSpeed"), nullptr);
    EXPECT_NE(findClass("FastProbe.getSpeed"), nullptr);
    EXPECT_NE(findClass("Probe.init"), nullptr);
    // The array is allocated by Probe's initialiser; FastProbe declares none and has no
    // arrays, so it gets none.
    EXPECT_EQ(probe->getInitProc()->getInitNode()->getPrivateInit()->statements().size(), 1u);
    EXPECT_EQ(fast->getMembers()->lookup("init", false), nullptr);
}

TEST_F(ParserTest, TheEleventhCountedErrorEndsTheParse)
{
    // One syntax error is counted first. Nine reports then return normally. The tenth finds ten
    // errors counted, still writes and counts its own line, and throws a CompilerError carrying
    // its text, leaving 11 errors and 11 lines.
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
    // After a reset, a fatal report throws at once and counts as the single error.
    QelYaccClass fatal("");
    EXPECT_THROW(fatal.reportFatal("first"), CompilerError);
    EXPECT_EQ(errors(), 1);
}

TEST(ProductionNames, WithoutTheNamesFile)
{
    // With no production names file loaded, index 0 answers "?" and index 5 answers the
    // unknown-production text.
    EXPECT_EQ(productionName(0), "?");
    EXPECT_EQ(productionName(5), "<<Unknown production>>");
}

} // namespace
