#pragma once
// The reduction actions of the Qel grammar (QelGrammar.y). Each takes the parser and the
// elements of its production at the positions the action reads (E0, E1, ...), fills the
// result element's slots and answers it.

#include <cstdint>
#include <vector>

class ClassSymbol;
class ExprList;
class ProcSymbol;
class GeneralSymbolTable;
class QelYaccClass;
class QelYaccStackElement;
class TypeInfo;

namespace qelred {

using Element = QelYaccStackElement;

// Declarations: constants, classes, members, types.
Element* constDef(QelYaccClass& parser, Element* e1, Element* value, bool negate);
Element* classDeclare(QelYaccClass& parser, Element* e1);
Element* classHead(QelYaccClass& parser, Element* e1);
Element* classHeadExtends(QelYaccClass& parser, Element* e1, Element* e3);
Element* classEnd(QelYaccClass& parser, Element* e1);
Element* classEndEmpty(QelYaccClass& parser, Element* e0);
Element* memberPrivate(QelYaccClass& parser, Element* e1);
Element* memberVariable(QelYaccClass& parser, Element* e0, Element* e2);
Element* builtInType(QelYaccClass& parser, Element* e0, TypeInfo* type);
Element* classType(QelYaccClass& parser, Element* e0);

// The class end: the implicit base initialiser call, the base destroy call and the final
// member IDs.
void finishClass(ClassSymbol& cls, GeneralSymbolTable& members);

// Procedures and parameters.
Element* procedureHead(QelYaccClass& parser, Element* e0, Element* e1, Element* resultType, bool withParameters);
Element* parameterListOpen(QelYaccClass& parser, Element* e0);
Element* parameter(QelYaccClass& parser, Element* e0, Element* e2);
Element* procedureClose(QelYaccClass& parser, Element* e0);
Element* procedureEnd(QelYaccClass& parser, Element* e0);

// Expressions.
Element* comparison(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, int32_t op);
Element* arithmetic(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, int32_t op);
Element* negation(QelYaccClass& parser, Element* e0, Element* e1);
Element* logicalNot(QelYaccClass& parser, Element* e0, Element* e1);
Element* chain(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, int32_t op, bool extend);
Element* highBound(QelYaccClass& parser, Element* e0, Element* e2);
Element* builtInCall(QelYaccClass& parser, Element* e0, const std::vector<Element*>& arguments);
Element* memberArray(QelYaccClass& parser, Element* e0, Element* e2, Element* e5);

// References, calls and objects.
Element* variable(QelYaccClass& parser, Element* e0);
Element* undefinedVariable(QelYaccClass& parser, Element* e0);
Element* subscript(QelYaccClass& parser, Element* e0, Element* e2);
Element* memberSubscript(QelYaccClass& parser, Element* e0, Element* e2);
Element* thisMember(QelYaccClass& parser, Element* e0);
Element* dotPrefix(QelYaccClass& parser, Element* e0);
Element* dotMember(QelYaccClass& parser, Element* e0, Element* e2);
Element* dotProcedure(QelYaccClass& parser, Element* e0, Element* e2);
Element* ownProcedure(QelYaccClass& parser, Element* e0);
Element* procedureName(QelYaccClass& parser, Element* e0, bool isFunction);
Element* callExpression(QelYaccClass& parser, Element* e0, Element* e1);
Element* handlerValue(QelYaccClass& parser, Element* e0);
Element* thisReference(QelYaccClass& parser, Element* e0);
Element* superReference(QelYaccClass& parser, Element* e0);
Element* newObject(QelYaccClass& parser, Element* e1, Element* args, bool withArguments);
Element* constantReference(QelYaccClass& parser, Element* e0);
Element* argument(QelYaccClass& parser, Element* list, Element* expr);

// Statements.
void addStatement(QelYaccClass& parser, Element* element);
Element* emptyStatement(QelYaccClass& parser, Element* e0);
Element* localDeclaration(QelYaccClass& parser, Element* e0, Element* size, Element* type);
Element* assignment(QelYaccClass& parser, Element* e0, Element* e2);
Element* callStatement(QelYaccClass& parser, Element* e1, Element* e2);
Element* execStatement(QelYaccClass& parser, Element* e1);
Element* exitStatement(QelYaccClass& parser, Element* e1);
Element* ifArm(QelYaccClass& parser, Element* condition, Element* keyword, bool closesPrevious);
Element* openArm(QelYaccClass& parser, Element* result);
Element* ifStatement(QelYaccClass& parser, Element* first, Element* middle, Element* last);
Element* elseIfArms(QelYaccClass& parser, Element* arms, Element* arm);
Element* closeStructure(QelYaccClass& parser, Element* e0);
Element* loopStart(QelYaccClass& parser, Element* e0, bool isFor);
Element* forHead(QelYaccClass& parser, Element* e0, Element* variable, Element* start, Element* final,
                 Element* step);
Element* doStatement(QelYaccClass& parser, Element* e0, Element* top, Element* end, bool until);
Element* selectStatement(QelYaccClass& parser, Element* head, Element* cases);
Element* caseList(QelYaccClass& parser, Element* list, Element* clause);
Element* caseClause(QelYaccClass& parser, Element* result);
Element* caseHead(QelYaccClass& parser, Element* result, Element* values);
Element* caseValue(QelYaccClass& parser, Element* list, Element* value);
Element* condition(QelYaccClass& parser, Element* e0);

// Error recovery: the stacks cut back to what the level that recovers holds.
void recoverAtTopLevel(QelYaccClass& parser);
void recoverInClass(QelYaccClass& parser);
void recoverInProcedure(QelYaccClass& parser);

// Literals. A decimal literal takes the element below it on the parser stack: after a
// minus, 2147483648 may be that minus's operand (see decimalLiteral).
Element* decimalLiteral(QelYaccClass& parser, Element* e0, const Element* before);
// The literal 2147483648 that a minus did not take as its operand: reports it as out of
// range and answers true.
bool refuseLimitLiteral(QelYaccClass& parser, Element* element);
Element* floatLiteral(QelYaccClass& parser, Element* e0);
Element* stringLiteral(QelYaccClass& parser, Element* e1);
Element* emptyStringLiteral(QelYaccClass& parser, Element* e0);
Element* nullLiteral(QelYaccClass& parser, Element* e0);
Element* booleanLiteral(QelYaccClass& parser, Element* e0, bool value);

} // namespace qelred
