/*
 * Tests expression tree nodes built through the tree_test::Builder fixture, whose arena makes
 * every node and whose helpers create constants, variables, locals and methods. The cases cover
 * compile-time folding with foldConstants, negation and sign tests on constants, which nodes
 * report side effects, the result type each node class computes, the text dump() writes, and how
 * xgenAs emits conversions into a CodeStream. The ExprNodes fixture adds dumpOf, which captures a
 * dump as a string, and folded, which turns a folding result into a comparable type-and-value
 * string.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "TreeBuilder.h"
#include "language/BuiltIns.h"
#include "language/ExprFolding.h"

using tree_test::Lines;

namespace {

class ExprNodes : public tree_test::Builder {
protected:
    // Dumps through the debug target set for this scope, starting at indent 0. It then checks that
    // the indent is empty again, so a dump that leaves a level open fails the test.
    std::string dumpOf(const TreeNode& node)
    {
        std::ostringstream out;
        ScopedDebugTarget target(&out);
        node.dump(0);
        EXPECT_EQ(dumpIndent(), "");
        return out.str();
    }
    // The value of a folded constant as text: "Integer 3", "Float 3.5".
    static std::string folded(const ConstExpr* constant)
    {
        // A null result means foldConstants could not fold the operands.
        if (constant == nullptr)
            return "none";
        std::ostringstream text;
        text << constant->getType()->getName() << " ";
        // Integer constants print their exact value. Any other constant goes through
        // constantAsFloat, so 7 / 2 prints as 3.5 and 1 / 0 as inf.
        if (const auto* integer = dynamic_cast<const IntConst*>(constant))
            text << integer->getValue();
        else
            text << constantAsFloat(*constant);
        return text.str();
    }
};

TEST_F(ExprNodes, FoldingOfConstants)
{
    TypeInfo* integerType = TypeList::integerType();
    TypeInfo* floatType = TypeList::floatType();
    struct Case {
        char op;
        TypeInfo* type;
        ExprNode *left, *right;
        const char* expected;
    };
    // The constant two is shared by several cases, so the check after the loop can tell whether
    // folding changed an operand in place.
    IntConst* two = integer(2);
    // Integer results wrap at 32 bits: INT_MAX + 1 and 0 - INT_MIN both give INT_MIN, and 65536 *
    // 65536 = 2^32 leaves 0. A '/' typed Float gives 3.5 for 7 / 2 and infinity for 1 / 0. Strings
    // and a variable operand give no folded constant.
    const Case cases[] = {
        {'+', integerType, integer(1), two, "Integer 3"},
        {'+', floatType, integer(1), real(2.5f), "Float 3.5"},
        {'-', integerType, integer(1), two, "Integer -1"},
        {'*', integerType, integer(6), integer(7), "Integer 42"},
        {'/', floatType, integer(7), two, "Float 3.5"},
        {'/', floatType, integer(1), integer(0), "Float inf"},
        {'+', integerType, integer(INT_MAX), integer(1), "Integer -2147483648"},
        {'-', integerType, integer(0), integer(INT_MIN), "Integer -2147483648"},
        {'*', integerType, integer(65536), integer(65536), "Integer 0"},
        {'+', TypeList::stringType(), arena.make<StringConst>("a"), arena.make<StringConst>("b"), "none"},
        {'+', integerType, integer(1), var(local("x", integerType)), "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(folded(foldConstants(arena, c.op, c.type, c.left, c.right)), c.expected)
            << c.op << " " << c.expected;
    EXPECT_EQ(two->getValue(), 2) << "a subtraction leaves its operand as it was";

    // The static_cast relies on an Integer-typed fold of two integer constants yielding an
    // IntConst; 1 + 2 gives 3, and then 3 * 5 must give 15.
    IntConst* three = static_cast<IntConst*>(foldConstants(arena, '+', integerType, integer(1), two));
    EXPECT_EQ(folded(foldConstants(arena, '*', integerType, three, integer(5))), "Integer 15")
        << "a folded constant folds again";
}

TEST_F(ExprNodes, NegationOfConstants)
{
    // negate works in place and returns whether it applied. A Boolean 1 becomes -1 and keeps its
    // Boolean type, and INT_MIN negates to itself. String and null constants return false.
    IntConst* truth = arena.make<IntConst>(IntConst::Boolean, 1);
    EXPECT_TRUE(truth->negate());
    EXPECT_EQ(truth->getValue(), -1);
    EXPECT_EQ(truth->getType(), TypeList::booleanType());
    IntConst* lowest = integer(INT_MIN);
    EXPECT_TRUE(lowest->negate());
    EXPECT_EQ(lowest->getValue(), INT_MIN) << "wraps instead of overflowing";
    EXPECT_FALSE(arena.make<StringConst>("x")->negate());
    EXPECT_FALSE(arena.make<NullConst>()->negate());
    // 0.0 counts both as non-negative and as zero, and an expression over a variable is not
    // reported as zero.
    EXPECT_TRUE(real(0.0f)->isNonNegative());
    EXPECT_TRUE(real(0.0f)->isZero());
    EXPECT_FALSE(integer(-1)->isNonNegative());
    EXPECT_FALSE(var(local("x", TypeList::integerType()))->isZero());
}

TEST_F(ExprNodes, SideEffectsComeFromScriptCallsAndCreation)
{
    VarSymbol* x = local("x", TypeList::integerType());
    UserProcSymbol* speed = addMethod(*robot, "speed", TypeList::integerType());
    auto* call = arena.make<FuncExpr>(speed, var(self), nullptr);
    // RAND over a plain variable has no side effects, but the same built-in over a user method
    // call takes on the call's side effects.
    FuncExpr* pureBuiltIn = makeBuiltInCall(arena, *findBuiltInSignature("RAND", 1), {var(x)});
    FuncExpr* builtInOverCall = makeBuiltInCall(arena, *findBuiltInSignature("RAND", 1), {call});
    struct Case {
        ExprNode* node;
        bool effects;
    };
    TypeInfo* integerType = TypeList::integerType();
    // A user call inside an operand makes the whole expression report side effects, and creating
    // an object or array counts even with constant operands. HandlerExpr, ThisExpr and SuperExpr
    // report none, even when built over a call.
    const Case cases[] = {
        {call, true},
        {pureBuiltIn, false},
        {builtInOverCall, true},
        {arena.make<PlusExpr>(integerType, var(x), call), true},
        {arena.make<PlusExpr>(integerType, var(x), integer(1)), false},
        {arena.make<EqExpr>(integerType, call, integer(1)), true},
        {arena.make<NegExpr>(call), true},
        {arena.make<NotExpr>(integerType, var(x)), false},
        {arena.make<NewArrayExpr>(integerType, integer(3)), true},
        {arena.make<NewExpr>(robot, nullptr), true},
        {arena.make<DotLvalue>(call, x), true},
        {arena.make<SubscriptLvalue>(integerType, var(x), call), true},
        {arena.make<HandlerExpr>(var(self), speed), false},
        {arena.make<ThisExpr>(robot), false},
        {arena.make<SuperExpr>(robot->getType(), call), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.node->hasSideEffects(), c.effects) << dumpTypeName(*c.node);
}

TEST_F(ExprNodes, TypesOfGeneratedNodes)
{
    VarSymbol* x = local("x", TypeList::integerType());
    // '/' yields Float even between two Integer variables, while IDivExpr yields Integer even over
    // floats. ModExpr is Integer, ExpExpr is Float, and a comparison is Boolean whatever operand
    // type it is given.
    EXPECT_EQ(arena.make<DivExpr>(var(x), var(x))->getType(), TypeList::floatType());
    EXPECT_EQ(arena.make<IDivExpr>(real(1.0f), real(2.0f))->getType(), TypeList::integerType());
    EXPECT_EQ(arena.make<ModExpr>(var(x), var(x))->getType(), TypeList::integerType());
    EXPECT_EQ(arena.make<ExpExpr>(var(x), var(x))->getType(), TypeList::floatType());
    EXPECT_EQ(arena.make<LtExpr>(TypeList::integerType(), var(x), var(x))->getType(), TypeList::booleanType());
    EXPECT_EQ(arena.make<NegExpr>(real(1.0f))->getType(), TypeList::floatType());
    EXPECT_EQ(arena.make<ConcatExpr>()->getType(), TypeList::stringType());
    EXPECT_EQ(arena.make<HboundExpr>(var(x))->getType(), TypeList::integerType());
    EXPECT_EQ(arena.make<NewArrayExpr>(TypeList::floatType(), var(x))->getType(), TypeList::arrayType());
    EXPECT_EQ(arena.make<NewExpr>(robot, nullptr)->getType(), robot->getType());
    ClassSymbol* tank = makeClass("Tank", robot);
    auto* super = arena.make<SuperExpr>(robot->getType(), self);
    EXPECT_EQ(super->getType(), robot->getType());
    // A SuperExpr made from var(self) alone has the robot's type, the same as one given that type
    // explicitly.
    EXPECT_EQ(arena.make<SuperExpr>(var(self))->getType(), robot->getType());
    EXPECT_EQ(arena.make<SuperExpr>(robot->getType(), self)->getObjectExpr()->getType(), robot->getType());
    (void)tank;
}

TEST_F(ExprNodes, DumpsOfExpressions)
{
    VarSymbol* x = local("x", TypeList::integerType());
    // adopt returns the stored symbol through a base pointer, so it is cast back; grid is a Float
    // array local to run.
    ArraySymbol* grid = static_cast<ArraySymbol*>(
        run->getLocalScope()->adopt(std::make_unique<ArraySymbol>("grid", TypeList::floatType(), SymbolToken::LocalID)));
    auto* sum = arena.make<PlusExpr>(TypeList::integerType(), var(x), integer(1));
    // Each nested level is indented two more spaces. Binary operators print their symbol, and
    // IDivExpr shows as a backslash.
    EXPECT_EQ(dumpOf(*sum), "BinOpExpr +\n  VarLvalue x\n  IntConst (1)\n");
    EXPECT_EQ(dumpOf(*arena.make<IDivExpr>(var(x), integer(2))), "BinOpExpr \\\n  VarLvalue x\n  IntConst (2)\n");
    // A comparison prints as BinCondExpr with its operand type, while arithmetic prints as
    // BinOpExpr without one.
    EXPECT_EQ(dumpOf(*arena.make<LeExpr>(TypeList::floatType(), var(x), real(2.5f))),
              "BinCondExpr <= (type Float)\n  VarLvalue x\n  FloatConst (2.5)\n");
    auto* chain = arena.make<OrExpr>(TypeList::booleanType());
    chain->addOperand(arena.make<IntConst>(IntConst::Boolean, 1));
    chain->addOperand(arena.make<NotExpr>(TypeList::booleanType(), arena.make<IntConst>(IntConst::Boolean, 0)));
    // An OR chain dumps its operands under an extra ExprList level, and NotExpr prints as "not".
    EXPECT_EQ(dumpOf(*chain), "NaryCondExpr OR\n  ExprList\n    IntConst (1)\n    not\n      IntConst (0)\n");
    EXPECT_EQ(dumpOf(*arena.make<NegExpr>(var(x))), "UnOpExpr -\n  VarLvalue x\n");
    auto* element = arena.make<SubscriptLvalue>(TypeList::floatType(), var(grid), var(x));
    // A subscript puts its array two levels deeper and its index between "(" and ")" lines.
    EXPECT_EQ(dumpOf(*element), "SubscriptLvalue\n    VarLvalue grid\n  (\n    VarLvalue x\n  )\n");
    EXPECT_EQ(dumpOf(*arena.make<DotLvalue>(var(self), x)), "DotLvalue\n  VarLvalue THIS\n  .x\n");
    EXPECT_EQ(dumpOf(*arena.make<HandlerExpr>(var(self), run)), "HandlerExpr\n  VarLvalue THIS\n  run\n");
    // A NewExpr given no init procedure says so in its dump.
    EXPECT_EQ(dumpOf(*arena.make<NewExpr>(robot, nullptr)), "new Robot\n  (no init())\n");
    EXPECT_EQ(dumpOf(*arena.make<NewArrayExpr>(TypeList::floatType(), integer(4))),
              "new array(\n  IntConst (4)\n) as Float\n");
    EXPECT_EQ(dumpOf(*arena.make<DupExpr>(robot->getType(), 2)), "dup 2\n");
    EXPECT_EQ(dumpOf(*arena.make<ParamExpr>(TypeList::integerType())), "ParamExpr\n");
    // ThisExpr is marked as generated, whereas var(self) prints as VarLvalue THIS.
    EXPECT_EQ(dumpOf(*arena.make<ThisExpr>(robot)), "THIS (generated)\n");
    EXPECT_EQ(dumpOf(*arena.make<HboundExpr>(var(grid))), "HboundExpr\n  VarLvalue grid\n");
    EXPECT_EQ(dumpOf(*arena.make<NullConst>()), "null\n");
    auto* concat = arena.make<ConcatExpr>();
    concat->addOperand(arena.make<StringConst>("a b"));
    EXPECT_EQ(dumpOf(*concat), "ConcatExpr\n  ExprList\n    StringConst (a b)\n");
    // ExpExpr prints with ^ and sits one level under the assignment.
    auto* set = arena.make<SetNode>(var(x), arena.make<ExpExpr>(var(x), integer(2)));
    EXPECT_EQ(dumpOf(*set), "SetNode\n  VarLvalue x\n  BinOpExpr ^\n    VarLvalue x\n    IntConst (2)\n");
}

TEST_F(ExprNodes, XgenAsFoldsIntegerConstantsToFloat)
{
    CodeStream stream;
    // An integer constant wanted as Float is folded into a float load (LDFC2 3), while an Integer
    // variable is loaded and then converted with I2F. An integer wanted as Boolean is pushed and
    // tested with ISNE, and a Boolean 1 wanted as Integer loads as LDICONST_1.
    xgenAs(stream, TypeList::floatType(), integer(3));
    xgenAs(stream, TypeList::floatType(), var(local("x", TypeList::integerType())));
    xgenAs(stream, TypeList::booleanType(), integer(3));
    xgenAs(stream, TypeList::integerType(), arena.make<IntConst>(IntConst::Boolean, 1));
    EXPECT_EQ(tree_test::listing(stream), (Lines{"LDFC2 3", "GETFRAME", "GETIFIELD x", "I2F", "BIPUSH 3", "ISNE",
                                                 "LDICONST_1"}));
}

} // namespace
