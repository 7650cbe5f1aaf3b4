/*
 * Checks the instruction listings the code generator produces for FOR, SELECT, IF and DO
 * statements, EXIT across nested blocks, method frames and init prologues, calls, and
 * internal-error reports. Each test builds a tree by hand with the Builder fixture's arena and
 * symbol helpers, generates it, and either compares the whole listing or searches it for a run of
 * instructions. Tests that generate a second tree into a fresh CodeStream call
 * resetCodeStreamState first, so that its labels again start at $L1.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LogCapture.h"
#include "TreeBuilder.h"
#include "language/CodeGen.h"
#include "language/InternalError.h"

using tree_test::Lines;

namespace {

class StatementCode : public tree_test::Builder {
protected:
    // Builds a FOR node labelled FOR over the given variable; a null step leaves the step to the
    // generator, which then counts up by one.
    ForNode* forLoop(VarSymbol* variable, ExprNode* start, ExprNode* final, ExprNode* step)
    {
        auto* loop = arena.make<ForNode>();
        loop->label = "FOR";
        loop->setParts(var(variable), start, final, step);
        return loop;
    }
};

TEST_F(StatementCode, ForWithoutStepCountsUpByOne)
{
    VarSymbol* i = local("i", TypeList::integerType());
    ForNode* loop = forLoop(i, integer(1), integer(10), nullptr);
    // The start value is stored through the variable's reference. That reference stays on the
    // stack with the final value and the step, and the three POPs at $L2 drop them. Each pass
    // compares the final value with the variable and leaves on IFLT once the variable has passed
    // it, e.g. when i reaches 11 against 10.
    EXPECT_EQ(generate(*loop), (Lines{"GETFRAME", "LDRFIELD i", "DUP", "LDICONST_1", "SWAP", "SETIREF",
                                      "BIPUSH 10", "LDICONST_1", "$L1:", "RDUP 1", "RDUP 3", "GETIREF", "ICMP",
                                      "IFLT $L2", "RDUP 2", "GETIREF", "RDUP 1", "IADD", "RDUP 3", "SETIREF",
                                      "GOTO $L1", "$L2:", "POP", "POP", "POP"}));
}

TEST_F(StatementCode, ForLeavesByTheConstantStepsSign)
{
    // One case per step form: the variable's type, the step (null for none) and the jump expected
    // right after the compare.
    struct Case {
        bool floatVariable;
        ExprNode* step;
        const char* exitJump;
    };
    VarSymbol* i = local("i", TypeList::integerType());
    VarSymbol* f = local("f", TypeList::floatType());
    // real() gives a positive constant, so the negative Float step is made by negating 0.5
    // afterwards.
    FloatConst* negativeHalf = real(0.5f);
    negativeHalf->negate();
    const Case cases[] = {
        {false, nullptr, "IFLT $L2"},      {false, integer(-1), "IFGT $L2"}, {false, integer(2), "IFLT $L2"},
        {true, real(0.5f), "IFLT $L2"},    {true, negativeHalf, "IFGT $L2"},
    };
    for (const Case& c : cases) {
        CodeStream stream;
        // Each case restarts label numbering, so the loop's exit label is $L2 in every case.
        resetCodeStreamState();
        ForNode* loop = forLoop(c.floatVariable ? f : i, integer(0), integer(3), c.step);
        loop->xgen(stream);
        const Lines lines = tree_test::listing(stream);
        // Only the instruction after the first compare is checked: a positive step, or no step,
        // exits on IFLT, and a negative one exits on IFGT.
        const auto compare = std::find(lines.begin(), lines.end(), c.floatVariable ? "FCMP" : "ICMP");
        ASSERT_NE(compare, lines.end());
        EXPECT_EQ(*std::next(compare), c.exitJump);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "THROW"), 0) << "a constant step needs no check";
    }
}

TEST_F(StatementCode, ForWithVariableStepChecksForZeroAndPicksTheDirection)
{
    VarSymbol* i = local("i", TypeList::integerType());
    VarSymbol* s = local("s", TypeList::integerType());
    ForNode* loop = forLoop(i, integer(1), integer(9), var(s));
    // A step held in a variable is unknown until run time, so it is tested before the loop: zero
    // reaches THROW, and any other value jumps to the loop top $L1. Inside the loop, the step's
    // sign chooses the operand order. For s = 2, IFGT skips the SWAP and the compare works as in
    // the upward loop. For a negative s, the operands are swapped, so the same ICMP/IFLT leaves
    // once the variable has passed the final value downwards.
    EXPECT_EQ(generate(*loop), (Lines{"GETFRAME", "LDRFIELD i", "DUP", "LDICONST_1", "SWAP", "SETIREF",
                                      "BIPUSH 9", "GETFRAME", "GETIFIELD s", "DUP", "IFNE $L1", "THROW", "$L1:",
                                      "RDUP 1", "RDUP 3", "GETIREF", "RDUP 2", "IFGT $L3", "SWAP", "$L3:", "ICMP",
                                      "IFLT $L2", "RDUP 2", "GETIREF", "RDUP 1", "IADD", "RDUP 3", "SETIREF",
                                      "GOTO $L1", "$L2:", "POP", "POP", "POP"}));
}

TEST_F(StatementCode, ForWithVariableFloatStepComparesInFloat)
{
    // A step of 0.5 must neither throw nor count as a negative step.
    VarSymbol* f = local("f", TypeList::floatType());
    VarSymbol* s = local("s", TypeList::floatType());
    ForNode* loop = forLoop(f, integer(0), integer(1), var(s));
    const Lines lines = generate(*loop);
    // The zero test on a Float step compares against a float zero with FCMP instead of testing the
    // raw value with IFNE.
    const Lines check{"GETFFIELD s", "DUP", "LDFCONST_0", "FCMP", "IFNE $L1", "THROW"};
    EXPECT_NE(std::search(lines.begin(), lines.end(), check.begin(), check.end()), lines.end());
    // The direction test also uses FCMP, so 0.5 counts as positive. No F2I may appear, because a
    // Float variable keeps the fractional step.
    const Lines direction{"RDUP 2", "LDFCONST_0", "FCMP", "IFGT $L3", "SWAP", "$L3:", "FCMP", "IFLT $L2"};
    EXPECT_NE(std::search(lines.begin(), lines.end(), direction.begin(), direction.end()), lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "F2I"), 0);
}

TEST_F(StatementCode, ForWithATruncatedFloatStepChecksAtRunTime)
{
    // STEP 0.5 on an Integer variable becomes 0: without the check the loop never ends.
    VarSymbol* i = local("i", TypeList::integerType());
    ForNode* loop = forLoop(i, integer(1), integer(9), real(0.5f));
    const Lines lines = generate(*loop);
    // Unlike the constant steps in the sign test, this step passes through F2I first, so the
    // converted value gets the run-time zero check.
    const Lines check{"LDFC2 0.5", "F2I", "DUP", "IFNE $L1", "THROW"};
    EXPECT_NE(std::search(lines.begin(), lines.end(), check.begin(), check.end()), lines.end());
}

TEST_F(StatementCode, SelectTestsEachValueOfACase)
{
    VarSymbol* x = local("x", TypeList::integerType());
    auto* select = arena.make<SelectNode>();
    select->setSelector(var(x));
    auto* values = arena.make<ExprList>();
    for (int32_t v : {1, 2, 3})
        values->addLast(integer(v));
    select->addCase(arena.make<CaseClause>(values));
    select->addCase(arena.make<CaseClause>());
    // The values of one case share the body label $L2: every value but the last jumps there on
    // IFEQ, and the last uses IFNE to go on to the next case at $L3. The selector is duplicated
    // before each compare and dropped by the single POP after $L1. The clause without values adds
    // labels and a jump to the end, but no test.
    EXPECT_EQ(generate(*select),
              (Lines{"GETFRAME", "GETIFIELD x", "DUP", "LDICONST_1", "ICMP", "IFEQ $L2", "DUP", "BIPUSH 2", "ICMP",
                     "IFEQ $L2", "DUP", "BIPUSH 3", "ICMP", "IFNE $L3", "$L2:", "GOTO $L1", "$L3:", "$L4:",
                     "GOTO $L1", "$L5:", "$L1:", "POP"}));
}

TEST_F(StatementCode, ExitFromDoThroughSelectInsideFor)
{
    VarSymbol* i = local("i", TypeList::integerType());
    VarSymbol* x = local("x", TypeList::integerType());
    auto* loop = arena.make<DoNode>();
    loop->label = "DO";
    ForNode* inner = forLoop(i, integer(1), integer(2), nullptr);
    inner->parent = loop;
    loop->getBody()->addLast(inner);
    auto* select = arena.make<SelectNode>();
    select->setSelector(var(x));
    auto* values = arena.make<ExprList>();
    values->addLast(integer(1));
    auto* arm = arena.make<CaseClause>(values);
    arm->parent = inner; // the SELECT itself is never on the control stack
    select->addCase(arm);
    inner->getBody()->addLast(select);
    auto* leaveDo = arena.make<ExitNode>(loop);
    leaveDo->parent = arm;
    auto* leaveFor = arena.make<ExitNode>(inner);
    leaveFor->parent = arm;
    arm->getBody()->addLast(leaveDo);
    arm->getBody()->addLast(leaveFor);

    const Lines lines = generate(*loop);
    // DO: $L1 top, $L2 exit; FOR: $L3 top, $L4 exit.
    const Lines leaveDoCode{"POP", "POP", "POP", "POP", "GOTO $L2"};
    const auto found = std::search(lines.begin(), lines.end(), leaveDoCode.begin(), leaveDoCode.end());
    ASSERT_NE(found, lines.end());
    // Leaving only the FOR pops just the selector; the FOR's three values are dropped after its
    // own exit label, as in the first test.
    EXPECT_EQ(*std::next(found, 5), "POP") << "leaving the FOR drops only the selector";
    EXPECT_EQ(*std::next(found, 6), "GOTO $L4");
    EXPECT_EQ(lines.back(), "$L2:");
    EXPECT_EQ(loop->exitInfo, nullptr) << "exit records are cleared afterwards";
}

TEST_F(StatementCode, IfClausesJumpOverTheRest)
{
    VarSymbol* flag = local("flag", TypeList::booleanType());
    auto* single = arena.make<IfNode>();
    single->addClauseLast(arena.make<IfClause>(var(flag)));
    // A lone clause needs no jump past later clauses, so its body label falls straight through to
    // the false label and the end label.
    EXPECT_EQ(generate(*single), (Lines{"GETFRAME", "GETIFIELD flag", "IFEQ $L3", "$L2:", "$L3:", "$L1:"}));

    CodeStream stream;
    resetCodeStreamState();
    auto* chain = arena.make<IfNode>();
    chain->addClauseLast(arena.make<IfClause>(var(flag)));
    // An IntConst of kind Boolean with value 0 is a FALSE condition, and the clause with a null
    // condition generates no test.
    chain->addClauseLast(arena.make<IfClause>(arena.make<IntConst>(IntConst::Boolean, 0)));
    chain->addClauseLast(arena.make<IfClause>(nullptr));
    chain->xgen(stream);
    // Every clause but the last ends with GOTO $L1 to skip the rest. The FALSE clause's test
    // becomes an unconditional jump to its own false label.
    EXPECT_EQ(tree_test::listing(stream), (Lines{"GETFRAME", "GETIFIELD flag", "IFEQ $L3", "$L2:", "GOTO $L1", "$L3:",
                                                 "GOTO $L5", "$L4:", "GOTO $L1", "$L5:", "$L1:"}))
        << "FALSE as a condition is one GOTO to the false label";
}

TEST_F(StatementCode, DoLoopConditions)
{
    VarSymbol* flag = local("flag", TypeList::booleanType());
    auto* loop = arena.make<DoNode>();
    // The top condition leaves for $L2 when flag is false. The bottom condition, a NOT of flag,
    // gets no negation instruction: it jumps back to $L1 on IFEQ, so the loop repeats while flag
    // is false.
    loop->setConditions(var(flag), arena.make<NotExpr>(TypeList::booleanType(), var(flag)));
    EXPECT_EQ(generate(*loop), (Lines{"$L1:", "GETFRAME", "GETIFIELD flag", "IFEQ $L2", "$L3:", "GETFRAME",
                                      "GETIFIELD flag", "IFEQ $L1", "$L2:"}));

    CodeStream stream;
    resetCodeStreamState();
    auto* forever = arena.make<DoNode>();
    auto* counter = arena.make<DoNode>();
    counter->setConditions(integer(1), nullptr);
    // Both loops go into one stream after a single reset, so the second loop's labels continue
    // from $L3. The loop without conditions is a bare jump back to its top, still followed by its
    // exit label.
    forever->xgen(stream);
    counter->xgen(stream);
    EXPECT_EQ(tree_test::listing(stream), (Lines{"$L1:", "GOTO $L1", "$L2:", "$L3:", "LDICONST_1", "IFEQ $L4",
                                                 "$L5:", "GOTO $L3", "$L4:"}))
        << "an Integer condition is generated as a value and tested";
}

TEST_F(StatementCode, MethodShapeAndPrologue)
{
    VarSymbol* p = local("p", TypeList::integerType());
    BodyNode* body = run->getNode()->getBody();
    body->addLast(arena.make<SetNode>(var(self), arena.make<ParamExpr>(robot->getType())));
    body->addLast(arena.make<SetNode>(var(p), arena.make<ParamExpr>(TypeList::integerType())));
    body->addLast(arena.make<EndProlog>());
    // The method first makes its frame with B2CPUSH, NEWOBJ and SETFRAME. ParamExpr emits nothing,
    // so each parameter is stored, in SetNode order, straight from the value already on the stack.
    // $L1 before RETURN is the method's end label.
    EXPECT_EQ(generate(*run->getNode()), (Lines{"run:", "B2CPUSH Robot.run", "NEWOBJ", "SETFRAME", "GETFRAME",
                                                "SETOFIELD THIS", "GETFRAME", "SETIFIELD p", "$L1:", "RETURN"}));
}

TEST_F(StatementCode, FunctionReturnsItsResultVariableAndExitJumpsToTheEnd)
{
    UserProcSymbol* speed = addMethod(*robot, "speed", TypeList::floatType());
    // The result variable carries the function's name and lives in its local scope; the function
    // returns by loading it after the end label.
    auto* result = speed->getLocalScope()->adopt(
        std::make_unique<VarSymbol>("speed", TypeList::floatType(), SymbolToken::LocalID));
    auto* function = static_cast<FunctionNode*>(speed->getNode());
    function->setResultVariable(result);
    function->label = "FUNCTION";
    auto* leave = arena.make<ExitNode>(function);
    leave->parent = function;
    function->getBody()->addLast(leave);
    // EXIT FUNCTION is a GOTO to the end label $L1, after which the Float result field is loaded
    // and returned.
    EXPECT_EQ(generate(*function), (Lines{"speed:", "B2CPUSH Robot.speed", "NEWOBJ", "SETFRAME", "GOTO $L1", "$L1:",
                                          "GETFRAME", "GETFFIELD speed", "RETURN"}));
}

TEST_F(StatementCode, InitRunsThePrivateInitialisersAfterItsPrologue)
{
    InitProcSymbol* init = robot->getInitProc();
    robot->getMembers()->add(init);
    GeneralSymbolTable* scope = robot->getMembers()->makeChildScope();
    // THIS is the init procedure's only parameter and lives in a child scope of the members, which
    // becomes its parameter scope before the frame is attached.
    auto* initSelf = scope->adopt(std::make_unique<VarSymbol>("THIS", robot->getType(), 0));
    auto* grid = robot->getMembers()->adopt(
        std::make_unique<ArraySymbol>("grid", TypeList::integerType(), SymbolToken::VarID));
    init->setParameters(scope);
    attachFrame(*robot, *init, scope);
    InitProcNode* node = init->getInitNode();
    node->setThisVariable(initSelf);
    // The private initialiser sizes grid with the Float constant 4.0, which appears as LDFC2 4
    // then F2I before NEWIARRAY.
    node->getPrivateInit()->addLast(arena.make<SetNode>(
        arena.make<DotLvalue>(arena.make<ThisExpr>(robot), grid),
        arena.make<NewArrayExpr>(TypeList::integerType(), real(4.0f))));
    node->getBody()->addLast(arena.make<SetNode>(var(initSelf), arena.make<ParamExpr>(robot->getType())));
    auto* prologueEnd = arena.make<EndInitProlog>();
    // An EndInitProlog outside an init node is reported instead of generated, as the broken-tree
    // test checks.
    prologueEnd->parent = node;
    node->getBody()->addLast(prologueEnd);
    // The private initialisers are emitted where EndInitProlog stands, after THIS is stored, so
    // their GETOFIELD THIS reads the stored object.
    EXPECT_EQ(generate(*node), (Lines{"init:", "B2CPUSH Robot.init", "NEWOBJ", "SETFRAME", "GETFRAME",
                                      "SETOFIELD THIS", "LDFC2 4", "F2I", "NEWIARRAY", "GETFRAME", "GETOFIELD THIS",
                                      "SETOFIELD grid", "$L1:", "RETURN"}));
}

TEST_F(StatementCode, CallsDropUnusedResultsAndExecCallsHandlers)
{
    UserProcSymbol* speed = addMethod(*robot, "speed", TypeList::floatType());
    VarSymbol* h = local("h", TypeList::handlerType());
    auto* callFunction = arena.make<CallNode>(FuncExpr(speed, var(self), nullptr));
    auto* callSub = arena.make<CallNode>(FuncExpr(run, var(self), nullptr));
    auto* exec = arena.make<CallIndNode>(var(h));
    // These two calls write into the fixture's own stream, which generate then lists, so the
    // expected listing covers all three statements in order.
    callFunction->xgen(code);
    callSub->xgen(code);
    // The function's unused result is dropped with POP, the sub call leaves nothing to drop, and
    // EXEC loads the handler variable and calls it with INVOKEINDIRECT.
    EXPECT_EQ(generate(*exec), (Lines{"GETFRAME", "GETOFIELD THIS", "INVOKE speed", "POP", "GETFRAME",
                                      "GETOFIELD THIS", "INVOKE run", "GETFRAME", "GETOFIELD h", "INVOKEINDIRECT"}));
}

TEST_F(StatementCode, BrokenTreesAreReportedNotGenerated)
{
    LogCapture log;
    // The internal error count is not reset per test, so only the increase since this point is
    // checked.
    const uint32_t before = internalErrorCount();
    auto* loop = arena.make<DoNode>();
    auto* stray = arena.make<ExitNode>(loop); // the DO is not being generated: no exit label
    stray->parent = loop;
    auto* orphan = arena.make<ExitNode>(loop); // no parent chain up to the target
    auto* prologueEnd = arena.make<EndInitProlog>(); // not inside an init procedure
    // A broken construct adds no instructions to the listing.
    EXPECT_EQ(generate(*stray), Lines{});
    orphan->xgen(code);
    prologueEnd->xgen(code);
    // The three constructs raise four internal errors in all. The log is searched for each
    // condition text without tying it to a particular construct.
    EXPECT_EQ(internalErrorCount(), before + 4);
    for (const char* condition : {"egi != NULL", "node != NULL", "ipn"})
        EXPECT_TRUE(log.contains(std::string("Condition: ") + condition)) << condition;
}

TEST_F(StatementCode, ReportsListThePathToTheFailingConstruct)
{
    // The 2nd argument of a call in the 3rd statement adds two strings.
    UserProcSymbol* aim = addMethod(*robot, "aim", nullptr);
    for (const char* name : {"a", "b"})
        aim->getLocalScope()->adopt(std::make_unique<VarSymbol>(name, TypeList::stringType(), SymbolToken::ParmID));
    GeneralSymbolTable parameters;
    aim->setParameters(aim->getLocalScope());
    VarSymbol* x = local("x", TypeList::integerType());
    BodyNode* body = run->getNode()->getBody();
    body->addLast(arena.make<SetNode>(var(self), arena.make<ParamExpr>(robot->getType())));
    body->addLast(arena.make<EndProlog>());
    body->addLast(arena.make<SetNode>(var(x), integer(1)));
    body->addLast(arena.make<SetNode>(var(x), integer(2)));
    // The generator refuses to add two strings, which the expected condition text in the log
    // reports.
    auto* bad = arena.make<PlusExpr>(TypeList::stringType(), arena.make<StringConst>("a"), arena.make<StringConst>("b"));
    body->addLast(arena.make<CallNode>(FuncExpr(aim, var(self), args({arena.make<StringConst>("ok"), bad}))));

    LogCapture log;
    CodeStream stream;
    EXPECT_FALSE(generateCode(*classes, stream)) << "an internal error fails the compilation";
    const std::string text = log.text();
    for (const char* line : {"Condition: NULL == \"Illegal to \" \"add\" \" this type!\"", "in 2nd argument expression",
                             "in call to aim", "in CALL statement", "the 3rd statement", "compiling Robot.run"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The trace is printed from the innermost frame outwards, so the argument frame comes before
    // the procedure frame.
    EXPECT_LT(text.find("in 2nd argument expression"), text.find("compiling Robot.run")) << "newest frame first";
}

} // namespace
