#pragma once
// Helpers shared by the reduction actions (Qelred*.cpp only).

#include <string>
#include <vector>

#include "language/ExprNode.h"
#include "language/TreeArena.h"
#include "language/TreeNode.h"
#include "language/QelParser.h"
#include "language/Symbol.h"
#include "language/TreeChecks.h"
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

// The text of a message with one text argument.
inline std::string message(const char* key, const char* argument, const std::string& value)
{
    return XMsg(key, xargHelper<std::string>(argument, value)).str();
}

// Reports a check's compile error, if any, as a non-fatal error; true when there was one.
inline bool reportCheck(QelYaccClass& parser, const TreeCheck& check)
{
    if (!check)
        return false;
    std::vector<xargHelper<std::string>> args;
    args.reserve(check->args.size());
    for (const auto& [name, value] : check->args)
        args.emplace_back(name.c_str(), value);
    const char* key = check->key.c_str();
    std::string text;
    switch (args.size()) {
    case 0: text = XMsg(key).str(); break;
    case 1: text = XMsg(key, args[0]).str(); break;
    case 2: text = XMsg(key, args[0], args[1]).str(); break;
    case 3: text = XMsg(key, args[0], args[1], args[2]).str(); break;
    default: text = XMsg(key, args[0], args[1], args[2], args[3]).str(); break;
    }
    parser.reportError(text);
    return true;
}

// The argument count of a call, then each argument's type against its parameter's (an
// argument is assigned to its parameter); arguments are stored last first.
inline void checkArguments(QelYaccClass& parser, const ProcSymbol& proc, const ExprList* args)
{
    if (reportCheck(parser, checkArgumentCount(proc, args != nullptr ? args->size() : 0)) || args == nullptr)
        return;
    auto argument = args->exprs().rbegin();
    for (const VarSymbol* parameter : proc.getParameters()) {
        if (*argument != nullptr)
            reportCheck(parser, checkAssignment(parameter->getType(), (*argument)->getType()));
        ++argument;
    }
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
