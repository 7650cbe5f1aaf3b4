/*
 * Checks the compiler's diagnostics through the MacroTest fixture. Each error case compiles a
 * short template, expects failure and compares all messages, with the temporary directory shown as
 * DIR. at() builds the header for an error at a line and column, and atEnd the header for one
 * found at end of file. Further tests check that a statement the compiler has no case for throws
 * out of compile, that warnings let compilation succeed, and that failed or discarded compilations
 * leave the lexer, dictionary and CellPool cell count as before.
 */
#include "MacroTestSupport.h"

using namespace Zumbrelo;

namespace {

std::string at(int line, int column)
{
    // Builds the exact located header, ending in a line feed and four spaces that indent the
    // message text.
    return "Zumbrelo compile error in file DIR/t.zmb at line " + std::to_string(line) + " (around column " +
           std::to_string(column) + "):\n    ";
}

const std::string atEnd = "Zumbrelo compile error at end of template file:\n    ";

} // namespace

TEST_F(MacroTest, CompileErrorsNameThePlace)
{
    struct Case {
        const char* text;
        std::string messages;
    };
    const Case cases[] = {
        {"%FUNCTION f() IS BEGIN\n%END;\n%FUNCTION f() IS BEGIN\n%END;\n",
         at(3, 12) + "duplicate definition for function f\n"},
        {"%FUNCTION 9() IS BEGIN END;\n", at(1, 12) + "invalid function name \"9\"\n"},
        {"%FUNCTION f(1) IS BEGIN END;\n", at(1, 14) + "invalid function parameter \"1\"\n"},
        {"text\n%GOTO nowhere;\n%GOTO nowhere;\n",
         "Label nowhere unresolved: line(s) 2 3\n" + atEnd + "compile aborted due to unresolved label(s) above\n"},
        {"%FUNCTION f() IS BEGIN GOTO out; END;\n",
         "Label out unresolved: line(s) 1\n" + at(1, 38) + "compile aborted due to unresolved label(s) above\n"},
        {"%nosuch(1);\n%x := 2;\n%nosuch();\n%other();\n",
         "Function nosuch unresolved: line(s) 1 3\nFunction other unresolved: line(s) 4\n" + atEnd +
             "compile aborted due to unresolved call(s) above\n"},
        {"%v(1);\n%LOCAL v;\n",
         "Erroneous CALL to non-function v at line(s) 1\n" + atEnd + "compile aborted\n"},
        {"%EXIT;\n", at(1, 6) + "EXIT is illegal outside of a loop\n"},
        {"%LOOP FUNCTION f() IS BEGIN EXIT; END; END LOOP;\n", at(1, 33) + "EXIT is illegal outside of a loop\n"},
        {"%RETURN 1;\n", at(1, 8) + "RETURN is illegal outside of a function\n"},
        {"%ELSE\n", at(1, 6) + "control structure nesting error:  ELSE outside of IF\n"},
        {"%elsif\n", at(1, 7) + "control structure nesting error:  elsif outside of IF\n"},
        {"%WHEN x\n", at(1, 6) + "control structure nesting error:  WHEN outside of CASE\n"},
        {"%END IF;\n", at(1, 8) + "control structure nesting error:  end IF found outside IF\n"},
        {"%END;\n", at(1, 6) + "control structure nesting error:  end  found outside control structure\n"},
        {"%LOOP\n%ELSE\n%END LOOP;\n", at(2, 6) + "control structure nesting error:  ELSE outside of IF\n"},
        {"%IF 1 THEN\n%END LOOP;\n", at(2, 10) + "found \"end LOOP\" instead of required \"end IF\"\n"},
        {"%IF 1 THEN\n%END IF\n", atEnd + "found \"\" instead of required \";\" after \"end IF\"\n"},
        {"%LOOP\n", atEnd + "found \"\" instead of required \"end LOOP\"\n"},
        {"%IF 1 x\n", at(1, 8) + "found \"x\" instead of required \"THEN\"\n"},
        {"%FUNCTION f() IS BEGIN\n%END g;\n", at(2, 7) + "found inappropriate \"end g\" at end of function f\n"},
        {"%FUNCTION f() IS BEGIN\n%END f x\n", at(2, 9) + "found \"x\" instead of required \";\" after \"end f\"\n"},
        {"%LOCAL x, x;\n", at(1, 12) + "Symbol x already defined\n"},
        {"%LOCAL 5;\n", at(1, 9) + "Declaration for local variable \"5\" does not indicate a variable identifier\n"},
        {"%1 := 2;\n", at(1, 6) + "illegal target of assignment\n"},
        {"%x := );\n", at(1, 8) + "invalid term \")\" in expression\n"},
        {"%FOR 1 IN x LOOP\n", at(1, 7) + "invalid FOR control variable 1\n"},
        {"%STATIC FUNCTION f() IS BEGIN END;\n%FOR f IN x LOOP\n", at(2, 7) + "invalid FOR control variable f\n"},
        {"%GLOBAL 5;\n", at(1, 10) + "invalid global name 5\n"},
        {"%LOCAL g;\n%GLOBAL g;\n", at(2, 10) + "global symbol g conflicts with previous declaration\n"},
        {"%OPTIONS SUBFLAG(1);\n", at(1, 19) + "options subflag must have string argument\n"},
        {"%OPTIONS MACROFLAG(\"%\", x);\n", at(1, 26) + "options macroflag must have numeric start col\n"},
        {"%OPTIONS MACROFLAG(\"%\", 1, \"y\");\n", at(1, 31) + "options macroflag must have numeric end col\n"},
        {"%OPTIONS EXPLICITDECL(\"y\");\n", at(1, 26) + "options explicitdecl must have string argument\n"},
        {"%INCLUDE \"nowhere.zmb\";\n",
         "Zumbrelo warning:  unable to open file \"nowhere.zmb\".\n" + at(1, 24) + "Can't open file \"nowhere.zmb\".\n"},
        {"%LOCAL f;\n%STATIC FUNCTION f() IS BEGIN END;\n", at(2, 19) + "duplicate definition for function f\n"},
    };
    for (const Case& c : cases) {
        // Messages are cleared per case so each comparison sees only that compilation's output.
        mMessages.str("");
        bool ok = true;
        compileText(c.text, &ok);
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(messages(), c.messages) << c.text;
        // A depth of 0 shows that a failed INCLUDE or any other error left no include open.
        EXPECT_EQ(Engine::instance().lexer().includeDepth(), 0u);
        // OPTIONS cases change the lexer options, and compileText does not reset them, so later
        // cases would otherwise inherit them.
        Engine::instance().lexer().options() = LexOptions();
    }
}

TEST_F(MacroTest, MacroflagKeywordAsAStatementIsFatal)
{
    write("t.zmb", "%MACROFLAG;\n");
    // This error is a ZumbError that escapes compile, unlike the RaisedError that compile catches.
    EXPECT_THROW(compile(mDir + "/t.zmb"), ZumbError);
    EXPECT_EQ(messages(), "Zumbrelo error:  no case to compile keyword statement \"MACROFLAG\"\n");
    EXPECT_EQ(Engine::instance().lexer().includeDepth(), 0u);
}

TEST_F(MacroTest, CompileWarningsLetTheCompilationGoOn)
{
    bool ok = false;
    FileDict* dict = compileText(
        "%FUNCTION f(a := 1, b := c) IS BEGIN END;\n"
        "%<<here>> <<here>>\n"
        "%MACRO\n"
        "OPTIONS SUBPARENS(\"[\");\n"
        "TARGET;\n",
        &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(messages(),
              "Zumbrelo compile warning in file DIR/t.zmb at line 1 (around column 20):\n"
              "    comma accepted as formal argument separator\n"
              "Zumbrelo compile warning in file DIR/t.zmb at line 1 (around column 28):\n"
              "    non-constant formal argument initializer for b discarded\n"
              "Zumbrelo compile warning in file DIR/t.zmb at line 3 (around column 7):\n"
              "    duplicate definition for label here -- discarded\n"
              "Zumbrelo compile warning in file DIR/t.zmb at line 4 (around column 8):\n"
              "    expecting \";\"; found \"OPTIONS\" instead\n"
              "Zumbrelo compile warning in file DIR/t.zmb at line 4 (around column 23):\n"
              "    options subparens doesn't have two chars, ignoring\n");
    // The invalid SUBPARENS value is ignored with a warning, so the default "()" remains.
    EXPECT_EQ(Engine::instance().lexer().options().subParens, "()");
    EXPECT_TRUE(dict->mainChain.empty());
}

TEST_F(MacroTest, AFailedCompilationLeavesNothingBehind)
{
    CellPool& pool = CellPool::instance();
    // The live cell count is taken first so that, after a later clear, any leaked cell shows as a
    // difference.
    const size_t before = pool.liveCells();
    const std::string inc = write("inc.zmb", "%FUNCTION g() IS BEGIN RETURN g(); END;\n%LOCAL y := (1, 2);\n%y ?\n");
    bool ok = true;
    // The failure comes from an included file inside a FOR loop, two levels deep, to check that
    // rollback crosses both.
    FileDict* dict = compileText("%LOCAL x := 3;\n%FOR i IN x LOOP\n%INCLUDE \"" + inc + "\";\n%END LOOP;\n", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(dict->mainChain.empty());
    EXPECT_TRUE(dict->staticChain.empty());
    EXPECT_EQ(dict->functionTable->find("g"), nullptr);
    EXPECT_FALSE(dict->localTable);
    EXPECT_EQ(Engine::instance().lexer().includeDepth(), 0u);
    // The include file's dictionary entry exists but is no longer marked in use after the failure.
    EXPECT_FALSE(Engine::instance().dictionary().find(inc)->inUse);
    EXPECT_EQ(Engine::instance().lexer().macroMode(), MODE_NONE);

    // The next compilation starts clean.
    compileText("%LOCAL z := 1;\n", &ok);
    EXPECT_TRUE(ok) << messages();
    Engine::instance().dictionary().clear();
    EXPECT_EQ(pool.liveCells(), before);
}

TEST_F(MacroTest, DiscardingTemplatesFreesRecursiveFunctions)
{
    CellPool& pool = CellPool::instance();
    const size_t before = pool.liveCells();
    bool ok = false;
    // f calls itself and s calls itself, so clearing the dictionary must free functions whose
    // bodies refer back to them.
    compileText("%FUNCTION f(n) IS BEGIN\n%  IF n THEN RETURN f(n - 1); END IF;\n%END f;\n"
                "%STATIC FUNCTION s() IS BEGIN s(); END;\n%LOCAL x := (a => f(3), b => \"t\");\n",
                &ok);
    EXPECT_TRUE(ok) << messages();
    Engine::instance().dictionary().clear();
    // Equal counts mean the recursive functions and the list built from f(3) were all freed.
    EXPECT_EQ(pool.liveCells(), before);
}
