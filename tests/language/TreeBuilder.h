#pragma once
// Builds compilation pieces by hand for the code-generation tests: a class with a
// method, its frame class and locals, nodes in an arena, and a readable listing of what
// the code stream received.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "language/CodeStream.h"
#include "language/ExprCall.h"
#include "language/ExprConst.h"
#include "language/ExprLvalue.h"
#include "language/ExprObject.h"
#include "language/ExprOps.h"
#include "language/OpLabel.h"
#include "language/ProcNodes.h"
#include "language/StmtNodes.h"
#include "language/SymbolTable.h"
#include "language/TreeArena.h"
#include "language/Types.h"

namespace tree_test {

// One line per instruction: the upper-case name and the operand ("BIPUSH 5",
// "GETIFIELD x", "IFLT $L2", "LDSC2 \"a\""); a label as "$L1:".
inline std::vector<std::string> listing(const CodeStream& code)
{
    std::vector<std::string> lines;
    for (const OpCode* op = code.instructions().head(); op != nullptr; op = op->getNext()) {
        if (const auto* label = dynamic_cast<const OpLabel*>(op)) {
            lines.push_back(label->getLabelName() + ":");
            continue;
        }
        std::istringstream text(op->text());
        std::string name;
        std::string operand;
        text >> name;
        std::getline(text >> std::ws, operand);
        // Drop the listing's offsets and member IDs: " (0000)", " (0x1)".
        const size_t bracket = operand.rfind(" (");
        if (bracket != std::string::npos && operand.back() == ')')
            operand.erase(bracket);
        lines.push_back(std::string(op->getName()) + (operand.empty() ? "" : " " + operand));
    }
    return lines;
}

class Builder : public ::testing::Test {
protected:
    void SetUp() override
    {
        TypeList::instance().reset();
        resetCodeStreamState();
        robot = makeClass("Robot", nullptr);
        run = addMethod(*robot, "run", nullptr);
        self = local("THIS", robot->getType());
    }
    void TearDown() override
    {
        arena.clear();
        classes.reset();
        TypeList::instance().reset();
    }

    ClassSymbol* makeClass(const std::string& name, ClassSymbol* base)
    {
        auto owned = std::make_unique<ClassSymbol>(name, base != nullptr ? base->getMembers() : nullptr);
        ClassSymbol* cls = owned.get();
        cls->setType(TypeList::instance().getUserType(name, base != nullptr ? base->getType() : nullptr, cls));
        classes->adopt(std::move(owned));
        return cls;
    }

    // A method with its local scope and frame class "Class.method".
    UserProcSymbol* addMethod(ClassSymbol& cls, const std::string& name, TypeInfo* result)
    {
        GeneralSymbolTable* scope = cls.getMembers()->makeChildScope();
        auto* proc = cls.getMembers()->adopt(std::make_unique<UserProcSymbol>(
            name, result, result != nullptr ? SymbolToken::FuncID : SymbolToken::SubID, nullptr));
        proc->setOwner(&cls);
        proc->setParameters(scope);
        attachFrame(cls, *proc, scope);
        return proc;
    }

    void attachFrame(ClassSymbol& cls, ProcSymbol& proc, GeneralSymbolTable* scope)
    {
        const std::string frameName = cls.getName() + "." + proc.getName();
        auto frame = std::make_unique<ClassSymbol>(frameName, ClassSymbol::GivenMembers{scope});
        frame->setType(TypeList::instance().getUserType(frameName, nullptr, frame.get()));
        proc.getNode()->setFrameSymbol(frame.get());
        classes->adopt(std::move(frame));
    }

    // A variable of run's frame.
    VarSymbol* local(const std::string& name, TypeInfo* type)
    {
        return run->getLocalScope()->adopt(std::make_unique<VarSymbol>(name, type, SymbolToken::LocalID));
    }

    VarLvalue* var(VarSymbol* symbol) { return arena.make<VarLvalue>(symbol); }
    IntConst* integer(int32_t value) { return arena.make<IntConst>(value); }
    FloatConst* real(float value) { return arena.make<FloatConst>(value); }

    // Arguments in source order, stored last first as the parser stores them.
    ExprList* args(std::initializer_list<ExprNode*> sourceOrder)
    {
        auto* list = arena.make<ExprList>();
        for (ExprNode* argument : sourceOrder)
            list->addFirst(argument);
        return list;
    }

    std::vector<std::string> generate(TreeNode& node)
    {
        node.xgen(code);
        return listing(code);
    }

    std::unique_ptr<ClassSymbolTable> classes = std::make_unique<ClassSymbolTable>();
    TreeArena arena;
    CodeStream code;
    ClassSymbol* robot = nullptr;
    UserProcSymbol* run = nullptr;
    VarSymbol* self = nullptr;
};

using Lines = std::vector<std::string>;

} // namespace tree_test
