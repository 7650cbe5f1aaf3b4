// The work at the end of a class declaration: the implicit call of the base class's
// initialiser, the base class's destroy call, and the final member IDs.

#include "language/ExprCall.h"
#include "language/ExprLvalue.h"
#include "language/ExprObject.h"
#include "language/InternalError.h"
#include "language/ProcNodes.h"
#include "language/QelParser.h"
#include "language/StmtNodes.h"
#include "language/Symbol.h"
#include "language/SymbolTable.h"
#include "language/Types.h"
#include "language/parser/GrammarState.h"
#include "language/parser/QelYaccClass.h"
#include "language/parser/Qelred.h"
#include "language/parser/QelredSupport.h"

namespace qelred {

namespace {

// Writes one line to the parser trace, and nothing at all when parserTrace() is null.
void trace(const std::string& line)
{
    if (!parserTrace().isNull())
        parserTrace() << line << std::endl;
}

// Answers the procedure called name among the base class's members, searched with inherited lookup
// on, or null when the base type is not a UserType, has no class symbol or member table, or the
// name found is not a ProcSymbol.
ProcSymbol* inherited(TypeInfo* baseType, const char* name)
{
    auto* base = dynamic_cast<UserType*>(baseType);
    ClassSymbol* cls = base != nullptr ? base->getClassSymbol() : nullptr;
    if (cls == nullptr || cls->getMembers() == nullptr)
        return nullptr;
    return dynamic_cast<ProcSymbol*>(cls->getMembers()->lookup(name, true));
}

// A declared initialiser whose body does not call super.init gets the base initialiser's
// call first, passing on its own arguments still on the operand stack.
void addImplicitSuperInit(ClassSymbol& cls, TypeInfo* baseType)
{
    InitProcSymbol* init = cls.getInitProc();
    // With no initialiser, no node or no body, the class is left unchanged.
    BodyNode* body = init != nullptr && init->getNode() != nullptr ? init->getNode()->getBody() : nullptr;
    if (body == nullptr)
        return;
    ProcSymbol* baseInit = baseType != nullptr ? inherited(baseType, "INIT") : nullptr;
    // Nothing is added when the body already calls super.init or when the base has no INIT to
    // call.
    if (body->hasSuperInitCall() || baseInit == nullptr) {
        trace("Class " + cls.getName() + " needs no implicit super.init call.");
        return;
    }
    // Every argument and the receiver is a DupExpr with the same count n, the base initialiser's
    // parameter count; for parameters a then b, addFirst leaves the list as b then a.
    const auto n = static_cast<uint8_t>(baseInit->getParameters().size());
    auto* args = arena().make<ExprList>();
    for (VarSymbol* parameter : baseInit->getParameters())
        args->addFirst(arena().make<DupExpr>(parameter->getType(), n));
    auto* receiver = arena().make<SuperExpr>(arena().make<DupExpr>(baseType, n));
    // addFirst puts the base call ahead of every statement already in the body.
    body->addFirst(arena().make<CallNode>(FuncExpr(baseInit, receiver, args)));
    baseInit->setReferenced(true);
    trace("Class " + cls.getName() + " calls its base class's Init method.");
}

// A declared destroy procedure ends with the base class's destroy.
void addSuperDestroy(ClassSymbol& cls, GeneralSymbolTable& members, TypeInfo* baseType)
{
    // Looked up with false, so only a DESTROY declared in this class itself is extended.
    auto* destroy = dynamic_cast<UserProcSymbol*>(members.lookup("DESTROY", false));
    ProcSymbol* baseDestroy = baseType != nullptr ? inherited(baseType, "DESTROY") : nullptr;
    if (destroy == nullptr || baseDestroy == nullptr || destroy->getNode() == nullptr)
        return;
    // The receiver's object is this destroy's own THIS, or null when it has no local scope or no
    // THIS variable there.
    auto* self = destroy->getLocalScope() != nullptr
                     ? dynamic_cast<VarSymbol*>(destroy->getLocalScope()->lookup("THIS", false))
                     : nullptr;
    auto* receiver = arena().make<SuperExpr>(baseType, self);
    // addLast makes the base destroy run after all of the class's own destroy statements.
    destroy->getNode()->getBody()->addLast(
        arena().make<CallNode>(FuncExpr(baseDestroy, receiver, arena().make<ExprList>())));
    baseDestroy->setReferenced(true);
    trace("Class " + cls.getName() + " calls its base class's Destroy method.");
}

// A class without initialiser whose member arrays need allocating gets one: it takes the
// base initialiser's parameters and passes them on.
void generateInitialiser(ClassSymbol& cls, GeneralSymbolTable& members, TypeInfo* baseType)
{
    InitProcSymbol* init = cls.getInitProc();
    InitProcNode* node = init != nullptr ? init->getInitNode() : nullptr;
    // Without an initialiser node, or with no statements in its private init, nothing is
    // generated.
    if (node == nullptr || node->getPrivateInit()->statements().empty()) {
        trace("Class " + cls.getName() + " has no Init method.");
        return;
    }
    trace("Class " + cls.getName() + " gets a generated Init method.");
    // The class has no own INIT on this path, so this inherited lookup can only find the base's,
    // if there is one.
    auto* baseInit = dynamic_cast<UserProcSymbol*>(members.lookup("INIT", true));
    members.add(init);
    GeneralSymbolTable* table = members.makeChildScope();
    // A fresh scope holding THIS, typed as the class, becomes the initialiser's parameter table
    // and is owned by it.
    auto* self = table->adopt(std::make_unique<VarSymbol>("THIS", cls.getType(), 0));
    node->setThisVariable(self);
    init->setParameters(table);
    table->setOwner(init);
    BodyNode* body = node->getBody();
    // Without a base initialiser, THIS is set from a ParamExpr of the class type.
    if (baseInit == nullptr) {
        body->addLast(arena().make<SetNode>(arena().make<VarLvalue>(self), arena().make<ParamExpr>(cls.getType())));
    } else {
        // The base initialiser's parameters, except THIS, are copied in so the generated Init
        // takes the same arguments; setParameters runs again after the copy.
        if (baseInit->getLocalScope() != nullptr)
            table->addAllExceptThis(*baseInit->getLocalScope());
        init->setParameters(table);
        body->addLast(arena().make<SetNode>(arena().make<VarLvalue>(self), arena().make<DupExpr>(cls.getType(), 0)));
        auto* args = arena().make<ExprList>();
        // Each passed argument is a ParamExpr of its parameter's type, and addFirst reverses the
        // order as in addImplicitSuperInit.
        for (VarSymbol* parameter : baseInit->getParameters())
            args->addFirst(arena().make<ParamExpr>(parameter->getType()));
        auto* receiver = arena().make<SuperExpr>(baseType, arena().make<ParamExpr>(baseType));
        body->addLast(arena().make<CallNode>(FuncExpr(baseInit, receiver, args)));
        baseInit->setReferenced(true);
    }
    // For class Shape the frame is "Shape.Init", a class whose members are this table, registered
    // in the class table and given to the node.
    const std::string frameName = cls.getName() + ".Init";
    auto frame = std::make_unique<ClassSymbol>(frameName, ClassSymbol::GivenMembers{table});
    frame->setType(TypeList::instance().getUserType(frameName, nullptr, frame.get()));
    node->setFrameSymbol(QelParser::getInstance().getClassTable().adopt(std::move(frame)));
    // The prologue end is the body's last statement, after the base call, with the initialiser
    // node as its parent.
    auto* prologEnd = arena().make<EndInitProlog>();
    prologEnd->parent = node;
    body->addLast(prologEnd);
}

} // namespace

void finishClass(ClassSymbol& cls, GeneralSymbolTable& members)
{
    // The base class is the parent of the class's type, null when the class has no type or no
    // parent.
    TypeInfo* baseType = cls.getType() != nullptr ? cls.getType()->getParent() : nullptr;
    // An own INIT, found with lookup false, gets the implicit base call; otherwise an initialiser
    // may be generated. Destroy is handled in both cases.
    if (members.lookup("INIT", false) != nullptr)
        addImplicitSuperInit(cls, baseType);
    else
        generateInitialiser(cls, members, baseType);
    addSuperDestroy(cls, members, baseType);
    // Public members first, then private ones; overrides keep the inherited IDs.
    members.renumberMembers();
}

} // namespace qelred
