/*
 * Checks how whole templates compile: which function a call binds to across the template stack,
 * which chain gets each declaration's code, how text lines and substitutions become output
 * instructions, the breakline lookup, INCLUDE handling, OPTIONS that change the lexer mid-file,
 * globals shared between files and the compile trace. Files are written into the test directory
 * and compiled through the fixture, and ids keep counting across the compiles in one test.
 */
#include "MacroTestSupport.h"

#include "macro/Printer.h"

using namespace Zumbrelo;

TEST_F(MacroTest, CallsResolveToTemplateFunctionsBeforeBuiltins)
{
    const std::string outer = write("outer.zmb", "%FUNCTION helper(a) IS BEGIN RETURN a; END;\n%FUNCTION upper(s) IS BEGIN END;\n");
    bool ok = false;
    FileDict* outerDict = compile(outer, &ok);
    ASSERT_TRUE(ok) << messages();
    // Entered from outer: outer's functions are visible below it on the template stack.
    Engine::instance().templateStack().push_back(TemplateStackEntry{outerDict, {}, false});
    const std::string inner = write("inner.zmb",
                                    "%helper(1);\n%upper(\"a\");\n%lower(\"A\");\n%mine();\n%priv();\n"
                                    "%FUNCTION mine() IS BEGIN END;\n%STATIC FUNCTION priv() IS BEGIN END;\n");
    FileDict* innerDict = compile(inner, &ok);
    // Clearing before the ASSERT, which returns at once on failure, keeps outer's entry from
    // staying on the stack.
    Engine::instance().templateStack().clear();
    ASSERT_TRUE(ok) << messages();
    // Ids continue from the outer compile, hence the start at 7; helper and upper bind to outer's
    // functions, lower becomes CALL_BUILTIN, and mine and priv resolve although defined further
    // down; constant arguments are pushed as one list and an empty call pushes nil.
    EXPECT_EQ(rows(innerDict->mainChain),
              "{\n"
              "1 7 PUSH (1)\n"
              "1 8 CALL helper(a)\n"
              "1 9 CALL_BUILTIN DISCARD\n"
              "2 A PUSH (\"a\")\n"
              "2 B CALL upper(s)\n"
              "2 C CALL_BUILTIN DISCARD\n"
              "3 D PUSH (\"A\")\n"
              "3 E CALL_BUILTIN lower\n"
              "3 F CALL_BUILTIN DISCARD\n"
              "4 10 PUSH nil\n"
              "4 11 CALL mine()\n"
              "4 12 CALL_BUILTIN DISCARD\n"
              "5 13 PUSH nil\n"
              "5 14 CALL priv()\n"
              "5 15 CALL_BUILTIN DISCARD\n"
              "}\n");
    // The CALL's operand is outer's function object itself.
    EXPECT_EQ(innerDict->mainChain.head->next->value.get(), outerDict->functionTable->find("helper"));
    EXPECT_EQ(innerDict->functionTable->find("priv"), nullptr); // STATIC: this template only
    EXPECT_EQ(innerDict->staticFunctions.size(), 1u);
}

TEST_F(MacroTest, DeclarationsGoToTheRightChains)
{
    bool ok = false;
    // File-level LOCAL and STATIC initializers and the function's STATIC one go to the static
    // chain, b emits nothing and the main chain stays empty; ids follow source order across
    // chains, so s takes 9 and A between f's 8 and B.
    FileDict* dict = compileText(
        "%LOCAL a := 1, b;\n"
        "%STATIC c := a + 1;\n"
        "%FUNCTION f() IS BEGIN\n"
        "%  LOCAL l := 2;\n"
        "%  STATIC s := 3;\n"
        "%  FOR i IN l LOOP END LOOP;\n"
        "%END;\n",
        &ok);
    ASSERT_TRUE(ok) << messages();
    EXPECT_EQ(rows(dict->staticChain),
              "{\n"
              "1 1 PUSH 1\n"
              "1 2 POP_ASN_VAR a\n"
              "2 3 PUSH 1\n"
              "2 4 PUSH a\n"
              "2 5 CALL_BUILTIN ADD\n"
              "2 6 POP_ASN_VAR c\n"
              "5 9 PUSH 3\n"
              "5 A POP_ASN_VAR s\n"
              "}\n");
    EXPECT_TRUE(dict->mainChain.empty());
    Object* f = dict->functionTable->find("f");
    ASSERT_NE(f, nullptr);
    // The 34 characters are "{\n" (2), "4 7 PUSH 2\n" (11), "4 8 POP_ASN_VAR l\n" (18) and "6 B"
    // (3), ending at the FOR's first id.
    EXPECT_EQ(rows(f->function->code).substr(0, 34), "{\n4 7 PUSH 2\n4 8 POP_ASN_VAR l\n6 B");
    // Per-call locals: the non-static variables and the hidden FOR variables; s is not one.
    std::string locals;
    for (Object* v = f->function->locals; v != nullptr; v = v->next) {
        locals += v->bytes + ";";
    }
    EXPECT_NE(locals.find("l;"), std::string::npos);
    EXPECT_NE(locals.find("i;"), std::string::npos);
    EXPECT_NE(locals.find("private FOR value;"), std::string::npos);
    EXPECT_NE(locals.find("private FOR GO-IND var;"), std::string::npos);
    EXPECT_EQ(locals.find("s;"), std::string::npos);
    EXPECT_EQ(f->function->temporaries, nullptr);
}

TEST_F(MacroTest, TextLinesAndSubstitutions)
{
    bool ok = false;
    FileDict* dict = compileText(
        "first\n"
        "second\n"
        "%LOCAL v;\n"
        "third\n"
        "&.name is &f(1, v) and &(2 * v)!\n"
        "&v\n"
        "%FUNCTION f(a; b) IS BEGIN END;\n",
        &ok);
    ASSERT_TRUE(ok) << messages();
    EXPECT_EQ(rows(dict->mainChain),
              "{\n"
              "1 1 PUSH x\"0D\"\n"
              "1 2 CALL_BUILTIN GEN\n"
              "1 3 PUSH 2\n"
              "1 4 TARGET_GEN file offset 0\n"
              "4 5 PUSH x\"0D\"\n"
              "4 6 CALL_BUILTIN GEN\n"
              "4 7 PUSH 1\n"
              "4 8 TARGET_GEN file offset 23\n"
              "5 9 PUSH x\"0D\"\n"
              "5 A CALL_BUILTIN GEN\n"
              "5 B PUSH nil\n"
              "5 C PUSH speclist\n"
              "5 D TAG_SEARCH \"name\"\n"
              "5 E CALL_BUILTIN CAT_STRING\n"
              "5 F PUSH \" is \"\n"
              "5 10 CALL_BUILTIN CAT_STRING\n"
              "5 11 PUSH v\n"
              "5 12 MAKE_LIST nil\n"
              "5 13 PUSH (1)\n"
              "5 14 CALL_BUILTIN SWAP\n"
              "5 15 CALL_BUILTIN CAT_LIST\n"
              "5 16 CALL f(a, b)\n"
              "5 17 CALL_BUILTIN CAT_STRING\n"
              "5 18 PUSH \" and \"\n"
              "5 19 CALL_BUILTIN CAT_STRING\n"
              "5 1A PUSH 2\n"
              "5 1B PUSH v\n"
              "5 1C CALL_BUILTIN MULTIPLY\n"
              "5 1D CALL_BUILTIN CAT_STRING\n"
              "5 1E PUSH \"!\" & x\"0A\"\n"
              "5 1F CALL_BUILTIN CAT_STRING\n"
              "5 20 CALL_BUILTIN GEN\n"
              "6 21 PUSH x\"0D\"\n"
              "6 22 CALL_BUILTIN GEN\n"
              "6 23 PUSH nil\n"
              "6 24 PUSH v\n"
              "6 25 CALL_BUILTIN CAT_STRING\n"
              "6 26 PUSH x\"0A\"\n"
              "6 27 CALL_BUILTIN CAT_STRING\n"
              "6 28 CALL_BUILTIN GEN\n"
              "}\n");
}

TEST_F(MacroTest, BreaklineIsFoundInTheFunctionTableFirst)
{
    bool ok = false;
    // A non-static breakline is taken and marked inherited, a STATIC one is found despite the
    // spelling BreakLine and is not inherited, and a variable of that name is ignored.
    FileDict* dict = compileText("%FUNCTION breakline(line) IS BEGIN END;\n", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(dict->breakline.get(), dict->functionTable->find("breakline"));
    EXPECT_TRUE(dict->breaklineInherited);

    dict = compileText("%STATIC FUNCTION BreakLine(line) IS BEGIN END;\n", &ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(dict->breakline);
    EXPECT_EQ(dict->breakline->bytes, "BreakLine");
    EXPECT_FALSE(dict->breaklineInherited);

    dict = compileText("%LOCAL breakline;\n", &ok);
    EXPECT_FALSE(dict->breakline);
}

TEST_F(MacroTest, IncludedLinesCompileInPlace)
{
    // After %MACRO; part's next line compiles as a statement and TARGET; makes part text output
    // again, at offset 24, the length of part's first three lines; these instructions keep part's
    // own line numbers.
    const std::string part = write("part.zmb", "%MACRO;\ny := 2;\nTARGET;\npart text\n");
    bool ok = false;
    // after sits at offset 31 + part.size(): the first line is 10 characters and the second 21
    // plus the path.
    FileDict* dict = compileText("%LOCAL y;\n%INCLUDE \"" + part + "\"; y := 3;\nafter\n%INCLUDE '" + mDir + "/t.zmb';\n", &ok);
    ASSERT_TRUE(ok) << messages();
    EXPECT_EQ(rows(dict->mainChain),
              "{\n"
              "2 1 PUSH y\n"
              "2 2 PUSH 2\n"
              "2 3 CALL_BUILTIN ASSIGN\n"
              "2 4 CALL_BUILTIN DISCARD\n"
              "4 5 PUSH x\"0D\"\n"
              "4 6 CALL_BUILTIN GEN\n"
              "4 7 PUSH 1\n"
              "4 8 TARGET_GEN file offset 24\n"
              "2 9 PUSH y\n"
              "2 A PUSH 3\n"
              "2 B CALL_BUILTIN ASSIGN\n"
              "2 C CALL_BUILTIN DISCARD\n"
              "3 D PUSH x\"0D\"\n"
              "3 E CALL_BUILTIN GEN\n"
              "3 F PUSH 1\n"
              "3 10 TARGET_GEN file offset " + std::to_string(31 + part.size()) + "\n"
              "}\n");
    // The self-include is skipped with a warning whose column is one past the statement: 18
    // characters plus the directory, hence mDir.size() + 19.
    EXPECT_EQ(messages(),
              "Zumbrelo compile warning in file DIR/t.zmb at line 4 (around column " + std::to_string(mDir.size() + 19) +
                  "):\n    include file DIR/t.zmb already in use, recursion not allowed.\n");
    EXPECT_EQ(Engine::instance().lexer().macroMode(), MODE_NONE);
    // The instructions name the file they came from.
    EXPECT_EQ(dict->mainChain.head->file->name, part);
}

TEST_F(MacroTest, IncludingAFileFromItselfIsSkipped)
{
    const std::string path = mDir + "/self.zmb";
    write("self.zmb", "%INCLUDE \"" + path + "\";\nline\n");
    bool ok = false;
    FileDict* dict = compile(path, &ok);
    ASSERT_TRUE(ok) << messages();
    // The include text adds 12 characters to the path, so the warning column and the offset of
    // line, after the newline, are both path.size() + 13.
    EXPECT_EQ(messages(),
              "Zumbrelo compile warning in file DIR/self.zmb at line 1 (around column " + std::to_string(path.size() + 13) +
                  "):\n    include file DIR/self.zmb already in use, recursion not allowed.\n");
    EXPECT_EQ(rows(dict->mainChain), "{\n2 1 PUSH x\"0D\"\n2 2 CALL_BUILTIN GEN\n2 3 PUSH 1\n2 4 TARGET_GEN file offset "
                                     + std::to_string(path.size() + 13) + "\n}\n");
}

TEST_F(MacroTest, OptionsChangeTheLexerForLaterLines)
{
    bool ok = false;
    // The # flag counts only in column 2, so " #LOCAL v;" is a statement and the line with # in
    // column 1 is text; with SUBFLAG $, its & is plain text. The first text line starts at offset
    // 80, the length of the first two lines, and ! and [] take over tag and expression
    // substitutions.
    FileDict* dict = compileText(
        "%OPTIONS MACROFLAG(\"#\", 2) SUBFLAG(\"$\") SUBDOT(\"!\") SUBPARENS(\"[]\");\n"
        " #LOCAL v;\n"
        "#not a statement: 50% & more\n"
        "$v and $!tag and $[v + 1]\n",
        &ok);
    ASSERT_TRUE(ok) << messages();
    const LexOptions& options = Engine::instance().lexer().options();
    EXPECT_EQ(options.macroFlag, "#");
    EXPECT_EQ(options.flagStart, 2);
    EXPECT_EQ(options.flagEnd, 2);
    EXPECT_EQ(rows(dict->mainChain),
              "{\n"
              "3 1 PUSH x\"0D\"\n"
              "3 2 CALL_BUILTIN GEN\n"
              "3 3 PUSH 1\n"
              "3 4 TARGET_GEN file offset 80\n"
              "4 5 PUSH x\"0D\"\n"
              "4 6 CALL_BUILTIN GEN\n"
              "4 7 PUSH nil\n"
              "4 8 PUSH v\n"
              "4 9 CALL_BUILTIN CAT_STRING\n"
              "4 A PUSH \" and \"\n"
              "4 B CALL_BUILTIN CAT_STRING\n"
              "4 C PUSH speclist\n"
              "4 D TAG_SEARCH \"tag\"\n"
              "4 E CALL_BUILTIN CAT_STRING\n"
              "4 F PUSH \" and \"\n"
              "4 10 CALL_BUILTIN CAT_STRING\n"
              "4 11 PUSH 1\n"
              "4 12 PUSH v\n"
              "4 13 CALL_BUILTIN ADD\n"
              "4 14 CALL_BUILTIN CAT_STRING\n"
              "4 15 PUSH x\"0A\"\n"
              "4 16 CALL_BUILTIN CAT_STRING\n"
              "4 17 CALL_BUILTIN GEN\n"
              "}\n");
}

TEST_F(MacroTest, GlobalsAreSharedBetweenTemplates)
{
    bool ok = false;
    // Declaring shared twice is accepted, and the function's GLOBAL Shared resolves to the same
    // object, found as SHARED.
    FileDict* first = compile(write("a.zmb", "%GLOBAL shared, shared;\n%shared := 1;\n"), &ok);
    ASSERT_TRUE(ok) << messages();
    FileDict* second = compile(write("b.zmb", "%FUNCTION f() IS BEGIN GLOBAL Shared; Shared := 2; END;\n"), &ok);
    ASSERT_TRUE(ok) << messages();
    Object* global = Engine::instance().globals().find("SHARED");
    ASSERT_TRUE(isSymbol(global, SymType::Variable));
    EXPECT_EQ(first->mainChain.head->value.get(), global);
    EXPECT_EQ(second->functionTable->find("f")->function->code.head->value.get(), global);
}

TEST_F(MacroTest, CompileTraceNamesTheFiles)
{
    Engine::instance().setTraceLetters("c");
    compileText("x\n");
    // Each trace line starts with a time of day whose first field may be space-padded.
    const std::regex traced("^[ 0-9]{2}:[0-9]{2}:[0-9]{2} Compile template DIR/t.zmb\n"
                            "[ 0-9]{2}:[0-9]{2}:[0-9]{2} Finish  template DIR/t.zmb\n$");
    EXPECT_TRUE(std::regex_match(replaceDir(mTrace.str()), traced)) << mTrace.str();
}
