/*
 * Tests how TreeArena owns nodes, plus the behaviour and debug dumps of statement and procedure
 * nodes. CountedStmt and CountedExpr increase a per-id tally in destructions() when destroyed,
 * which shows how often each node was freed. The arena tests build a partial tree, throw from
 * inside it, and check that the arena frees every node exactly once when it is cleared or goes out
 * of scope. The TreeDump fixture captures dump output through ScopedDebugTarget and checks that
 * the shared indentation is back to empty after each dump.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "language/BuiltIns.h"
#include "language/ExprCall.h"
#include "language/ExprConst.h"
#include "language/ProcNodes.h"
#include "language/StmtNodes.h"
#include "language/SymbolTable.h"
#include "language/TreeArena.h"
#include "language/Types.h"

namespace {

// Counts how often each instance is destroyed, by an id each is given when made: the
// address of a freed node may be handed to the next one.
std::map<int, int>& destructions()
{
    // The map is a function-local static shared by every test; each test that counts clears it
    // first.
    static std::map<int, int> counts;
    return counts;
}

int nextId()
{
    static int last = 0;
    // Ids start at 1, rise across the whole run and are never reused.
    return ++last;
}

class CountedStmt : public StmtNode {
public:
    ~CountedStmt() override { ++destructions()[id]; }
    void dump(int) const override {}
    // Each object takes its id from nextId when it is constructed.
    const int id = nextId();
};

class CountedExpr : public LvalueExpr {
public:
    // This is an Integer lvalue, so it can serve both as a FOR variable and as a case value.
    CountedExpr() : LvalueExpr(TypeList::integerType()) {}
    ~CountedExpr() override { ++destructions()[id]; }
    void dump(int) const override {}
    const int id = nextId();
};

// Builds a partial tree as the reductions would and abandons it with an exception, as a
// fatal compile error does.
void buildAndAbandon(TreeArena& arena, std::vector<int>& made)
{
    auto* variable = arena.make<CountedExpr>();
    auto* body = arena.make<CountedStmt>();
    auto* loop = arena.make<ForNode>();
    // The loop refers to the variable and to two constants; the step is left null.
    loop->setParts(variable, arena.make<IntConst>(1), arena.make<IntConst>(10), nullptr);
    loop->getBody()->addLast(body);
    auto* select = arena.make<SelectNode>();
    auto* values = arena.make<ExprList>();
    values->addLast(variable); // shared: still freed once
    select->addCase(arena.make<CaseClause>(values));
    select->addCase(arena.make<CaseClause>());
    // The built-in LEN with one argument, called with a single string constant.
    FuncExpr* call = makeBuiltInCall(arena, *findBuiltInSignature("LEN", 1), {arena.make<StringConst>("x")});
    auto* statement = arena.make<CallNode>(*call);
    loop->getBody()->addLast(statement);
    // The ids are recorded before the throw, because the caller cannot reach the nodes afterwards.
    made = {variable->id, body->id};
    throw std::runtime_error("fatal compile error");
}

TEST(TreeArena, FreesEveryNodeOnceOnEveryPath)
{
    TypeList::instance().reset();
    destructions().clear();
    std::vector<int> made;
    {
        TreeArena arena;
        // The exception leaves the partial tree inside the arena, which is still alive here.
        EXPECT_THROW(buildAndAbandon(arena, made), std::runtime_error);
        EXPECT_EQ(arena.symbolCount(), 1u) << "the built-in procedure belongs to the arena";
        EXPECT_GT(arena.nodeCount(), 10u);
        EXPECT_TRUE(destructions().empty()) << "nodes never free the nodes they refer to";
    }
    // Destroying the arena frees each counted node exactly once, including the variable that both
    // the loop and the case list point to.
    ASSERT_EQ(made.size(), 2u);
    for (const int node : made)
        EXPECT_EQ(destructions()[node], 1);

    TreeArena reused;
    reused.make<CountedStmt>();
    // clear frees the nodes made so far and leaves the arena usable. Together with the two earlier
    // ids, that makes three entries; the second reused node lives until the test ends.
    reused.clear();
    EXPECT_EQ(reused.nodeCount(), 0u);
    reused.make<CountedStmt>();
    EXPECT_EQ(destructions().size(), 3u);
}

TEST(TreeArena, NodesOnTheStackAreNotTracked)
{
    TypeList::instance().reset();
    destructions().clear();
    TreeArena arena;
    {
        // This node lives on the stack, outside any arena, and is destroyed by its scope. Only its
        // id appears in the tally afterwards.
        CountedStmt local;
        IfClause clause(nullptr);
        clause.getBody()->addLast(&local);
    }
    EXPECT_EQ(arena.nodeCount(), 0u);
    EXPECT_EQ(destructions().size(), 1u);
}

TEST(TreeNodes, InitBodyAcceptsSuperInitOnlyFirst)
{
    TypeList::instance().reset();
    // An empty init body accepts a super init call and reports hasSuperInitCall as true.
    InitBodyNode fresh;
    EXPECT_TRUE(fresh.acceptSuperInitCall());
    EXPECT_TRUE(fresh.hasSuperInitCall());

    CountedStmt statement;
    InitBodyNode used;
    // Once a statement is added, both are false. The same stack statement is added to two bodies
    // here because bodies do not free what they hold.
    used.addLast(&statement);
    EXPECT_FALSE(used.acceptSuperInitCall());
    EXPECT_FALSE(used.hasSuperInitCall());

    InitBodyNode afterPrologue;
    afterPrologue.addLast(&statement);
    afterPrologue.setHasStatements(false); // the prologue does not count
    EXPECT_TRUE(afterPrologue.acceptSuperInitCall());

    BodyNode plain;
    // A plain BodyNode refuses the call even when empty.
    EXPECT_FALSE(plain.acceptSuperInitCall());
    EXPECT_FALSE(plain.hasSuperInitCall());
}

TEST(TreeNodes, CallStatementsKnowInitCalls)
{
    TypeList::instance().reset();
    TreeArena arena;
    ClassSymbol base("Base", nullptr);
    base.setType(TypeList::instance().getUserType("Base", nullptr, &base));
    UserProcSymbol drive("drive", nullptr, SymbolToken::SubID, nullptr);
    auto* self = arena.make<CountedExpr>();
    auto* super = arena.make<SuperExpr>(base.getType(), self);

    // A call counts as an init call when it calls an init procedure, and as a super init call only
    // when its object is also a SuperExpr.
    CallNode superInit(FuncExpr(base.getInitProc(), super, nullptr));
    EXPECT_TRUE(superInit.isSuperInitCall());
    EXPECT_TRUE(superInit.isInitCall());
    CallNode otherInit(FuncExpr(base.getInitProc(), self, nullptr));
    EXPECT_FALSE(otherInit.isSuperInitCall());
    EXPECT_TRUE(otherInit.isInitCall());
    CallNode plain(FuncExpr(&drive, super, nullptr));
    EXPECT_FALSE(plain.isSuperInitCall());
    EXPECT_FALSE(plain.isInitCall());
    // A call of a user procedure reports side effects.
    EXPECT_TRUE(plain.getCall().hasSideEffects()) << "a call of a script procedure";
    // The call was made with a null argument list, yet getArgs returns an empty list.
    EXPECT_EQ(plain.getCall().getArgs()->size(), 0u) << "the copy has its own empty list";
}

TEST(TreeNodes, ProcedureNodesHoldTheirBodies)
{
    TypeList::instance().reset();
    UserProcSymbol speed("Speed", TypeList::floatType(), SymbolToken::FuncID, nullptr);
    auto* function = static_cast<FunctionNode*>(speed.getNode());
    // The result type comes from the result variable, so it stays null until setResultVariable is
    // called.
    EXPECT_EQ(function->getResultType(), nullptr);
    VarSymbol result("Speed", TypeList::floatType(), SymbolToken::LocalID);
    function->setResultVariable(&result);
    EXPECT_EQ(function->getResultType(), TypeList::floatType());
    // For a function node, getBody and getProcBody return the same body.
    EXPECT_EQ(function->getBody(), function->getProcBody());

    ClassSymbol robot("Robot", nullptr);
    InitProcNode* init = robot.getInitProc()->getInitNode();
    // hasThisVariable stays false until setThisVariable is called.
    EXPECT_FALSE(init->hasThisVariable());
    init->setThisVariable(&result);
    EXPECT_TRUE(init->hasThisVariable());
    // The private initialisers have a body of their own, separate from the main body.
    EXPECT_NE(init->getPrivateInit(), init->getBody());
}

// Dumps to a string.
class TreeDump : public ::testing::Test {
protected:
    void SetUp() override { TypeList::instance().reset(); }
    std::string dumpOf(const TreeNode& node)
    {
        std::ostringstream out;
        ScopedDebugTarget target(&out);
        node.dump(0);
        EXPECT_EQ(dumpIndent(), "") << "the indentation is restored";
        return out.str();
    }
    TreeArena arena;
};

TEST_F(TreeDump, SelectWritesItsCaseValuesOnOneLineEach)
{
    auto* select = arena.make<SelectNode>();
    select->setSelector(arena.make<IntConst>(7));
    auto* values = arena.make<ExprList>();
    values->addLast(arena.make<IntConst>(1));
    values->addLast(arena.make<IntConst>(2));
    select->addCase(arena.make<CaseClause>(values));
    select->addCase(arena.make<CaseClause>());
    // The selector is dumped indented. Each case writes "case", its values separated by ",", then
    // ":" and its body; the case with no values writes only ":" and its body.
    EXPECT_EQ(dumpOf(*select), "SelectNode\n"
                               "  IntConst (7)\n"
                               "case   IntConst (1)\n"
                               ",   IntConst (2)\n"
                               ":\n"
                               "  BodyNode\n"
                               ":\n"
                               "  BodyNode\n");
}

TEST_F(TreeDump, ElseClauseAndBareDoLoop)
{
    auto* conditional = arena.make<IfNode>();
    conditional->addClauseLast(arena.make<IfClause>(arena.make<IntConst>(IntConst::Boolean, 1)));
    conditional->addClauseLast(arena.make<IfClause>(nullptr));
    auto* loop = arena.make<DoNode>();
    loop->label = "DO";
    conditional->clauses().back()->getBody()->addLast(loop);
    loop->getBody()->addLast(arena.make<ExitNode>(loop));
    loop->getBody()->addLast(arena.make<EndProlog>());
    // A clause with no condition prints "NULL condition". A DoNode with no top or end condition
    // prints NULL for both, and an ExitNode prints the label of the loop it leaves.
    EXPECT_EQ(dumpOf(*conditional), "IfNode\n"
                                    "  IfClause \n"
                                    "    IntConst (1)\n"
                                    "    BodyNode\n"
                                    "  IfClause \n"
                                    "    NULL condition\n"
                                    "    BodyNode\n"
                                    "      DoNode\n"
                                    "        top NULL\n"
                                    "        end NULL\n"
                                    "        BodyNode\n"
                                    "          ExitNode for DO\n"
                                    "          EndProlog ------\n");
}

TEST_F(TreeDump, CallOnSuperOmitsNameAndArguments)
{
    ClassSymbol base("Base", nullptr);
    base.setType(TypeList::instance().getUserType("Base", nullptr, &base));
    UserProcSymbol drive("drive", nullptr, SymbolToken::SubID, nullptr);
    auto* self = arena.make<NullConst>();
    auto* args = arena.make<ExprList>();
    args->addFirst(arena.make<StringConst>("fast"));
    CallNode onSuper(FuncExpr(&drive, arena.make<SuperExpr>(base.getType(), self), args));
    CallNode onObject(FuncExpr(&drive, self, args));
    // Through a SuperExpr, only the object is dumped, with no procedure name or arguments; on any
    // other object, the name and argument list follow.
    EXPECT_EQ(dumpOf(onSuper), "CallNode\n"
                               "  FuncExpr\n"
                               "    on\n"
                               "      SuperExpr\n");
    EXPECT_EQ(dumpOf(onObject), "CallNode\n"
                                "  FuncExpr\n"
                                "    on\n"
                                "      null\n"
                                "    drive(\n"
                                "      ExprList\n"
                                "        StringConst (fast)\n"
                                "    )\n");
}

TEST_F(TreeDump, InitProcedureWithPrivateInitialisers)
{
    ClassSymbol robot("Robot", nullptr);
    InitProcNode* init = robot.getInitProc()->getInitNode();
    init->getBody()->addLast(arena.make<EndInitProlog>());
    // An init node dumps its procedure node, whose InitBodyNode adds a hasSuperInitCall line, and
    // then the private initialisers under "privateInit:".
    EXPECT_EQ(dumpOf(*init), "InitProcNode\n"
                             "  ProcNode\n"
                             "    InitBodyNode\n"
                             "      hasSuperInitCall no\n"
                             "      BodyNode\n"
                             "        EndProlog ------\n"
                             "privateInit:\n"
                             "  BodyNode\n");
}

} // namespace
