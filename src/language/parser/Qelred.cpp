// Reduction actions of the Qel grammar: constants, classes, members, types and literals.

#include "language/parser/Qelred.h"
#include "language/parser/QelredSupport.h"

#include <cstdint>
#include <cstdlib>

#include "language/ExprConst.h"
#include "language/ExprLvalue.h"
#include "language/ExprObject.h"
#include "language/ProcNodes.h"
#include "language/StmtNodes.h"
#include "language/TreeProlog.h"
#include "language/InternalError.h"
#include "language/QelParser.h"
#include "language/Symbol.h"
#include "language/SymbolTable.h"
#include "language/Types.h"
#include "language/parser/GrammarState.h"
#include "language/parser/QelYaccClass.h"
#include "language/parser/Tokens.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"

namespace qelred {

namespace {

// Class head steps shared by productions 13 to 15: refuses a name the class table holds
// already or a built-in type's name (the class would get that type, not its own), then
// makes the class with its type and adds it to the table.
ClassSymbol* makeClass(QelYaccClass& parser, const std::string& name, ClassSymbol* base)
{
    ClassSymbolTable& classes = QelParser::getInstance().getClassTable();
    if (classes.lookup(name, false) != nullptr) {
        parser.reportFatal(message("CANNOT_REOPEN_CLASS", "classname", name));
        return nullptr;
    }
    if (TypeList::instance().isBuiltInName(name)) {
        parser.reportFatal(message("CLASS_NAME_IS_TYPE", "classname", name));
        return nullptr;
    }
    auto owned = std::make_unique<ClassSymbol>(name, base != nullptr ? base->getMembers() : nullptr);
    ClassSymbol* cls = owned.get();
    cls->getMembers()->setClosed(false);
    cls->setType(TypeList::instance().getUserType(name, base != nullptr ? base->getType() : nullptr, cls));
    cls->setToken(qeltok::ID);
    if (base != nullptr)
        cls->getMembers()->continueNumberingFrom(*base->getMembers());
    classes.adopt(std::move(owned));
    return cls;
}

// Opens the class: its member table becomes the innermost scope.
void openClass(ClassSymbol* cls)
{
    scopeStack().push(cls->getMembers());
    cls->getMembers()->setOwner(cls);
    QelParser::getInstance().setCurrentClass(cls);
}

void closeClass()
{
    SymbolTable* members = scopeStack().top();
    scopeStack().pop();
    if (auto* table = dynamic_cast<GeneralSymbolTable*>(members))
        table->setClosed(true);
    QelParser::getInstance().setCurrentClass(nullptr);
}

} // namespace

// 9: const_def -> CONST ID '=' const_value
// 10: const_def -> CONST ID '=' '-' const_value
Element* constDef(QelYaccClass& parser, Element* e1, Element* value, bool negate)
{
    parser.result(e1);
    auto* constant = dynamic_cast<ConstExpr*>(value->node);
    if (!QEL_CHECK(constant != nullptr, "constNode"))
        return e1;
    value->limitLiteral = false; // only production 10 can hold it: its minus takes it
    if (negate)
        constant->negate();
    constantTable().adopt(std::make_unique<ConstSymbol>(e1->lexeme.text, constant, qeltok::ConstID));
    return e1;
}

// 13: class_declare -> DECLARE ID
Element* classDeclare(QelYaccClass& parser, Element* e1)
{
    parser.result(e1);
    makeClass(parser, e1->lexeme.text, nullptr);
    return e1;
}

// 14: class_head -> CLASS ID
Element* classHead(QelYaccClass& parser, Element* e1)
{
    parser.result(e1);
    if (ClassSymbol* cls = makeClass(parser, e1->lexeme.text, nullptr))
        openClass(cls);
    return e1;
}

// 15: class_head -> CLASS ID EXTENDS class_type
Element* classHeadExtends(QelYaccClass& parser, Element* e1, Element* e3)
{
    parser.result(e1);
    const std::string& name = e1->lexeme.text;
    if (QelParser::getInstance().getClassTable().lookup(name, false) != nullptr) {
        parser.reportFatal(message("CANNOT_REOPEN_CLASS", "classname", name));
        return e1;
    }
    if (compareNoCase(name, e3->lexeme.text) == 0) {
        parser.reportFatal(message("CANNOT_EXTEND_SELF", "classname", name));
        return e1;
    }
    classType(parser, e3);
    parser.result(e1);
    auto* baseType = dynamic_cast<UserType*>(e3->type);
    ClassSymbol* base = baseType != nullptr ? baseType->getClassSymbol() : nullptr;
    if (!QEL_CHECK(base != nullptr, "baseClass"))
        return e1;
    base->setUsedAsBase(true);
    if (ClassSymbol* cls = makeClass(parser, name, base))
        openClass(cls);
    return e1;
}

// 11: class_decl -> class_head EOL class_body END CLASS EOL
Element* classEnd(QelYaccClass& parser, Element* e1)
{
    parser.result(e1);
    auto* members = dynamic_cast<GeneralSymbolTable*>(scopeStack().top());
    ClassSymbol* cls = QelParser::getInstance().getCurrentClass();
    if (members != nullptr && cls != nullptr)
        finishClass(*cls, *members);
    closeClass();
    return e1;
}

// 12: class_decl -> class_head EOL END CLASS EOL
Element* classEndEmpty(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    closeClass();
    return e0;
}

// 18: member -> PRIVATE member_def EOL
Element* memberPrivate(QelYaccClass& parser, Element* e1)
{
    parser.result(e1);
    if (QEL_CHECK(e1->symbol != nullptr, "member"))
        e1->symbol->setPublic(false);
    return e1;
}

// 23: member_def -> ID AS type
Element* memberVariable(QelYaccClass& parser, Element* e0, Element* e2)
{
    parser.result(e0);
    const std::string& name = e0->lexeme.text;
    SymbolTable* members = scopeStack().top();
    if (members == nullptr)
        return e0;
    if (members->lookup(name, true) != nullptr) {
        parser.reportFatal(message("DUPLICATE_NAME", "name", name));
        return e0;
    }
    auto symbol = std::make_unique<VarSymbol>(name, e2->type, qeltok::VarID);
    symbol->setOwner(QelParser::getInstance().getCurrentClass());
    e0->symbol = members->adopt(std::move(symbol));
    return e0;
}

// 24: member_def -> ID '(' expr ')' AS type
Element* memberArray(QelYaccClass& parser, Element* e0, Element* e2, Element* e5)
{
    parser.result(e0);
    const std::string& name = e0->lexeme.text;
    SymbolTable* members = scopeStack().top();
    if (members == nullptr)
        return e0;
    if (members->lookup(name, true) != nullptr) {
        parser.reportFatal(message("DUPLICATE_NAME", "name", name));
        return e0;
    }
    auto owned = std::make_unique<ArraySymbol>(name, e5->type, qeltok::VarID);
    owned->setOwner(QelParser::getInstance().getCurrentClass());
    ArraySymbol* array = members->adopt(std::move(owned));
    e0->symbol = array;
    if (array == nullptr)
        return e0;

    // Every object of the class allocates its member arrays when it is initialised.
    auto* cls = dynamic_cast<ClassSymbol*>(members->getOwner());
    if (!QEL_CHECK(cls != nullptr, "clSym"))
        return e0;
    ExprNode* size = expression(e2);
    if (reportCheck(parser, checkArraySize(e2->type, name)) || size == nullptr)
        return e0;
    InitProcNode* init = cls->getInitProc() != nullptr ? cls->getInitProc()->getInitNode() : nullptr;
    if (!QEL_CHECK(init != nullptr, "initNode"))
        return e0;
    init->getPrivateInit()->addLast(
        makeArrayAllocation(arena(), arena().make<DotLvalue>(arena().make<ThisExpr>(cls), array), *array, size));
    return e0;
}

void recoverAtTopLevel(QelYaccClass&)
{
    scopeStack().truncate(0);
    controlStack().clear();
    QelParser::getInstance().setCurrentClass(nullptr);
}

void recoverInClass(QelYaccClass&)
{
    scopeStack().truncate(1);
    controlStack().clear();
}

void recoverInProcedure(QelYaccClass&)
{
    // The class's members and the procedure's scope; dots and parameter lists opened on
    // the broken line are closed again.
    scopeStack().truncate(2);
}

// 49 to 53: type -> INTEGER | BOOLEAN | FLOAT | STRING | HANDLER
Element* builtInType(QelYaccClass& parser, Element* e0, TypeInfo* type)
{
    parser.result(e0);
    e0->type = type;
    return e0;
}

// 54: class_type -> ID
Element* classType(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    ClassSymbolTable& classes = QelParser::getInstance().getClassTable();
    ClassSymbol* cls = classes.findClass(e0->lexeme.text);
    if (cls == nullptr)
        cls = classes.loadInterface(e0->lexeme.text);
    if (cls == nullptr) {
        parser.reportFatal(message("UNDEFINED_CLASS", "classname", e0->lexeme.text));
        return e0;
    }
    if (QEL_CHECK(cls->getType() != nullptr, "thisClass"))
        e0->type = cls->getType();
    return e0;
}

// 211: number -> DEC
// Integers run from -2147483648 to 2147483647, and a minus is an operator of its own: the
// literal 2147483648 is accepted only where the grammar applies a minus to it directly
// (unary minus, or a negative constant). Read after any minus, it is marked; the unary
// minus and the negative constant take it, while an operator that takes it otherwise (the
// binary minus, or one that binds tighter, such as ^) refuses it.
Element* decimalLiteral(QelYaccClass& parser, Element* e0, const Element* before)
{
    parser.result(e0);
    constexpr uint64_t limit = 2147483648u;
    uint64_t value = 0;
    for (char digit : e0->lexeme.text) {
        value = value * 10 + static_cast<uint64_t>(digit - '0');
        if (value > limit)
            break;
    }
    int32_t stored = INT32_MAX;
    if (value < limit) {
        stored = static_cast<int32_t>(value);
    } else if (value == limit && before != nullptr && before->lexeme.token == qeltok::Minus &&
               before->node == nullptr) {
        stored = INT32_MIN; // its minus folds it to itself
        e0->limitLiteral = true;
    } else {
        parser.reportError(message("INTEGER_OUT_OF_RANGE", "literal", e0->lexeme.text));
    }
    e0->node = arena().make<IntConst>(stored);
    e0->type = TypeList::integerType();
    return e0;
}

bool refuseLimitLiteral(QelYaccClass& parser, Element* element)
{
    if (element == nullptr || !element->limitLiteral)
        return false;
    element->limitLiteral = false;
    QelYaccStackElement* result = parser.currentElement();
    parser.result(element);
    parser.reportError(message("INTEGER_OUT_OF_RANGE", "literal", element->lexeme.text));
    parser.result(result);
    return true;
}

// 212 to 214: number -> FLOAT0 | FLOAT1 | FLOAT2
Element* floatLiteral(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    e0->node = arena().make<FloatConst>(std::strtof(e0->lexeme.text.c_str(), nullptr));
    e0->type = TypeList::floatType();
    return e0;
}

// 204: string_literal -> Quote Contents Quote
Element* stringLiteral(QelYaccClass& parser, Element* e1)
{
    parser.result(e1);
    e1->node = arena().make<StringConst>(e1->lexeme.text);
    e1->type = TypeList::stringType();
    return e1;
}

// 205: string_literal -> Quote Quote
Element* emptyStringLiteral(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    e0->node = arena().make<StringConst>(std::string());
    e0->type = TypeList::stringType();
    return e0;
}

// 207: literal -> NULL
Element* nullLiteral(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    e0->node = arena().make<NullConst>();
    e0->type = TypeList::nullType();
    return e0;
}

// 208: literal -> TRUE; 209: literal -> FALSE
Element* booleanLiteral(QelYaccClass& parser, Element* e0, bool value)
{
    parser.result(e0);
    e0->node = arena().make<IntConst>(IntConst::Boolean, value ? 1 : 0);
    e0->type = TypeList::booleanType();
    return e0;
}

} // namespace qelred
