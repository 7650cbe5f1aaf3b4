#pragma once
// The reduction actions of the Qel grammar (QelGrammar.y). Each takes the parser and the
// elements of its production at the positions the action reads (E0, E1, ...), fills the
// result element's slots and answers it.

#include <cstdint>
#include <vector>

class ClassSymbol;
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
Element* arithmetic(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, char op);
Element* division(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, int32_t op);
Element* negation(QelYaccClass& parser, Element* e0, Element* e1);
Element* logicalNot(QelYaccClass& parser, Element* e0, Element* e1);
Element* concatenation(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, bool extend);
Element* logicalChain(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, int32_t op, bool extend);
Element* highBound(QelYaccClass& parser, Element* e0, Element* e2);
Element* builtInCall(QelYaccClass& parser, Element* e0, const std::vector<Element*>& arguments);
Element* memberArray(QelYaccClass& parser, Element* e0, Element* e2, Element* e5);

// Literals.
Element* decimalLiteral(QelYaccClass& parser, Element* e0);
Element* floatLiteral(QelYaccClass& parser, Element* e0);
Element* stringLiteral(QelYaccClass& parser, Element* e1);
Element* emptyStringLiteral(QelYaccClass& parser, Element* e0);
Element* nullLiteral(QelYaccClass& parser, Element* e0);
Element* booleanLiteral(QelYaccClass& parser, Element* e0, bool value);

} // namespace qelred
