// Reduction actions of procedure declarations and their parameters.

#include "language/ExprLvalue.h"
#include "language/ExprObject.h"
#include "language/InternalError.h"
#include "language/ProcNodes.h"
#include "language/QelParser.h"
#include "language/StmtNodes.h"
#include "language/TreeProlog.h"
#include "language/Symbol.h"
#include "language/SymbolTable.h"
#include "language/Types.h"
#include "language/parser/GrammarState.h"
#include "language/parser/QelYaccClass.h"
#include "language/parser/Qelred.h"
#include "language/parser/QelredSupport.h"
#include "language/parser/Tokens.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"

namespace qelred {

namespace {

// A new scope over the class's members holding "THIS" (typed when the procedure begins).
GeneralSymbolTable* makeParameterTable(SymbolTable* members)
{
    GeneralSymbolTable* table = members->makeChildScope();
    // THIS starts without a type and is the table's first entry; procedureHead counts parameters
    // as the table size minus one for it.
    table->adopt(std::make_unique<VarSymbol>("THIS", nullptr, 0));
    return table;
}

// An inherited procedure of the same sort, result type and parameter count, and nothing of
// that name in the class itself.
bool isOverride(SymbolTable& members, const std::string& name, TypeInfo* resultType, std::size_t parameterCount)
{
    if (members.lookup(name, false) != nullptr)
        return false;
    // Only the result type pointer and the parameter count are compared, not the parameter types:
    // an inherited F(a As Integer) AS Integer counts as overridden by F(s As String) AS Integer.
    auto* inherited = dynamic_cast<ProcSymbol*>(members.lookup(name, true));
    return inherited != nullptr && inherited->getType() == resultType &&
           inherited->getParameters().size() == parameterCount;
}

// Answers null outside a class; otherwise leaves the parameter table on the scope stack and the
// node on the control stack, which procedureEnd and procedureClose pop.
UserProcSymbol* beginProcedure(const std::string& name, TypeInfo* resultType, GeneralSymbolTable* parameters)
{
    QelParser& compilation = QelParser::getInstance();
    ClassSymbol* cls = compilation.getCurrentClass();
    if (cls == nullptr)
        return nullptr;
    TypeInfo* classType = TypeList::instance().findByName(cls->getName());
    // procedureHead has already popped any parameter table, so the top here is the class's member
    // table.
    SymbolTable* members = scopeStack().top();

    UserProcSymbol* proc = nullptr;
    // Init in any letter case reuses the class's InitProcSymbol; every other name gets a new
    // symbol, FuncID with a result type and SubID without.
    const bool isInit = compareNoCase(name, "init") == 0;
    if (isInit) {
        proc = cls->getInitProc();
        proc->setParameters(parameters);
        members->add(proc);
    } else {
        proc = members->adopt(std::make_unique<UserProcSymbol>(
            name, resultType, resultType != nullptr ? qeltok::FuncID : qeltok::SubID, parameters));
    }
    if (proc == nullptr)
        return nullptr;
    // Once the parameter table is pushed, the lookup finds its THIS, which only now gets the class
    // type.
    scopeStack().push(parameters);
    parameters->setOwner(proc);
    auto* self = dynamic_cast<VarSymbol*>(scopeStack().lookup("THIS"));
    if (self != nullptr)
        self->setType(classType);

    ProcNode* node = proc->getNode();
    if (auto* initNode = dynamic_cast<InitProcNode*>(node); isInit && initNode != nullptr)
        initNode->setThisVariable(self);
    if (resultType != nullptr) {
        // A function gets a local variable named as itself that holds the result: FUNCTION Area AS
        // Float has a local Area of type Float.
        VarSymbol* result = parameters->adopt(std::make_unique<VarSymbol>(name, resultType, qeltok::LocalID));
        if (auto* function = dynamic_cast<FunctionNode*>(node))
            function->setResultVariable(result);
        // The label set here is overwritten in procedureHead with the keyword's text.
        node->label = "function";
    } else {
        node->label = "sub";
    }
    controlStack().push(node);
    // The prologue takes the call's arguments into the procedure's variables.
    appendPrologue(arena(), *node, *parameters);
    return proc;
}

} // namespace

// 33 to 40: func_head -> FUNCTION ID|FuncID (param_list | '(' ')') AS type;
//           sub_head -> SUB ID|SubID (param_list | '(' ')')
Element* procedureHead(QelYaccClass& parser, Element* e0, Element* e1, Element* resultType, bool withParameters)
{
    // The answered element is the name, and it carries the procedure symbol in its symbol slot.
    parser.result(e1);
    const std::string& name = e1->lexeme.text;
    TypeInfo* result = resultType != nullptr ? resultType->type : nullptr;
    GeneralSymbolTable* parameters = nullptr;
    // param_open pushed the parameter table, and it is popped here to reach the member table under
    // it.
    if (withParameters) {
        parameters = dynamic_cast<GeneralSymbolTable*>(scopeStack().top());
        scopeStack().pop();
    }
    SymbolTable* members = scopeStack().top();
    if (members == nullptr)
        return e1;
    // The '(' ')' form gets a fresh table holding only THIS.
    if (parameters == nullptr)
        parameters = makeParameterTable(members);
    // For (a As Integer, b As String) the table holds THIS, a and b, so the count is 2.
    const std::size_t parameterCount = parameters->size() - 1; // without "THIS"
    // A name already known in this class or inherited is fatal unless it is an override; a second
    // procedure of one name in the same class always fails, since isOverride refuses own names.
    if (members->lookup(name, true) != nullptr && !isOverride(*members, name, result, parameterCount)) {
        parser.reportFatal(XMsg("DUPLICATE_NAME", xargHelper<std::string>("name", name)).str());
        return e1;
    }
    // An Init declared with a result type is refused with the same message.
    if (result != nullptr && compareNoCase(name, "init") == 0) {
        // The initialiser is a sub.
        parser.reportFatal(XMsg("DUPLICATE_NAME", xargHelper<std::string>("name", name)).str());
        return e1;
    }
    UserProcSymbol* proc = beginProcedure(name, result, parameters);
    if (proc == nullptr)
        return e1;
    // The owner is the current class, and the node's label becomes the keyword's text as written.
    proc->setOwner(QelParser::getInstance().getCurrentClass());
    proc->getNode()->label = e0->lexeme.text;
    e1->symbol = proc;
    return e1;
}

// 42: param_open -> '('
Element* parameterListOpen(QelYaccClass& parser, Element* e0)
{
    // The pushed table is filled by parameter and popped by procedureHead; with no member table on
    // top, nothing is pushed.
    parser.result(e0);
    if (SymbolTable* members = scopeStack().top())
        scopeStack().push(makeParameterTable(members));
    return e0;
}

// 45: param -> ID AS type
Element* parameter(QelYaccClass& parser, Element* e0, Element* e2)
{
    parser.result(e0);
    // Each parameter joins the table on top with kind ParmID and the type from its AS clause.
    if (SymbolTable* table = scopeStack().top())
        table->adopt(std::make_unique<VarSymbol>(e0->lexeme.text, e2->type, qeltok::ParmID));
    return e0;
}

// 27: proc_end -> END FUNCTION; 28: proc_end -> END SUB
Element* procedureClose(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    // Pops the node that beginProcedure pushed on the control stack.
    controlStack().pop();
    return e0;
}

// 25: proc_decl -> proc_head EOL stmt_list proc_end; 26: proc_decl -> proc_head EOL proc_end
Element* procedureEnd(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    QelParser& compilation = QelParser::getInstance();
    // The top scope is the parameter table that beginProcedure pushed.
    auto* scope = dynamic_cast<GeneralSymbolTable*>(scopeStack().top());
    auto* proc = dynamic_cast<ProcSymbol*>(e0->symbol);
    ClassSymbol* cls = compilation.getCurrentClass();
    if (!QEL_CHECK(scope != nullptr, "members") || proc == nullptr || cls == nullptr)
        return e0;
    // The frame class: the procedure's variables as the members of a class of their own.
    const std::string frameName = cls->getName() + "." + e0->lexeme.text;
    // For method Area of class Shape the frame is "Shape.Area", a class whose members are that
    // table; it is registered in the class table and handed to the node.
    auto frame = std::make_unique<ClassSymbol>(frameName, ClassSymbol::GivenMembers{scope});
    frame->setType(TypeList::instance().getUserType(frameName, nullptr, frame.get()));
    ClassSymbol* added = compilation.getClassTable().adopt(std::move(frame));
    if (added != nullptr && proc->getNode() != nullptr)
        proc->getNode()->setFrameSymbol(added);
    // Popping the parameter table leaves the class's members on top for the next declaration.
    scopeStack().pop();
    return e0;
}

} // namespace qelred
