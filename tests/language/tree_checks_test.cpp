/*
 * Tests the free functions the parser uses to build and check tree nodes: appendStatement,
 * findExitTarget, the assignment, argument-count, EXEC, array-size, FOR-step and condition checks,
 * the arithmetic, negation, NOT, comparison and AND/OR/& chain builders, and appendPrologue. Each
 * check returns a TreeCheck, which is empty on success or holds an error key plus named arguments.
 * keyOf turns the result into its key or "ok", so results compare as strings. The
 * tree_test::Builder fixture provides the arena, the robot class, self, run and helpers such as
 * integer, real, var and local.
 */
#include <gtest/gtest.h>

#include "TreeBuilder.h"
#include "language/TreeChecks.h"
#include "language/TreeProlog.h"

namespace {

std::string keyOf(const TreeCheck& check)
{
    // A TreeCheck tests true only when it holds an error.
    return check ? check->key : "ok";
}

class TreeChecks : public tree_test::Builder {
protected:
    StringConst* text(const char* value) { return arena.make<StringConst>(value); }
    // A Boolean literal is an IntConst tagged Boolean, with value 1 or 0.
    IntConst* boolean(bool value) { return arena.make<IntConst>(IntConst::Boolean, value ? 1 : 0); }
};

TEST_F(TreeChecks, SuperInitOnlyAsTheFirstStatementOfInit)
{
    ClassSymbol* tank = makeClass("Tank", robot);
    // A SuperExpr wraps self with the base type; calling the base's init through it forms a super
    // init call.
    auto* super = arena.make<SuperExpr>(robot->getType(), self);
    // Each call makes a new node, so every append gets its own statement.
    auto superInit = [&] { return arena.make<CallNode>(FuncExpr(robot->getInitProc(), super, nullptr)); };
    BodyNode* initBody = tank->getInitProc()->getNode()->getBody();

    // The super init call is allowed as the first statement of an init body. A second one gets an
    // error carrying the class and procedure names, but appendStatement appends the statement in
    // both cases.
    EXPECT_EQ(keyOf(appendStatement(*initBody, *superInit(), "Tank", "init")), "ok");
    EXPECT_TRUE(initBody->hasSuperInitCall());
    const TreeCheck late = appendStatement(*initBody, *superInit(), "Tank", "init");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->key, "CANT_CALL_SUPER_INIT_HERE");
    EXPECT_EQ(late->args, (std::vector<std::pair<std::string, std::string>>{{"class", "Tank"}, {"proc", "init"}}));
    EXPECT_EQ(initBody->statements().size(), 2u) << "appended in both cases";

    // Outside init, a super init call is refused, and an init call on any other object gives
    // CANT_CALL_INIT; a plain method call is accepted.
    EXPECT_EQ(keyOf(appendStatement(*run->getNode()->getBody(), *superInit(), "Robot", "run")),
              "CANT_CALL_SUPER_INIT_HERE");
    auto* otherInit = arena.make<CallNode>(FuncExpr(robot->getInitProc(), var(self), nullptr));
    EXPECT_EQ(keyOf(appendStatement(*run->getNode()->getBody(), *otherInit, "Robot", "run")), "CANT_CALL_INIT");
    auto* plain = arena.make<CallNode>(FuncExpr(run, var(self), nullptr));
    EXPECT_EQ(keyOf(appendStatement(*run->getNode()->getBody(), *plain, "Robot", "run")), "ok");
}

TEST_F(TreeChecks, ExitMatchesTheInnermostKeywordExactly)
{
    auto* proc = run->getNode();
    proc->label = "Sub";
    auto* outer = arena.make<DoNode>();
    outer->label = "DO";
    auto* inner = arena.make<DoNode>();
    inner->label = "DO";
    auto* loop = arena.make<ForNode>();
    loop->label = "FOR";
    // The search starts at the back of the stack, the innermost entry, and needs an exact label
    // match. So "DO" finds inner rather than outer, and "do" finds nothing and sets INVALID_EXIT
    // with the keyword as first argument. The IfClause on top is passed over.
    const std::vector<StmtNode*> stack{proc, outer, loop, inner, arena.make<IfClause>(nullptr)};
    TreeCheck error;
    EXPECT_EQ(findExitTarget(stack, "DO", error), inner);
    EXPECT_EQ(findExitTarget(stack, "FOR", error), loop);
    EXPECT_EQ(findExitTarget(stack, "Sub", error), proc);
    EXPECT_FALSE(error);
    EXPECT_EQ(findExitTarget(stack, "do", error), nullptr);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->key, "INVALID_EXIT");
    EXPECT_EQ(error->args[0].second, "do");
}

TEST_F(TreeChecks, StatementChecks)
{
    TypeInfo* integer = TypeList::integerType();
    TypeInfo* stringType = TypeList::stringType();
    // Integer from Float is accepted, and so is null into a class. String from Integer is refused
    // with both type names as arguments, and even array into array is refused.
    EXPECT_EQ(keyOf(checkAssignment(integer, TypeList::floatType())), "ok");
    EXPECT_EQ(keyOf(checkAssignment(robot->getType(), TypeList::nullType())), "ok");
    const TreeCheck wrong = checkAssignment(stringType, integer);
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->key, "INCOMPATIBLE_ASSIGNMENT");
    EXPECT_EQ(wrong->args,
              (std::vector<std::pair<std::string, std::string>>{{"lefttype", "String"}, {"righttype", "Integer"}}));
    EXPECT_EQ(keyOf(checkAssignment(TypeList::arrayType(), TypeList::arrayType())), "INCOMPATIBLE_ASSIGNMENT");

    // run takes no parameters, so two arguments fail, reporting procname, found and needs.
    const TreeCheck count = checkArgumentCount(*run, 2);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->args, (std::vector<std::pair<std::string, std::string>>{
                               {"procname", "run"}, {"found", "2"}, {"needs", "0"}}));
    EXPECT_EQ(keyOf(checkArgumentCount(*run, 0)), "ok");

    // EXEC accepts only the handler type.
    EXPECT_EQ(keyOf(checkExec(TypeList::handlerType())), "ok");
    EXPECT_EQ(keyOf(checkExec(integer)), "INVALID_EXEC");
    // An array size accepts a Float but refuses a String.
    EXPECT_EQ(keyOf(checkArraySize(TypeList::floatType(), "grid")), "ok");
    EXPECT_EQ(keyOf(checkArraySize(stringType, "grid")), "INVALID_ARRAY_SIZE");
    // A literal zero step is refused whether Integer or Float; a step held in a variable, or no
    // step at all, is accepted.
    EXPECT_EQ(keyOf(checkForStep(arena.make<IntConst>(0))), "STEP_CANT_BE_ZERO");
    EXPECT_EQ(keyOf(checkForStep(real(0.0f))), "STEP_CANT_BE_ZERO");
    EXPECT_EQ(keyOf(checkForStep(var(local("s", integer)))), "ok");
    EXPECT_EQ(keyOf(checkForStep(nullptr)), "ok");
    // A condition may be Boolean or Integer but not Float.
    EXPECT_EQ(keyOf(checkCondition(TypeList::booleanType())), "ok");
    EXPECT_EQ(keyOf(checkCondition(integer)), "ok");
    EXPECT_EQ(keyOf(checkCondition(TypeList::floatType())), "ILLEGAL_CONDITION_TYPE");
}

TEST_F(TreeChecks, ArithmeticFoldsConstantsAndRefusesNonNumbers)
{
    // Two constants fold into a single constant: 1 + 2 gives IntConst 3 of Integer type, Integer
    // plus Float folds to a Float (1 + 2.5 = 3.5), and 1 - 2 gives -1.
    TypedNode sum = buildArithmetic(arena, Arithmetic::Plus, "+", integer(1), integer(2));
    auto* three = dynamic_cast<IntConst*>(sum.node);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getValue(), 3);
    EXPECT_EQ(sum.type, TypeList::integerType());
    auto* mixed = dynamic_cast<FloatConst*>(buildArithmetic(arena, Arithmetic::Plus, "+", integer(1), real(2.5f)).node);
    ASSERT_NE(mixed, nullptr);
    EXPECT_FLOAT_EQ(mixed->getValue(), 3.5f);
    EXPECT_EQ(static_cast<IntConst*>(buildArithmetic(arena, Arithmetic::Minus, "-", integer(1), integer(2)).node)
                  ->getValue(),
              -1);
    auto* half = dynamic_cast<FloatConst*>(buildArithmetic(arena, Arithmetic::Divide, "/", integer(7), integer(2)).node);
    ASSERT_NE(half, nullptr);
    EXPECT_FLOAT_EQ(half->getValue(), 3.5f);
    TypedNode idiv = buildArithmetic(arena, Arithmetic::IntegerDivide, "\\", integer(7), integer(2));
    EXPECT_NE(dynamic_cast<IDivExpr*>(idiv.node), nullptr) << "not folded";
    EXPECT_EQ(idiv.type, TypeList::integerType());

    // + on two strings is refused with INCOMPATIBLE_TYPES, with the operator text as first
    // argument, and the builder returns the left operand as its node.
    StringConst* a = text("a");
    TypedNode strings = buildArithmetic(arena, Arithmetic::Plus, "+", a, text("b"));
    ASSERT_TRUE(strings.error);
    EXPECT_EQ(strings.error->key, "INCOMPATIBLE_TYPES");
    EXPECT_EQ(strings.error->args[0].second, "+");
    EXPECT_EQ(strings.node, a) << "the left operand is kept";
    // MOD with a Boolean operand is refused the same way.
    EXPECT_EQ(keyOf(buildArithmetic(arena, Arithmetic::Mod, "MOD", boolean(true), integer(2)).error),
              "INCOMPATIBLE_TYPES");
    VarSymbol* x = local("x", TypeList::integerType());
    // An operand that is a variable prevents folding, so x ^ 2 becomes an ExpExpr.
    EXPECT_NE(dynamic_cast<ExpExpr*>(buildArithmetic(arena, Arithmetic::Power, "^", var(x), integer(2)).node), nullptr);
}

TEST_F(TreeChecks, UnaryMinusAndNot)
{
    // Negating a constant folds it: 5 becomes -5, and true (1) becomes -1 while keeping the
    // Boolean type.
    auto* five = dynamic_cast<IntConst*>(buildNegation(arena, integer(5)).node);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->getValue(), -5);
    TypedNode minusTrue = buildNegation(arena, boolean(true));
    EXPECT_EQ(static_cast<IntConst*>(minusTrue.node)->getValue(), -1);
    EXPECT_EQ(minusTrue.type, TypeList::booleanType());
    // Negating a string constant fails with INVALID_SIGN_CHANGE and a null node. Negating a string
    // variable fails with "Unary Minus" as the first argument.
    TypedNode minusText = buildNegation(arena, text("x"));
    EXPECT_EQ(keyOf(minusText.error), "INVALID_SIGN_CHANGE");
    EXPECT_EQ(minusText.node, nullptr);
    VarSymbol* s = local("s", TypeList::stringType());
    TypedNode minusVariable = buildNegation(arena, var(s));
    ASSERT_TRUE(minusVariable.error);
    EXPECT_EQ(minusVariable.error->args[0].second, "Unary Minus");
    VarSymbol* x = local("x", TypeList::floatType());
    // A Float variable gives a NegExpr.
    EXPECT_NE(dynamic_cast<NegExpr*>(buildNegation(arena, var(x)).node), nullptr);
    // NOT keeps the Boolean type of a Boolean operand and refuses a Float variable.
    EXPECT_EQ(buildNot(arena, "NOT", boolean(false)).type, TypeList::booleanType());
    EXPECT_EQ(keyOf(buildNot(arena, "NOT", var(x)).error), "INCOMPATIBLE_TYPES");
}

TEST_F(TreeChecks, ComparisonsAndChains)
{
    // A comparison's type is taken from the left operand. So object = null is accepted, null =
    // object is refused, and 1 < 2.0 compares as Integer.
    EXPECT_EQ(keyOf(buildComparison(arena, Comparison::Eq, "=", var(self), arena.make<NullConst>()).error), "ok");
    EXPECT_EQ(keyOf(buildComparison(arena, Comparison::Eq, "=", arena.make<NullConst>(), var(self)).error),
              "INCOMPATIBLE_TYPES");
    auto* lt = dynamic_cast<LtExpr*>(buildComparison(arena, Comparison::Lt, "<", integer(1), real(2.0f)).node);
    ASSERT_NE(lt, nullptr);
    EXPECT_EQ(lt->getCompareType(), TypeList::integerType()) << "the left operand decides";

    // AND refuses a mix of Boolean and Integer; two Integers make an AndExpr of Integer type.
    EXPECT_EQ(keyOf(startChain(arena, Chain::And, "AND", boolean(true), integer(1)).error), "INCOMPATIBLE_TYPES");
    TypedNode bits = startChain(arena, Chain::And, "AND", integer(3), integer(5));
    EXPECT_NE(dynamic_cast<AndExpr*>(bits.node), nullptr);
    EXPECT_EQ(bits.type, TypeList::integerType());

    // extendChain checks a new operand against the chain's type and appends it to the node
    // startChain made. A refused operand is left out, so true OR false OR true ends with three
    // operands.
    TypedNode chain = startChain(arena, Chain::Or, "OR", boolean(true), boolean(false));
    EXPECT_EQ(keyOf(extendChain(chain.node, chain.type, "OR", boolean(true))), "ok");
    EXPECT_EQ(keyOf(extendChain(chain.node, chain.type, "OR", text("x"))), "INCOMPATIBLE_TYPES");
    EXPECT_EQ(static_cast<OrExpr*>(chain.node)->operands().size(), 3u) << "the refused operand is not added";

    // & joins strings only: a number must go through STR first, or the machine's
    // concatenation would fail at run time.
    EXPECT_EQ(keyOf(startChain(arena, Chain::Concat, "&", integer(1), integer(2)).error), "INCOMPATIBLE_TYPES");
    TypedNode texts = startChain(arena, Chain::Concat, "&", text("a"), text("b"));
    EXPECT_NE(dynamic_cast<ConcatExpr*>(texts.node), nullptr);
    EXPECT_EQ(texts.type, TypeList::stringType());
    EXPECT_EQ(keyOf(extendChain(texts.node, texts.type, "&", integer(5))), "INCOMPATIBLE_TYPES");
    EXPECT_EQ(keyOf(extendChain(texts.node, texts.type, "&", text("s"))), "ok");
    // A string followed by a number is refused as well.
    EXPECT_EQ(keyOf(startChain(arena, Chain::Concat, "&", text("a"), integer(1)).error), "INCOMPATIBLE_TYPES");
}

TEST_F(TreeChecks, PrologueTakesOverThisAndTheParameters)
{
    // addMethod gives speed an empty local scope. THIS, the parameter gear and the result local
    // speed are added, and the function is told which variable holds the result.
    UserProcSymbol* speed = addMethod(*robot, "speed", TypeList::floatType());
    GeneralSymbolTable* scope = speed->getLocalScope();
    scope->adopt(std::make_unique<VarSymbol>("THIS", robot->getType(), 0));
    scope->adopt(std::make_unique<VarSymbol>("gear", TypeList::integerType(), SymbolToken::ParmID));
    auto* result = scope->adopt(std::make_unique<VarSymbol>("speed", TypeList::floatType(), SymbolToken::LocalID));
    auto* function = static_cast<FunctionNode*>(speed->getNode());
    function->setResultVariable(result);
    // The prologue adds one SetNode per incoming value, storing a ParamExpr into THIS and then
    // gear; the result local is left out. An EndProlog marker follows.
    appendPrologue(arena, *function, *scope);
    std::ostringstream out;
    {
        ScopedDebugTarget target(&out);
        function->getBody()->dump(0);
    }
    EXPECT_EQ(out.str(), "BodyNode\n"
                         "  SetNode\n    VarLvalue THIS\n    ParamExpr\n"
                         "  SetNode\n    VarLvalue gear\n    ParamExpr\n"
                         "  EndProlog ------\n");
    EXPECT_FALSE(function->getBody()->getHasStatements()) << "the prologue is no user statement";

    InitProcNode* init = robot->getInitProc()->getInitNode();
    GeneralSymbolTable initScope;
    // For an init node, the prologue ends with an EndInitProlog whose parent is that init node.
    appendPrologue(arena, *init, initScope);
    auto* end = dynamic_cast<EndInitProlog*>(init->getBody()->statements().back());
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->parent, init);
    EXPECT_TRUE(init->getBody()->acceptSuperInitCall()) << "the super init may still come first";
}

} // namespace
