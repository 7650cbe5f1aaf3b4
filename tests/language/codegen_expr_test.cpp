/*
 * Checks the instructions that expression nodes generate, compared line by line with the listing
 * of a fresh CodeStream. valueOf runs xgen to leave the value on the stack; conditionOf runs
 * genCond, which jumps to T or F as jumpIfTrue asks. The Builder base supplies the arena, the
 * robot class with self and run, and helpers such as integer, real, var, local and args. The cases
 * cover constant forms, calls and new, SUPER, concatenation, powers, conversions, comparisons,
 * short-circuit logic and lvalues.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TreeBuilder.h"
#include "language/BuiltIns.h"
#include "language/InternalError.h"

using tree_test::Lines;

namespace {

class ExpressionCode : public tree_test::Builder {
protected:
    Lines valueOf(ExprNode* expr)
    {
        CodeStream stream;
        // Resetting for each expression makes the first generated label $L1 in every listing.
        resetCodeStreamState();
        expr->xgen(stream);
        return tree_test::listing(stream);
    }
    Lines conditionOf(ExprNode* expr, bool jumpIfTrue)
    {
        CodeStream stream;
        resetCodeStreamState();
        // These labels are never placed in the stream, so only jumps to T and F show.
        OpLabel yes("T");
        OpLabel no("F");
        expr->genCond(stream, jumpIfTrue, &yes, &no);
        return tree_test::listing(stream);
    }
};

TEST_F(ExpressionCode, ConstantForms)
{
    struct Case {
        ExprNode* constant;
        const char* code;
    };
    // Integers -1, 0 and 1 have their own opcodes, -128 to 127 use BIPUSH, -32768 to 32767 use
    // B2IPUSH, and larger values such as 40000 use a pool load; Float has its own opcodes only for
    // 0, 1 and -1, and a Boolean true loads as integer 1.
    const Case cases[] = {
        {integer(0), "LDICONST_0"},        {integer(1), "LDICONST_1"},        {integer(-1), "LDICONST_M1"},
        {integer(127), "BIPUSH 127"},      {integer(-128), "BIPUSH -128"},    {integer(128), "B2IPUSH 128"},
        {integer(-129), "B2IPUSH -129"},   {integer(32767), "B2IPUSH 32767"}, {integer(-32768), "B2IPUSH -32768"},
        {integer(40000), "LDIC2 40000"},   {real(0.0f), "LDFCONST_0"},        {real(1.0f), "LDFCONST_1"},
        {real(-1.0f), "LDFCONST_M1"},      {real(2.5f), "LDFC2 2.5"},
        {arena.make<StringConst>("a"), "LDSC2 \"a\""},
        {arena.make<NullConst>(), "LDOCONST_NULL"},
        {arena.make<IntConst>(IntConst::Boolean, 1), "LDICONST_1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueOf(c.constant), Lines{c.code});
}

TEST_F(ExpressionCode, CallConvertsArgumentsAndPushesTheReceiverLast)
{
    UserProcSymbol* aim = addMethod(*robot, "aim", nullptr);
    GeneralSymbolTable* scope = aim->getLocalScope();
    scope->adopt(std::make_unique<VarSymbol>("THIS", robot->getType(), 0));
    scope->adopt(std::make_unique<VarSymbol>("p", TypeList::floatType(), SymbolToken::ParmID));
    scope->adopt(std::make_unique<VarSymbol>("q", TypeList::floatType(), SymbolToken::ParmID));
    aim->setParameters(scope);
    VarSymbol* x = local("x", TypeList::integerType());
    auto* call = arena.make<FuncExpr>(aim, var(self), args({integer(1), var(x)}));
    // Arguments go last first: x is converted with I2F for the Float q, the constant 1 is already
    // loaded as a Float for p, and the receiver comes last.
    EXPECT_EQ(valueOf(call), (Lines{"GETFRAME", "GETIFIELD x", "I2F", "LDFCONST_1", "GETFRAME", "GETOFIELD THIS",
                                    "INVOKE aim"}));

    FuncExpr* text = makeBuiltInCall(arena, *findBuiltInSignature("STR", 1), {var(x)});
    // STR takes a Float, so x is converted; a built-in call pushes no receiver.
    EXPECT_EQ(valueOf(text), (Lines{"GETFRAME", "GETIFIELD x", "I2F", "INVOKEBUILTIN bi_str"}));
}

TEST_F(ExpressionCode, NewWithArgumentsCopiesTheObjectAsReceiver)
{
    ClassSymbol* tank = makeClass("Tank", nullptr);
    InitProcSymbol* init = tank->getInitProc();
    tank->getMembers()->add(init);
    GeneralSymbolTable* scope = tank->getMembers()->makeChildScope();
    scope->adopt(std::make_unique<VarSymbol>("THIS", tank->getType(), 0));
    scope->adopt(std::make_unique<VarSymbol>("a", TypeList::integerType(), SymbolToken::ParmID));
    scope->adopt(std::make_unique<VarSymbol>("b", TypeList::floatType(), SymbolToken::ParmID));
    init->setParameters(scope);
    auto* initCall = arena.make<FuncExpr>(init, arena.make<DupExpr>(tank->getType(), 2),
                                          args({integer(5), real(2.5f)}));
    auto* make = arena.make<NewExpr>(tank, initCall);
    EXPECT_TRUE(make->hasSideEffects());
    // After the class push and NEWOBJ, the arguments go last first, and RDUP 2 copies the new
    // object from under them as the receiver of init.
    EXPECT_EQ(valueOf(make), (Lines{"B2CPUSH Tank", "NEWOBJ", "LDFC2 2.5", "BIPUSH 5", "RDUP 2", "INVOKE init"}));
    // Without an init call, only the class push and NEWOBJ are generated.
    EXPECT_EQ(valueOf(arena.make<NewExpr>(tank, nullptr)), (Lines{"B2CPUSH Tank", "NEWOBJ"}));
}

TEST_F(ExpressionCode, SuperCallsTheParentsMethodStatically)
{
    ClassSymbol* tank = makeClass("Tank", robot);
    auto* super = arena.make<SuperExpr>(robot->getType(), self);
    // SUPER pushes THIS and then the parent class, and uses INVOKESTATIC, so Robot's run is the
    // one called.
    EXPECT_EQ(valueOf(arena.make<FuncExpr>(run, super, nullptr)),
              (Lines{"GETFRAME", "GETOFIELD THIS", "B2CPUSH Robot", "INVOKESTATIC run"}));
    EXPECT_EQ(valueOf(arena.make<HandlerExpr>(var(self), run)),
              (Lines{"GETFRAME", "GETOFIELD THIS", "BUILDHANDLER run"}));

    LogCapture log;
    const uint32_t before = internalErrorCount();
    // A handler on SUPER generates only the receiver and counts one internal error.
    EXPECT_EQ(valueOf(arena.make<HandlerExpr>(super, run)), (Lines{"GETFRAME", "GETOFIELD THIS"}))
        << "a handler on SUPER is a compile error; the machine would refuse it";
    EXPECT_EQ(internalErrorCount(), before + 1);
    (void)tank;
}

TEST_F(ExpressionCode, ConcatenationOfThreeStrings)
{
    auto* concat = arena.make<ConcatExpr>();
    for (const char* text : {"a", "b", "c"})
        concat->addOperand(arena.make<StringConst>(text));
    // The strings go on the stack last first, c, b, a, with their lengths summed along the way so
    // that NEWSTRING gets the total; three SWAP, APPENDSTRING pairs then append a, b and c in that
    // order.
    EXPECT_EQ(valueOf(concat), (Lines{"LDSC2 \"c\"", "DUP", "STRINGLENGTH", "LDSC2 \"b\"", "SWAP", "RDUP 1",
                                      "STRINGLENGTH", "IADD", "LDSC2 \"a\"", "SWAP", "RDUP 1", "STRINGLENGTH",
                                      "IADD", "NEWSTRING", "SWAP", "APPENDSTRING", "SWAP", "APPENDSTRING", "SWAP",
                                      "APPENDSTRING"}));
}

TEST_F(ExpressionCode, PowersPickTheirRoutine)
{
    VarSymbol* x = local("x", TypeList::integerType());
    VarSymbol* y = local("y", TypeList::floatType());
    const Lines base{"GETFRAME", "GETIFIELD x", "I2F"};
    auto power = [&](ExprNode* exponent) { return valueOf(arena.make<ExpExpr>(var(x), exponent)); };
    auto with = [&](Lines tail) {
        Lines lines = base;
        lines.insert(lines.end(), tail.begin(), tail.end());
        return lines;
    };
    // An integer exponent of 0 gives 1.0 outright, 1 gives the base and 2 gives DUP and FMUL;
    // other non-negative constants use _floatExpPosInt, negative constants and Integer variables
    // use _floatExpInt, and a Float exponent uses _floatExpFloat. Wherever the Integer base x is
    // evaluated, it is converted with I2F.
    EXPECT_EQ(power(integer(0)), Lines{"LDFCONST_1"}) << "the base is not evaluated";
    EXPECT_EQ(power(integer(1)), base);
    EXPECT_EQ(power(integer(2)), with({"DUP", "FMUL"}));
    EXPECT_EQ(power(integer(3)), with({"BIPUSH 3", "INVOKEBUILTIN _floatExpPosInt"}));
    EXPECT_EQ(power(integer(-1)), with({"LDICONST_M1", "INVOKEBUILTIN _floatExpInt"}));
    EXPECT_EQ(power(var(x)), with({"GETFRAME", "GETIFIELD x", "INVOKEBUILTIN _floatExpInt"}));
    EXPECT_EQ(power(var(y)), with({"GETFRAME", "GETFFIELD y", "INVOKEBUILTIN _floatExpFloat"}));
}

TEST_F(ExpressionCode, ArithmeticConvertsOperandsToTheResultType)
{
    VarSymbol* x = local("x", TypeList::integerType());
    VarSymbol* y = local("y", TypeList::floatType());
    EXPECT_EQ(valueOf(arena.make<PlusExpr>(TypeList::floatType(), var(x), var(y))),
              (Lines{"GETFRAME", "GETIFIELD x", "I2F", "GETFRAME", "GETFFIELD y", "FADD"}));
    // Dividing two integers with DIV yields a Float, so x is converted and 2 loads as a Float
    // constant; IDIV goes the other way and converts y with F2I.
    EXPECT_EQ(valueOf(arena.make<DivExpr>(var(x), integer(2))),
              (Lines{"GETFRAME", "GETIFIELD x", "I2F", "LDFC2 2", "FDIV"}));
    EXPECT_EQ(valueOf(arena.make<IDivExpr>(var(y), integer(2))),
              (Lines{"GETFRAME", "GETFFIELD y", "F2I", "BIPUSH 2", "IDIV"}));
    // MOD of two integers stays integral and needs no conversion.
    EXPECT_EQ(valueOf(arena.make<ModExpr>(var(x), integer(3))), (Lines{"GETFRAME", "GETIFIELD x", "BIPUSH 3", "IREM"}));
    EXPECT_EQ(valueOf(arena.make<NegExpr>(var(y))), (Lines{"GETFRAME", "GETFFIELD y", "FNEG"}));
    EXPECT_EQ(valueOf(arena.make<MinusExpr>(TypeList::integerType(), var(x), integer(1))),
              (Lines{"GETFRAME", "GETIFIELD x", "LDICONST_1", "ISUB"}));
}

TEST_F(ExpressionCode, IntegerComparedWithZeroNeedsNoCompare)
{
    VarSymbol* x = local("x", TypeList::integerType());
    TypeInfo* integerType = TypeList::integerType();
    // A zero on the right drops the ICMP: x itself is tested with ISEQ, or with IFNE when jumping
    // on false; a zero on the left still compares.
    EXPECT_EQ(valueOf(arena.make<EqExpr>(integerType, var(x), integer(0))), (Lines{"GETFRAME", "GETIFIELD x", "ISEQ"}));
    EXPECT_EQ(conditionOf(arena.make<EqExpr>(integerType, var(x), integer(0)), false),
              (Lines{"GETFRAME", "GETIFIELD x", "IFNE F"}));
    EXPECT_EQ(valueOf(arena.make<EqExpr>(integerType, integer(0), var(x))),
              (Lines{"LDICONST_0", "GETFRAME", "GETIFIELD x", "ICMP", "ISEQ"}));
    EXPECT_EQ(valueOf(arena.make<LtExpr>(TypeList::floatType(), var(x), integer(0))),
              (Lines{"GETFRAME", "GETIFIELD x", "I2F", "LDFCONST_0", "FCMP", "ISLT"}))
        << "a Float comparison always compares";
}

TEST_F(ExpressionCode, ComparisonJumps)
{
    VarSymbol* s = local("s", TypeList::stringType());
    TypeInfo* stringType = TypeList::stringType();
    struct Case {
        BinCondExpr* node;
        const char *value, *whenTrue, *whenFalse;
    };
    StringConst* b = arena.make<StringConst>("b");
    // Each jump taken when false uses the opposite condition, so Lt jumps with IFGE; strings are
    // compared with STRCMP before the test.
    const Case cases[] = {
        {arena.make<EqExpr>(stringType, var(s), b), "ISEQ", "IFEQ T", "IFNE F"},
        {arena.make<NeqExpr>(stringType, var(s), b), "ISNE", "IFNE T", "IFEQ F"},
        {arena.make<LtExpr>(stringType, var(s), b), "ISLT", "IFLT T", "IFGE F"},
        {arena.make<GeExpr>(stringType, var(s), b), "ISGE", "IFGE T", "IFLT F"},
        {arena.make<LeExpr>(stringType, var(s), b), "ISLE", "IFLE T", "IFGT F"},
        {arena.make<GtExpr>(stringType, var(s), b), "ISGT", "IFGT T", "IFLE F"},
    };
    const Lines operands{"GETFRAME", "GETSFIELD s", "LDSC2 \"b\"", "STRCMP"};
    for (const Case& c : cases) {
        Lines expected = operands;
        expected.push_back(c.value);
        EXPECT_EQ(valueOf(c.node), expected) << c.node->operatorText();
        expected.back() = c.whenTrue;
        EXPECT_EQ(conditionOf(c.node, true), expected) << c.node->operatorText();
        expected.back() = c.whenFalse;
        EXPECT_EQ(conditionOf(c.node, false), expected) << c.node->operatorText();
    }
}

TEST_F(ExpressionCode, AndShortCircuitsOnlyWithoutSideEffects)
{
    VarSymbol* a = local("a", TypeList::integerType());
    VarSymbol* b = local("b", TypeList::integerType());
    TypeInfo* integerType = TypeList::integerType();
    auto* pure = arena.make<AndExpr>(TypeList::booleanType());
    pure->addOperand(arena.make<LtExpr>(integerType, var(a), integer(1)));
    pure->addOperand(arena.make<LtExpr>(integerType, var(b), integer(2)));
    // With no side effects, each operand jumps to F as soon as it is false, and the first falls
    // through to $L1 for the next.
    EXPECT_EQ(conditionOf(pure, false), (Lines{"GETFRAME", "GETIFIELD a", "LDICONST_1", "ICMP", "IFGE F", "$L1:",
                                               "GETFRAME", "GETIFIELD b", "BIPUSH 2", "ICMP", "IFGE F"}));

    UserProcSymbol* check = addMethod(*robot, "check", TypeList::booleanType());
    auto* effects = arena.make<AndExpr>(TypeList::booleanType());
    effects->addOperand(arena.make<LtExpr>(integerType, var(a), integer(1)));
    effects->addOperand(arena.make<FuncExpr>(check, var(self), nullptr));
    // Because check has side effects, both operands are computed as values and joined with IAND,
    // so check runs even when a is not below 1.
    EXPECT_EQ(conditionOf(effects, false), (Lines{"GETFRAME", "GETIFIELD a", "LDICONST_1", "ICMP", "ISLT",
                                                  "GETFRAME", "GETOFIELD THIS", "INVOKE check", "IAND", "IFEQ F"}));

    auto* builtIn = arena.make<AndExpr>(TypeList::booleanType());
    builtIn->addOperand(arena.make<LtExpr>(integerType, var(a), integer(1)));
    builtIn->addOperand(arena.make<GtExpr>(
        integerType, makeBuiltInCall(arena, *findBuiltInSignature("LEN", 1), {arena.make<StringConst>("x")}),
        integer(0)));
    // lines[4] is the jump after the first compare, and lines[5] is the label before the LEN
    // compare.
    const Lines lines = conditionOf(builtIn, true);
    EXPECT_EQ(lines[4], "IFGE F") << "a built-in call without effects still short-circuits";
    EXPECT_EQ(lines[5], "$L1:");
    EXPECT_EQ(lines.back(), "IFGT T");
}

TEST_F(ExpressionCode, OrAndXorAsConditions)
{
    VarSymbol* p = local("p", TypeList::booleanType());
    VarSymbol* q = local("q", TypeList::booleanType());
    auto* either = arena.make<OrExpr>(TypeList::booleanType());
    either->addOperand(var(p));
    either->addOperand(var(q));
    // For Or jumping on false, a true first operand jumps to T at once, and only the last operand
    // jumps to F.
    EXPECT_EQ(conditionOf(either, false),
              (Lines{"GETFRAME", "GETIFIELD p", "IFNE T", "$L1:", "GETFRAME", "GETIFIELD q", "IFEQ F"}));
    auto* exclusive = arena.make<XorExpr>(TypeList::booleanType());
    exclusive->addOperand(var(p));
    exclusive->addOperand(var(q));
    // Xor has no short cut: both values are computed and joined with IXOR.
    EXPECT_EQ(conditionOf(exclusive, true),
              (Lines{"GETFRAME", "GETIFIELD p", "GETFRAME", "GETIFIELD q", "IXOR", "IFNE T"}));
    auto* negated = arena.make<NotExpr>(TypeList::booleanType(), var(p));
    // As a condition NOT inverts the jump; as a value, ISEQ turns 0 into the true result.
    EXPECT_EQ(conditionOf(negated, true), (Lines{"GETFRAME", "GETIFIELD p", "IFEQ T"}));
    EXPECT_EQ(valueOf(negated), (Lines{"GETFRAME", "GETIFIELD p", "ISEQ"}));
    // A constant true always jumps when jumping on true and generates nothing when jumping on
    // false.
    EXPECT_EQ(conditionOf(arena.make<IntConst>(IntConst::Boolean, 1), true), Lines{"GOTO T"});
    EXPECT_EQ(conditionOf(arena.make<IntConst>(IntConst::Boolean, 1), false), Lines{});
}

TEST_F(ExpressionCode, LvaluesReachVariablesMembersAndElements)
{
    ArraySymbol* grid = static_cast<ArraySymbol*>(
        run->getLocalScope()->adopt(std::make_unique<ArraySymbol>("grid", TypeList::floatType(), SymbolToken::LocalID)));
    VarSymbol* speed = robot->getMembers()->adopt(
        std::make_unique<VarSymbol>("speed", TypeList::floatType(), SymbolToken::VarID));
    auto* element = arena.make<SubscriptLvalue>(TypeList::floatType(), var(grid), integer(3));
    // An element read pushes the index and the array, takes a reference with LDRENTRY and reads
    // through it with GETFREF.
    EXPECT_EQ(valueOf(element), (Lines{"BIPUSH 3", "GETFRAME", "GETOFIELD grid", "LDRENTRY", "GETFREF"}));
    auto* member = arena.make<DotLvalue>(var(self), speed);
    EXPECT_EQ(valueOf(member), (Lines{"GETFRAME", "GETOFIELD THIS", "GETFFIELD speed"}));

    CodeStream stream;
    resetCodeStreamState();
    element->xgenset(stream);
    member->xgenl(stream);
    member->xgenset(stream);
    // As a store target the element ends with SETFREF; xgenl on a member gives an LDRFIELD
    // reference, and xgenset stores with SETFFIELD.
    EXPECT_EQ(tree_test::listing(stream),
              (Lines{"BIPUSH 3", "GETFRAME", "GETOFIELD grid", "LDRENTRY", "SETFREF", "GETFRAME", "GETOFIELD THIS",
                     "LDRFIELD speed", "GETFRAME", "GETOFIELD THIS", "SETFFIELD speed"}));
    // A Float index is emitted first, as it stands.
    EXPECT_EQ(valueOf(arena.make<SubscriptLvalue>(TypeList::floatType(), var(grid), real(1.0f))).front(), "LDFCONST_1");
    // HboundExpr reads the array's length with ARRAYLENGTH.
    EXPECT_EQ(valueOf(arena.make<HboundExpr>(var(grid))), (Lines{"GETFRAME", "GETOFIELD grid", "ARRAYLENGTH"}));
}

} // namespace
