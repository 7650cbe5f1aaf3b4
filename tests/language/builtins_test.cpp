/*
 * Checks the built-in table: findBuiltInSignature maps an upper-case keyword and an argument count
 * to a signature, from which a BuiltInProc gets its number and typed parameters and
 * makeBuiltInCall builds a FuncExpr with its result type. Calls keep their arguments last first
 * and may gain a default argument, and three exponent routines with fixed numbers fill a gap in
 * the range. Each test resets the shared TypeList first, since types are reached through its
 * singleton.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/BuiltIns.h"
#include "language/ExprCall.h"
#include "language/ExprConst.h"
#include "language/ProcNodes.h"
#include "language/TreeArena.h"
#include "language/Types.h"

namespace {

// "sA:String iB:Integer" for a procedure's parameters.
std::string parameterList(const ProcSymbol& proc)
{
    std::string text;
    // A space goes in only once text already holds an entry, so a single parameter gives no
    // leading blank.
    for (const VarSymbol* parameter : proc.getParameters())
        text += (text.empty() ? "" : " ") + parameter->getName() + ":" + parameter->getType()->getName();
    return text;
}

TEST(BuiltIns, EveryKeywordHasItsNumberParametersAndResult)
{
    TypeList::instance().reset();
    struct Case {
        const char* keyword;
        int arguments;
        int32_t number;
        const char* parameters;
        const char* result;
    };
    // MID maps to two numbers by argument count, 3 and 4, while both INSTR counts give the one
    // three-parameter signature numbered 6. Numbers 18 to 20 are missing here; they belong to the
    // exponent routines of the last test.
    const Case cases[] = {
        {"LEFT", 2, 1, "sA:String iB:Integer", "String"},
        {"RIGHT", 2, 2, "sA:String iB:Integer", "String"},
        {"MID", 2, 3, "sA:String iB:Integer", "String"},
        {"MID", 3, 4, "sA:String iB:Integer iC:Integer", "String"},
        {"LEN", 1, 5, "sA:String", "Integer"},
        {"INSTR", 2, 6, "sA:String sB:String iC:Integer", "Integer"},
        {"INSTR", 3, 6, "sA:String sB:String iC:Integer", "Integer"},
        {"CHR", 1, 7, "iA:Integer", "String"},
        {"ASC", 1, 8, "sA:String", "Integer"},
        {"VAL", 1, 9, "sA:String", "Float"},
        {"STR", 1, 10, "fA:Float", "String"},
        {"INT", 1, 11, "fA:Float", "Integer"},
        {"FRAC", 1, 12, "fA:Float", "Float"},
        {"SIN", 1, 13, "fA:Float", "Float"},
        {"COS", 1, 14, "fA:Float", "Float"},
        {"TAN", 1, 15, "fA:Float", "Float"},
        {"ATN", 1, 16, "fA:Float", "Float"},
        {"ANGLE", 2, 17, "fA:Float fB:Float", "Float"},
        {"ABS", 1, 21, "fA:Float", "Float"},
        {"SQRT", 1, 22, "fA:Float", "Float"},
        {"RAND", 1, 23, "iA:Integer", "Integer"},
        {"CLAMP", 3, 24, "fA:Float fB:Float fC:Float", "Float"},
        {"WRAP", 3, 25, "fA:Float fB:Float fC:Float", "Float"},
    };
    for (const Case& c : cases) {
        const BuiltInSignature* signature = findBuiltInSignature(c.keyword, c.arguments);
        ASSERT_NE(signature, nullptr) << c.keyword;
        BuiltInProc proc(signature->name, nullptr, signature->letters, signature->number);
        EXPECT_EQ(proc.getMemberID(), c.number) << c.keyword;
        EXPECT_EQ(parameterList(proc), c.parameters) << c.keyword;
        EXPECT_EQ(proc.getToken(), 0);
        EXPECT_FALSE(proc.isUserDefined());
        EXPECT_FALSE(proc.isInitProc());
        TreeArena arena;
        // No arguments are passed, since only the result type is read.
        FuncExpr* call = makeBuiltInCall(arena, *signature, {});
        EXPECT_EQ(call->getType()->getName(), c.result) << c.keyword;
    }
    // An argument count that no signature has and a lower-case keyword both give null.
    EXPECT_EQ(findBuiltInSignature("MID", 1), nullptr);
    EXPECT_EQ(findBuiltInSignature("left", 2), nullptr) << "the lexer hands keywords in upper case";
}

TEST(BuiltIns, CallsHoldTheArgumentsLastFirst)
{
    TypeList::instance().reset();
    TreeArena arena;
    auto* text = arena.make<StringConst>("robot");
    auto* count = arena.make<IntConst>(2);
    FuncExpr* left = makeBuiltInCall(arena, *findBuiltInSignature("LEFT", 2), {text, count});
    EXPECT_EQ(left->getReceiver(), nullptr);
    EXPECT_EQ(left->getProc()->getMemberID(), 1);
    EXPECT_EQ(left->getType(), TypeList::stringType());
    // LEFT(text, count) holds {count, text}, and the call has no receiver.
    EXPECT_EQ(left->getArgs()->exprs(), (std::list<ExprNode*>{count, text}));
    EXPECT_FALSE(left->hasSideEffects()) << "a built-in call without effects in its arguments";

    // Given two arguments, INSTR gets an IntConst 0 as its third; held last first, it sits at the
    // front of the three.
    FuncExpr* instr = makeBuiltInCall(arena, *findBuiltInSignature("INSTR", 2), {text, text});
    ASSERT_EQ(instr->getArgs()->size(), 3u);
    auto* start = dynamic_cast<IntConst*>(instr->getArgs()->exprs().front());
    ASSERT_NE(start, nullptr) << "INSTR with two arguments passes the start 0 last";
    EXPECT_EQ(start->getValue(), 0);
    EXPECT_EQ(instr->getProc()->getMemberID(), 6);
}

TEST(BuiltIns, ExponentRoutinesAndTheirEmptyFunctionNodes)
{
    TypeList::instance().reset();
    // The routines take numbers 18, 19 and 20, between ANGLE at 17 and ABS at 21, and have no
    // parameters.
    EXPECT_EQ(floatExpPosInt().getMemberID(), 18);
    EXPECT_EQ(floatExpInt().getMemberID(), 19);
    EXPECT_EQ(floatExpFloat().getMemberID(), 20);
    EXPECT_EQ(floatExpInt().getName(), "_floatExpInt");
    EXPECT_TRUE(floatExpFloat().getParameters().empty());
    EXPECT_EQ(floatExpFloat().getType(), TypeList::floatType());
    TypeList::instance().reset();
    EXPECT_EQ(floatExpFloat().getType(), TypeList::floatType()) << "refreshed after a reset";
    // Each routine is backed by a FunctionNode whose body holds no statements.
    EXPECT_NE(dynamic_cast<FunctionNode*>(floatExpFloat().getNode()), nullptr);
    EXPECT_FALSE(floatExpFloat().getNode()->getBody()->getHasStatements());
}

} // namespace
