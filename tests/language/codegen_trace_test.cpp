/*
 * Checks the text of the code generator's trace-back frames and its entering/leaving trace. Each
 * frame type prints one line naming what was being compiled, and numbered frames use English
 * ordinals. The stream test points codegenTrace at a string stream while run is generated. It
 * expects each nested xgen call to be indented two spaces deeper than its caller.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "TreeBuilder.h"
#include "language/CodeGenTrace.h"

namespace {

// Answers the single line a frame prints.
std::string printed(const TraceBack& frame)
{
    std::ostringstream out;
    frame.print(out);
    return out.str();
}

TEST(CodeGenTraceFrames, LinesAndOrdinals)
{
    TypeList::instance().reset();
    VarSymbol proc("fire", nullptr, 0);
    EXPECT_EQ(printed(ProcTraceBack(&proc)), "compiling fire\n");
    EXPECT_EQ(printed(FuncTraceBack(&proc)), "in call to fire\n");
    EXPECT_EQ(printed(StmtTraceBack("FOR")), "in FOR statement\n");
    EXPECT_EQ(printed(IfStmtTraceBack(2, "condition")), "In IF statement's 2nd condition\n");
    EXPECT_EQ(printed(IfStmtTraceBack(2, "ELSE IF clause")), "In IF statement's 2nd ELSE IF clause\n");
    EXPECT_EQ(printed(SelectStmtTraceBack(3, "values")), "In SELECT statement's 3rd values\n");
    EXPECT_EQ(printed(ArgTraceBack(1)), "in 1st argument expression\n");
    // 11, 12 and 13 take th while 21 and 22 take st and nd, so the suffix depends on the last two
    // digits, not only the last one.
    const std::pair<uint32_t, const char*> ordinals[] = {{0, "the 0th statement\n"},   {11, "the 11th statement\n"},
                                                         {12, "the 12th statement\n"}, {13, "the 13th statement\n"},
                                                         {21, "the 21st statement\n"}, {22, "the 22nd statement\n"}};
    for (const auto& [number, text] : ordinals)
        EXPECT_EQ(printed(BodyTraceBack(number)), text);
}

class CodeGenTraceStream : public tree_test::Builder {};

TEST_F(CodeGenTraceStream, EnteringAndLeavingLinesNestWithTheDumpIndentation)
{
    std::ostringstream out;
    struct Target {
        explicit Target(std::ostream* stream) { codegenTrace.setTarget(stream); }
        // The stream is detached when the test leaves its scope, so the trace never writes to out
        // after it is gone.
        ~Target() { codegenTrace.setTarget(nullptr); }
    } target(&out);
    VarSymbol* x = local("x", TypeList::integerType());
    BodyNode* body = run->getNode()->getBody();
    body->addLast(arena.make<SetNode>(var(x), arena.make<FuncExpr>(run, var(self), nullptr)));
    run->getNode()->xgen(code);
    // FuncExpr and ProcNode print Entering and Leaving lines around deeper ones, while lvalue
    // steps print a single line at their depth.
    EXPECT_EQ(out.str(), "Entering ProcNode for Robot.run\n"
                         "  Entering FuncExpr::xgen for run\n"
                         "    VarLvalue::xgen for THIS\n"
                         "  Leaving  FuncExpr::xgen for run\n"
                         "  VarLvalue::xgenset for x\n"
                         "Leaving  ProcNode for Robot.run\n");
    // The indentation is back to empty after the procedure, so the next trace starts at the left
    // margin.
    EXPECT_EQ(dumpIndent(), "");
}

} // namespace
