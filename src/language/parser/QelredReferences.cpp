// Reduction actions of references: variables, array elements, members through THIS and
// through ".", procedures with their receivers, calls, handler values, THIS, SUPER, NEW
// and named constants.

#include "language/ExprCall.h"
#include "language/ExprConst.h"
#include "language/ExprLvalue.h"
#include "language/ExprObject.h"
#include "language/InternalError.h"
#include "language/QelParser.h"
#include "language/TreeChecks.h"
#include "language/Symbol.h"
#include "language/SymbolTable.h"
#include "language/Types.h"
#include "language/parser/GrammarState.h"
#include "language/parser/QelYaccClass.h"
#include "language/parser/Qelred.h"
#include "language/parser/QelredSupport.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"

namespace qelred {

namespace {

// THIS is found through the scope stack, so it is null unless a procedure's parameter table is on
// it.
VarSymbol* thisVariable()
{
    return dynamic_cast<VarSymbol*>(scopeStack().lookup("THIS"));
}

// Answers the class behind a user type, and null for any other type.
ClassSymbol* classOf(TypeInfo* type)
{
    auto* user = dynamic_cast<UserType*>(type);
    return user != nullptr ? user->getClassSymbol() : nullptr;
}

// Pops the member table that production 194 opened; false when none was opened.
GeneralSymbolTable* popDotTable(Element* prefix)
{
    // dotPrefix pushes a table only when it keeps a symbol, and otherwise leaves type and symbol
    // null, so both being null means nothing was pushed.
    if (prefix->type == nullptr && prefix->symbol == nullptr)
        return nullptr;
    // The member table comes off before the member is read, so the scope stack is back to its
    // state before the ".".
    auto* table = dynamic_cast<GeneralSymbolTable*>(scopeStack().top());
    QEL_CHECK(table != nullptr, "contextTab");
    scopeStack().pop();
    return table;
}

void checkPrivate(QelYaccClass& parser, GeneralSymbolTable* table, Symbol* member)
{
    // A null table, where nothing was opened, skips the check; private members are refused only
    // through a closed table.
    if (table != nullptr && table->isClosed() && !member->isPublic())
        parser.reportError(message("CANT_USE_PRIVATE_MEMBER", "member", member->getName()));
}

} // namespace

// 64, 65, 66, 199: local_ref -> ParmID | LocalID; field_ref -> VarID; dot_field -> VarID
Element* variable(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    // A name that reached these productions is expected to be declared, so a failed lookup trips
    // QEL_CHECK instead of a user report.
    Symbol* symbol = scopeStack().lookup(e0->lexeme.text);
    if (!QEL_CHECK(symbol != nullptr, "sym"))
        return e0;
    auto* var = dynamic_cast<VarSymbol*>(symbol);
    // A symbol that is found but is not a VarSymbol is reported and the element gets no node.
    if (var == nullptr) {
        parser.reportError(message("NONVAR_USED_AS_VAR", "badsym", e0->lexeme.text));
        return e0;
    }
    e0->symbol = var;
    auto* node = arena().make<VarLvalue>(var);
    e0->node = node;
    e0->type = node->getType();
    return e0;
}

// 68: local_ref -> ID
Element* undefinedVariable(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    // The fatal report leaves the element with no node, so later actions see no expression and
    // pass over it.
    parser.reportFatal(message("UNDEFINED_VAR", "badsym", e0->lexeme.text));
    return e0;
}

namespace {

// The element of the array at the index of e2, as E0's node and type.
Element* element(QelYaccClass& parser, Element* e0, ArraySymbol& array, Element* e2)
{
    // The index must have a numeric type; a String index, or one left without a type by an earlier
    // error, is reported with the type and the array's name.
    if (e2->type == nullptr || !e2->type->isNumeric()) {
        parser.reportError(XMsg("INVALID_INDEX_TYPE", xargHelper<std::string>("type", typeNameOf(e2->type)),
                                xargHelper<std::string>("name", e0->lexeme.text))
                               .str());
        return e0;
    }
    // E0's node is the array expression built before the '(' and becomes the subscript's array.
    auto* arrayNode = dynamic_cast<ExprNode*>(e0->node);
    ExprNode* index = expression(e2);
    if (!QEL_CHECK(arrayNode != nullptr, "array") || !QEL_CHECK(index != nullptr, "index"))
        return e0;
    e0->node = arena().make<SubscriptLvalue>(array.getElementType(), arrayNode, index);
    e0->type = array.getElementType();
    // The symbol stays the array so dotPrefix can still reach the element type's class.
    e0->symbol = &array;
    return e0;
}

} // namespace

// 183: lvalue -> lvalue '(' expr ')'
Element* subscript(QelYaccClass& parser, Element* e0, Element* e2)
{
    parser.result(e0);
    // An element with no type or a non-array type is refused before its symbol is read.
    if (e0->type == nullptr || !e0->type->isArray()) {
        parser.reportError(message("VAR_NOT_ARRAY", "name", e0->lexeme.text));
        return e0;
    }
    // An array type is expected to come with an ArraySymbol; anything else trips QEL_CHECK.
    auto* array = dynamic_cast<ArraySymbol*>(e0->symbol);
    if (!QEL_CHECK(array != nullptr, "aSym"))
        return e0;
    return element(parser, e0, *array, e2);
}

// 200: this_member -> field_ref '(' expr ')' (also after a ".")
Element* memberSubscript(QelYaccClass& parser, Element* e0, Element* e2)
{
    parser.result(e0);
    // The field name is looked up again and must name an ArraySymbol; the node built so far is the
    // plain variable, which thisMember later wraps in THIS.
    auto* array = dynamic_cast<ArraySymbol*>(scopeStack().lookup(e0->lexeme.text));
    if (array == nullptr) {
        parser.reportError(message("VAR_NOT_ARRAY", "name", e0->lexeme.text));
        return e0;
    }
    return element(parser, e0, *array, e2);
}

// 180: lvalue -> this_member
Element* thisMember(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    // A member reference becomes THIS.member; with a subscript, as in Arr(i), the subscript keeps
    // its index and only its array becomes THIS.Arr.
    VarSymbol* self = thisVariable();
    auto* member = dynamic_cast<VarSymbol*>(e0->symbol);
    // A symbol that is not a variable leaves the element as it is.
    if (member == nullptr)
        return e0;
    if (self == nullptr) {
        // Outside a procedure (a member array's size) there is no object to read it from.
        parser.reportError(message("UNDEFINED_VAR", "badsym", e0->lexeme.text));
        // Clearing node and type makes later actions treat the reference as absent.
        e0->node = nullptr;
        e0->type = nullptr;
        return e0;
    }
    self->setReferenced(true);
    auto* dot = arena().make<DotLvalue>(arena().make<VarLvalue>(self), member);
    member->setReferenced(true);
    if (auto* element = dynamic_cast<SubscriptLvalue*>(e0->node))
        element->setArray(dot);
    else
        e0->node = dot;
    return e0;
}

// 194: dot_prefix -> object
Element* dotPrefix(QelYaccClass& parser, Element* e0)
{
    // Opens the member table of the object's class on the scope stack, so the name after "."
    // resolves among that class's members until popDotTable removes it.
    parser.result(e0);
    Symbol* symbol = e0->symbol;
    ClassSymbol* cls = nullptr;
    if (symbol == nullptr) {
        e0->type = nullptr; // nothing opened: the "." pops nothing either
        return e0;
    }
    // An array still typed as an array gives its element type's class; a variable gives the class
    // of the element's type, or of its declared type when that is null; a user procedure gives its
    // result type's class.
    if (auto* array = dynamic_cast<ArraySymbol*>(symbol); array != nullptr && e0->type != nullptr &&
                                                           e0->type->isArray()) {
        cls = classOf(array->getElementType());
    } else if (auto* var = dynamic_cast<VarSymbol*>(symbol)) {
        cls = classOf(e0->type != nullptr ? e0->type : var->getType());
    } else if (auto* proc = dynamic_cast<UserProcSymbol*>(symbol)) {
        cls = classOf(proc->getType());
    } else {
        parser.reportError(message("INVALID_LEFT_OF_DOT", "badsym", e0->lexeme.text));
    }
    // With no class or no member table, type and symbol are both cleared so popDotTable knows
    // nothing was pushed.
    if (cls != nullptr && cls->getMembers() != nullptr) {
        scopeStack().push(cls->getMembers());
    } else {
        e0->type = nullptr;
        e0->symbol = nullptr;
    }
    return e0;
}

// 184: lvalue -> dot_prefix '.' dot_field
Element* dotMember(QelYaccClass& parser, Element* e0, Element* e2)
{
    // The prefix's member table comes off the scope stack whether or not the member can be built.
    GeneralSymbolTable* table = popDotTable(e0);
    parser.result(e2);
    auto* member = dynamic_cast<VarSymbol*>(e2->symbol);
    auto* object = dynamic_cast<ExprNode*>(e0->node);
    // Without an object node, E2 is answered unchanged with the member's own node.
    if (!QEL_CHECK(member != nullptr, "theVar") || object == nullptr)
        return e2;
    checkPrivate(parser, table, member);
    member->setReferenced(true);
    auto* dot = arena().make<DotLvalue>(object, member);
    // As in thisMember, a subscripted member keeps its index and gets object.member as its array.
    if (auto* element = dynamic_cast<SubscriptLvalue*>(e2->node))
        element->setArray(dot);
    else
        e2->node = dot;
    return e2;
}

// 192: proc_ref -> dot_prefix '.' proc_name
Element* dotProcedure(QelYaccClass& parser, Element* e0, Element* e2)
{
    GeneralSymbolTable* table = popDotTable(e0);
    parser.result(e2);
    auto* proc = dynamic_cast<ProcSymbol*>(e2->symbol);
    if (!QEL_CHECK(proc != nullptr, "theProc"))
        return e2;
    checkPrivate(parser, table, proc);
    proc->setReferenced(true);
    // The prefix's object node and type move onto E2, where callExpression takes the node as the
    // call's receiver.
    if (e0->node != nullptr) {
        e2->node = e0->node;
        e2->type = e0->type;
    }
    return e2;
}

// 193: proc_ref -> proc_name
Element* ownProcedure(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    auto* proc = dynamic_cast<ProcSymbol*>(e0->symbol);
    if (!QEL_CHECK(proc != nullptr, "theProc"))
        return e0;
    proc->setReferenced(true);
    // A procedure named without a prefix is called on THIS; a missing THIS trips QEL_CHECK.
    VarSymbol* self = thisVariable();
    if (!QEL_CHECK(self != nullptr, "vlNode"))
        return e0;
    auto* receiver = arena().make<VarLvalue>(self);
    e0->node = receiver;
    e0->type = receiver->getType();
    return e0;
}

// 201: func_name -> FuncID; 202: sub_name -> SubID
Element* procedureName(QelYaccClass& parser, Element* e0, bool isFunction)
{
    parser.result(e0);
    Symbol* symbol = scopeStack().lookup(e0->lexeme.text);
    // Calling DESTROY as a sub by name is reported, but the symbol is still set so the call is
    // still built.
    if (!isFunction && compareNoCase(e0->lexeme.text, "DESTROY") == 0)
        parser.reportError(XMsg("CANT_CALL_DESTROY").str());
    e0->symbol = symbol;
    // Only a function's element takes a type, its result type; a sub's stays null.
    e0->type = isFunction && symbol != nullptr ? symbol->getType() : nullptr;
    return e0;
}

// 185: call_expr -> proc_ref args
Element* callExpression(QelYaccClass& parser, Element* e0, Element* e1)
{
    parser.result(e0);
    auto* proc = dynamic_cast<ProcSymbol*>(e0->symbol);
    if (proc == nullptr)
        return e0;
    // The arguments are the ExprList the args element holds, null when it holds none;
    // checkArguments sees them before the call is built.
    auto* args = dynamic_cast<ExprList*>(e1->node);
    checkArguments(parser, *proc, args);
    // The receiver is the node proc_ref left: the object before "." or THIS.
    auto* call = arena().make<FuncExpr>(proc, dynamic_cast<ExprNode*>(e0->node), args);
    e0->node = call;
    e0->type = call->getType();
    return e0;
}

// 190: handler_expr -> proc_ref
Element* handlerValue(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    auto* receiver = dynamic_cast<ExprNode*>(e0->node);
    auto* proc = dynamic_cast<ProcSymbol*>(e0->symbol);
    if (!QEL_CHECK(receiver != nullptr, "valueNode") || !QEL_CHECK(proc != nullptr, "theProc"))
        return e0;
    // Either error is reported, but the handler is still built, so the element carries a
    // HandlerExpr in every case that passes the checks.
    if (proc->isInitProc())
        parser.reportError(XMsg("CANT_CALL_INIT").str());
    // The machine binds a handler to the object's own method; one on SUPER cannot be made.
    else if (dynamic_cast<SuperExpr*>(receiver) != nullptr)
        parser.reportError(message("SUPER_HANDLER", "procname", proc->getName()));
    auto* handler = arena().make<HandlerExpr>(receiver, proc);
    e0->node = handler;
    e0->type = handler->getType();
    return e0;
}

// 186: this_ref -> THIS
Element* thisReference(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    VarSymbol* self = thisVariable();
    // Outside a procedure THIS is not found and the element stays empty, without a report.
    if (self == nullptr)
        return e0;
    e0->symbol = self;
    auto* node = arena().make<VarLvalue>(self);
    e0->node = node;
    e0->type = node->getType();
    return e0;
}

// 187: super_ref -> SUPER
Element* superReference(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    VarSymbol* self = thisVariable();
    if (self == nullptr)
        return e0;
    e0->symbol = self;
    // SUPER is THIS typed as its base: for class Circle extending Shape, the SuperExpr and the
    // element both take type Shape.
    TypeInfo* base = self->getType() != nullptr ? self->getType()->getParent() : nullptr;
    // A class without a base reports BAD_SUPER naming the class, or an empty name when THIS has no
    // type.
    if (base == nullptr) {
        parser.reportError(
            message("BAD_SUPER", "name", self->getType() != nullptr ? self->getType()->getName() : std::string()));
        return e0;
    }
    e0->node = arena().make<SuperExpr>(base, self);
    e0->type = base;
    return e0;
}

// 188: new_expr -> NEW ID; 189: new_expr -> NEW ID args
Element* newObject(QelYaccClass& parser, Element* e1, Element* args, bool withArguments)
{
    parser.result(e1);
    const std::string& name = e1->lexeme.text;
    ClassSymbolTable& classes = QelParser::getInstance().getClassTable();
    // A class that is not in the class table is loaded by its interface; failing both is fatal.
    ClassSymbol* cls = classes.findClass(name);
    if (cls == nullptr)
        cls = classes.loadInterface(name);
    if (cls == nullptr) {
        parser.reportFatal(message("UNDEFINED_CLASS", "classname", name));
        return e1;
    }
    if (!QEL_CHECK(cls->getType() != nullptr, "thisClass"))
        return e1;
    e1->type = cls->getType();
    // INIT is searched with inherited lookup on, so a class without its own INIT uses its base's.
    auto* init = cls->getMembers() != nullptr ? dynamic_cast<ProcSymbol*>(cls->getMembers()->lookup("INIT", true))
                                               : nullptr;
    if (!withArguments) {
        // NEW without arguments reports an initialiser that needs parameters but still builds the
        // call, with no argument list and a receiver DupExpr count of 0.
        if (init != nullptr && !init->getParameters().empty())
            parser.reportError(message("NEW_WITHOUT_INIT_ARGS", "class", name));
        FuncExpr* call = nullptr;
        if (init != nullptr) {
            init->setReferenced(true);
            call = arena().make<FuncExpr>(init, arena().make<DupExpr>(cls->getType(), 0), nullptr);
        }
        e1->node = arena().make<NewExpr>(cls, call);
        return e1;
    }
    auto* list = args != nullptr ? dynamic_cast<ExprList*>(args->node) : nullptr;
    const auto needs = static_cast<unsigned>(init != nullptr ? init->getParameters().size() : 0);
    const int32_t found = list != nullptr ? static_cast<int32_t>(list->size()) : 0;
    FuncExpr* call = nullptr;
    // For an INIT of two parameters, NEW Point(1) finds 1 and needs 2: the error is reported and
    // the object is made with no init call. A class with no INIT needs 0, so any argument is an
    // error.
    if (static_cast<unsigned>(found) != needs) {
        parser.reportError(XMsg("WRONG_ARG_COUNT", xargHelper<std::string>("class", name),
                                xargHelper<std::string>("procname", "INIT"), xargHelper<int32_t>("found", found),
                                xargHelper<unsigned>("needs", needs))
                               .str());
    } else if (init != nullptr) {
        checkArguments(parser, *init, list);
        init->setReferenced(true);
        // The receiver DupExpr takes the argument count, as the implicit super.init call in
        // finishClass does.
        call = arena().make<FuncExpr>(init, arena().make<DupExpr>(cls->getType(), static_cast<uint8_t>(found)),
                                      list);
    }
    e1->node = arena().make<NewExpr>(cls, call);
    return e1;
}

// 203: const_ref -> ConstID
Element* constantReference(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    // The name is looked up in the constant table; a ConstID without a ConstSymbol trips
    // QEL_CHECK.
    auto* constant = dynamic_cast<ConstSymbol*>(constantTable().lookup(e0->lexeme.text, true));
    if (!QEL_CHECK(constant != nullptr, "cSym"))
        return e0;
    e0->symbol = constant;
    // Each use gets its own copy: negating or folding it must not change the constant.
    auto* value = dynamic_cast<ConstExpr*>(constant->getValue());
    // A constant whose value is not a ConstExpr leaves the element without a node.
    if (value == nullptr)
        return e0;
    ExprNode* copy = nullptr;
    // Integer, float and string constants are copied by kind; every other kind becomes a new
    // NullConst.
    if (auto* integer = dynamic_cast<IntConst*>(value))
        copy = arena().make<IntConst>(*integer);
    else if (auto* real = dynamic_cast<FloatConst*>(value))
        copy = arena().make<FloatConst>(*real);
    else if (auto* text = dynamic_cast<StringConst*>(value))
        copy = arena().make<StringConst>(*text);
    else
        copy = arena().make<NullConst>();
    e0->node = copy;
    e0->type = copy->getType();
    return e0;
}

// 216: arg_list -> arg_list ',' expr; 217: arg_list -> expr
Element* argument(QelYaccClass& parser, Element* list, Element* expr)
{
    // Both productions share this action, handing the list element and the new expression to
    // extendList with true.
    return extendList(parser, list, expr, true);
}

} // namespace qelred
