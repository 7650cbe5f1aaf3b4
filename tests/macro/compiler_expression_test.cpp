/*
 * Checks how the compiler turns macro expressions into opcode chains: the printed dump layout,
 * constant folding and operand order, short-circuit jumps, a compile-time division error,
 * expression traces, and how identifiers resolve to arguments, globals or speclist tags. Each test
 * compiles a small template through the fixture and compares the printed chain with an exact
 * string. So ids, line numbers and operand spellings are all part of each check. The ops helper
 * drops line numbers and ids so that a case table can compare instruction text alone.
 */
#include "MacroTestSupport.h"

#include "macro/Printer.h"

using namespace Zumbrelo;

namespace {

// "TYPE operand" of each instruction, joined with "; " (no lines or identities).
std::string ops(const CodeChain& chain)
{
    std::istringstream in(rows(chain));
    std::string line;
    std::string out;
    while (std::getline(in, line)) {
        // The rows text wraps each chain in brace lines, which carry no instruction.
        if (line == "{" || line == "}") {
            continue;
        }
        // Each row reads "line id TYPE operand", so the instruction is everything after the second
        // space; for "2 1 PUSH x", first is 1, second is 3 and substr(4) gives "PUSH x".
        const size_t first = line.find(' ');
        const size_t second = line.find(' ', first + 1);
        if (!out.empty()) {
            out += "; ";
        }
        out += line.substr(second + 1);
    }
    return out;
}

} // namespace

TEST_F(MacroTest, ChainDumpFormat)
{
    // The dump prints file kind, source line, id and instruction in fixed columns; 2 + 3 * 4 is
    // already folded to 14, EXIT prints as GOTO 0 and END LOOP as GOTO 5, back to the EXIT.
    FileDict* dict = compileText("%LOCAL x;\n%x := 2 + 3 * 4;\n%LOOP EXIT; END LOOP;\n");
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(dump(dict->mainChain),
              "*****  Dumping opcode chain  *****\n"
              "FILE             2        1    PUSH              x\n"
              "FILE             2        2    PUSH              14\n"
              "FILE             2        3    CALL_BUILTIN      ASSIGN\n"
              "FILE             2        4    CALL_BUILTIN      DISCARD\n"
              "FILE             3        5    GOTO                     0\n"
              "FILE             3        6    GOTO                     5\n"
              "*****  End of opcode chain   *****\n");
}

TEST_F(MacroTest, ExpressionsFoldAndCompile)
{
    struct Case {
        const char* expression;
        const char* code; // between "PUSH x" and "ASSIGN; DISCARD"
    };
    // From the cases: constants are combined and moved ahead of variables, so 2 - 3 + y + 4
    // becomes 3, y, ADD; subtracting a constant becomes adding its negation (y - 1 pushes -1);
    // dividing by 1 or joining an empty string disappears; y % 1 keeps y evaluated by multiplying
    // it by 0; division is not reordered, so y / 2 * 3 stays left to right; comparisons fold to 1
    // or nil, and "A" = "a" is nil.
    const Case cases[] = {
        {"2 + 3 * 4", "PUSH 14"},
        {"\"a\" OR \"b\"", "PUSH 1"},
        {"\"\" OR nil", "PUSH nil"},
        {"1 AND 0", "PUSH nil"},
        {"y + 0", "PUSH y"},
        {"2 - 3 + y + 4", "PUSH 3; PUSH y; CALL_BUILTIN ADD"},
        {"0 - y", "PUSH y; CALL_BUILTIN NEGATE"},
        {"y - 1", "PUSH -1; PUSH y; CALL_BUILTIN ADD"},
        {"y - z", "PUSH y; PUSH z; CALL_BUILTIN SUBTRACT"},
        {"1 / y", "PUSH 1; PUSH y; CALL_BUILTIN DIVIDE"},
        {"y / 1", "PUSH y"},
        {"y / 2 * 3", "PUSH y; PUSH 2; CALL_BUILTIN DIVIDE; PUSH 3; CALL_BUILTIN MULTIPLY"},
        {"y % 1", "PUSH y; PUSH 0; CALL_BUILTIN MULTIPLY"},
        {"\"ab\" & 5 & y || \"c\"", "PUSH \"ab5\"; PUSH y; CALL_BUILTIN CAT_STRING; PUSH \"c\"; CALL_BUILTIN CAT_STRING"},
        {"\"\" & y", "PUSH y"},
        {"true & eol", "PUSH \"1\" & x\"0A\""},
        {"3 = 3", "PUSH 1"},
        {"\"A\" = \"a\"", "PUSH nil"},
        {"\"12\" <> 12", "PUSH nil"},
        {"\"x\" != 1", "PUSH 1"},
        {"1 < 2", "PUSH 1"},
        {"2 <= 1", "PUSH nil"},
        {"1 .. 3", "PUSH 1 .. 3"},
        {"NOT 0", "PUSH 1"},
        {"NOT y", "PUSH y; CALL_BUILTIN NOT"},
        {"-(2)", "PUSH -2"},
        {"-y", "PUSH y; CALL_BUILTIN NEGATE"},
        {"(5)", "PUSH 5"},
        {"(a => 1, b => 2)", "PUSH (a => 1, b => 2)"},
        {"(a => y)", "PUSH y; MAKE_LIST \"a\""},
        {"(a => 1, b => y, 3, 4)",
         "PUSH (3, 4); PUSH y; RCONS \"b\"; PUSH (a => 1); CALL_BUILTIN SWAP; CALL_BUILTIN CAT_LIST"},
        {"(y, z)", "PUSH z; MAKE_LIST nil; PUSH y; RCONS nil"},
        {"y < z", "PUSH y; PUSH z; CALL_BUILTIN TEST_LT"},
        {"y >= z", "PUSH y; PUSH z; CALL_BUILTIN TEST_GE"},
        {"y .. z", "PUSH y; PUSH z; CALL_BUILTIN RANGE"},
        {"y++", "PUSH y; CALL_BUILTIN LOOK_INC"},
        {"--y", "PUSH y; CALL_BUILTIN DECREMENT"},
        {"*y", "PUSH y; CALL_BUILTIN DEREFERENCE"},
        {".a.b(2)", "PUSH speclist; TAG_SEARCH \"a\"; TAG_SEARCH \"b\"; PUSH 2; CALL_BUILTIN SUBSCRIPT"},
        {"other", "PUSH speclist; TAG_SEARCH \"other\""},
        {"y += 2", "PUSH y; CALL_BUILTIN DUPLICATE; PUSH 2; CALL_BUILTIN ADD; CALL_BUILTIN ASSIGN"},
        {"y ,= (1, 2)", "PUSH y; CALL_BUILTIN DUPLICATE; PUSH (1, 2); CALL_BUILTIN CAT_LIST; CALL_BUILTIN ASSIGN"},
        {"x'10' + 1", "PUSH 17"},
        {"x\"4142\"", "PUSH \"AB\""},
        {"length(=> y)", "PUSH y; CALL_BUILTIN length"},
        {"length(a => 1)", "PUSH (a => 1); CALL_BUILTIN length"},
        {"length(y)", "PUSH y; MAKE_LIST nil; CALL_BUILTIN length"},
        {"length()", "PUSH nil; CALL_BUILTIN length"},
    };
    // A constant list tail is pushed whole and variable items are added in front with RCONS, so (a
    // => 1, b => y, 3, 4) pushes (3, 4), adds y as b, then pushes (a => 1) and SWAPs it under for
    // CAT_LIST; as a call argument, => y passes y itself, a plain y is wrapped by MAKE_LIST nil,
    // and () passes nil.
    for (const Case& c : cases) {
        bool ok = false;
        FileDict* dict = compileText(std::string("%LOCAL x, y, z;\n%x := ") + c.expression + ";\n", &ok);
        EXPECT_TRUE(ok) << c.expression << "\n" << messages();
        EXPECT_EQ(ops(dict->mainChain), std::string("PUSH x; ") + c.code + "; CALL_BUILTIN ASSIGN; CALL_BUILTIN DISCARD")
            << c.expression;
        // Clearing the engine's dictionary keeps each case from seeing the previous one's entries;
        // ids still grow from case to case, which ops hides.
        Engine::instance().dictionary().clear();
    }
}

TEST_F(MacroTest, ConditionalsAndLogicJumpPastTheirOperands)
{
    // BREAK_OR and BREAK_AND both target id 6, the DISCARD after the whole expression, so a short
    // circuit skips every operand to its right; ?: jumps to the else arm at B when false, and the
    // then arm GOTOs C past it.
    FileDict* dict = compileText("%LOCAL x, y;\n%x OR y AND 2;\n%y ? 1 : 2;\n");
    EXPECT_EQ(rows(dict->mainChain),
              "{\n"
              "2 1 PUSH x\n"
              "2 2 BREAK_OR 6\n"
              "2 3 PUSH y\n"
              "2 4 BREAK_AND 6\n"
              "2 5 PUSH 2\n"
              "2 6 CALL_BUILTIN DISCARD\n"
              "3 7 PUSH y\n"
              "3 8 JUMP_FALSE B\n"
              "3 9 PUSH 1\n"
              "3 A GOTO C\n"
              "3 B PUSH 2\n"
              "3 C CALL_BUILTIN DISCARD\n"
              "}\n");
}

TEST_F(MacroTest, DivisionByConstantZeroIsACompileError)
{
    bool ok = true;
    compileText("%LOCAL y;\n%y / 0;\n", &ok);
    EXPECT_FALSE(ok);
    compileText("%LOCAL y;\n%y % (1 - 1);\n", &ok);
    EXPECT_FALSE(ok);
    // The column is one past the statement's semicolon: "%y / 0;" has 7 characters, giving 8, and
    // "%y % (1 - 1);" has 13, giving 14, which also shows (1 - 1) is folded to 0 before the check.
    EXPECT_EQ(messages(),
              "Zumbrelo compile error in file DIR/t.zmb at line 2 (around column 8):\n    division by constant 0\n"
              "Zumbrelo compile error in file DIR/t.zmb at line 2 (around column 14):\n    division by constant 0\n");
}

TEST_F(MacroTest, ExpressionTraces)
{
    Engine::instance().setTraceLetters("Xxg");
    compileText("%LOCAL y;\n%y + (1 + 2);\n");
    // Simplification folds (1 + 2) to 3 and moves it ahead of y; the PUSH for y shows the variable
    // with its current value, nil.
    EXPECT_EQ(replaceDir(mTrace.str()),
              "Raw expression in file DIR/t.zmb at line 2 (around column 14):\n"
              "operator  => +\n"
              "    variable  => y\n"
              "    operator  => +\n"
              "        constant  => 1\n"
              "        constant  => 2\n"
              "-----\n"
              "Simplified expression in file DIR/t.zmb at line 2 (around column 14):\n"
              "operator  => +\n"
              "    constant  => 3\n"
              "    variable  => y\n"
              "-----\n"
              "Emitting PUSH for file DIR/t.zmb line 2\n"
              "  with 3\n"
              "Emitting PUSH for file DIR/t.zmb line 2\n"
              "  with y -> nil\n"
              "Emitting ADD for file DIR/t.zmb line 2\n"
              "Emitting DISCARD for file DIR/t.zmb line 2\n");
}

TEST_F(MacroTest, IdentifiersResolveInOrder)
{
    // Inside f, parameters become GET_ARGLIST plus TAG_SEARCH by name (q too, despite its
    // default), g is pushed directly, arglist is the bare argument list and the undeclared t
    // becomes a speclist tag search; nil is a constant, so it moves to the front.
    const std::string text =
        "%GLOBAL g;\n"
        "%FUNCTION f(p; q := 4) IS BEGIN\n"
        "%  LOCAL l;\n"
        "%  l := p + q + g + arglist + speclist + t + nil;\n"
        "%END f;\n"
        "%OPTIONS EXPLICITDECL(1);\n"
        "%g := arglist & u;\n";
    bool ok = false;
    FileDict* dict = compileText(text, &ok);
    ASSERT_TRUE(ok) << messages();
    Object* f = dict->functionTable->find("f");
    ASSERT_TRUE(isSymbol(f, SymType::Function));
    EXPECT_EQ(ops(f->function->code),
              "PUSH l; PUSH nil; CALL_BUILTIN GET_ARGLIST; TAG_SEARCH \"p\"; CALL_BUILTIN ADD; "
              "CALL_BUILTIN GET_ARGLIST; TAG_SEARCH \"q\"; CALL_BUILTIN ADD; PUSH g; CALL_BUILTIN ADD; CALL_BUILTIN GET_ARGLIST; CALL_BUILTIN ADD; "
              "PUSH speclist; CALL_BUILTIN ADD; PUSH speclist; TAG_SEARCH \"t\"; CALL_BUILTIN ADD; "
              "CALL_BUILTIN ASSIGN; CALL_BUILTIN DISCARD; RETURN_NIL");
    EXPECT_EQ(ops(dict->mainChain),
              "PUSH g; PUSH speclist; PUSH speclist; TAG_SEARCH \"u\"; CALL_BUILTIN CAT_STRING; "
              "CALL_BUILTIN ASSIGN; CALL_BUILTIN DISCARD");
    ASSERT_NE(f->function->params->next, nullptr);
    EXPECT_EQ(compactText(f->function->params->next->first), "4"); // q's default
    EXPECT_EQ(compactText(f->function->locals), "l -> nil");
    EXPECT_EQ(messages(),
              "Zumbrelo compile warning in file DIR/t.zmb at line 7 (around column 16):\n"
              "    arglist reference outside function converted to speclist\n"
              "Zumbrelo compile warning in file DIR/t.zmb at line 7 (around column 19):\n"
              "    undefined variable u assumed speclist tag\n");
    EXPECT_TRUE(isSymbol(Engine::instance().globals().find("G"), SymType::Variable));
}
