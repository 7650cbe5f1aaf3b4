#pragma once
// Helpers shared by the reduction actions (Qelred*.cpp only).

#include <string>

#include "language/ExprNode.h"
#include "language/TreeArena.h"
#include "language/TreeNode.h"
#include "language/QelParser.h"
#include "language/Types.h"
#include "language/parser/QelYaccClass.h"
#include "util/XMsg.h"

namespace qelred {

// The owner of every node the actions build.
inline TreeArena& arena()
{
    return QelParser::getInstance().getArena();
}

// The expression an element carries, or null (after an earlier error).
inline ExprNode* expression(QelYaccStackElement* element)
{
    return element != nullptr ? dynamic_cast<ExprNode*>(element->node) : nullptr;
}

inline std::string typeName(const TypeInfo* type)
{
    return type != nullptr ? type->getName() : std::string();
}

// The text of a message with one text argument.
inline std::string message(const char* key, const char* argument, const std::string& value)
{
    return XMsg(key, xargHelper<std::string>(argument, value)).str();
}

// Appends (or, for argument lists, which are kept last first, prepends) the expression of
// value to the ExprList of list; a first value starts the list in its own element.
inline QelYaccStackElement* extendList(QelYaccClass& parser, QelYaccStackElement* list,
                                       QelYaccStackElement* value, bool atFront)
{
    QelYaccStackElement* result = list != nullptr ? list : value;
    parser.result(result);
    ExprNode* expr = expression(value);
    auto* values = list != nullptr ? dynamic_cast<ExprList*>(list->node) : nullptr;
    if (values == nullptr) {
        values = arena().make<ExprList>();
        result->node = values;
    }
    if (expr == nullptr)
        return result;
    if (atFront)
        values->addFirst(expr);
    else
        values->addLast(expr);
    return result;
}

} // namespace qelred
