/*
 * Keeps a process-wide key-to-text table in a function-local static map, which loadMessages fills
 * from the key=text lines of the packed message file. build prints each argument, then splices the
 * values into the text for the key. An unknown key yields the key and the arguments instead.
 */
#include "util/XMsg.h"

#include <sstream>

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/assets/PackedFile.h"

namespace {

std::map<std::string, std::string>& messageTable()
{
    static std::map<std::string, std::string> table;
    return table;
}

} // namespace

bool XMsg::loadMessages()
{
    auto& table = messageTable();
    // An empty table means the file is not loaded yet, so a file without one valid line is read
    // again on each call.
    if (!table.empty())
        return true;
    PackedFile file;
    if (!file.open("text/english.txt")) {
        ErrorLog::warning("Message file 'text\\english.txt' not found\n");
        return false;
    }
    std::string contents;
    char buffer[4096];
    while (const std::size_t got = file.read(buffer, 1, sizeof buffer))
        contents.append(buffer, got);
    file.close();

    const bool trace = ErrorLog::isEnabled('x');
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string::npos)
            end = contents.size();
        std::string line = contents.substr(start, end - start);
        start = end + 1;
        trimTrailingWhitespace(line);
        std::string key;
        std::string text;
        // Quoted text is allowed, so key="a=b" loads a=b, while an unquoted extra '=' drops the
        // line.
        if (line.empty() || !splitKeyValue(line, key, text))
            continue;
        if (trace)
            ErrorLog::writeLine("XMsg::loadMessages(): loading [" + key + "]=\"" + text + "\"");
        // A later line with the same key replaces the earlier one.
        table[key] = text;
    }
    return true;
}

void XMsg::unloadMessages()
{
    messageTable().clear();
}

std::string XMsg::argumentToString(const XMsgArg& argument)
{
    std::ostringstream out;
    argument.print(out);
    return out.str();
}

void XMsg::build(const char* key, const std::vector<const XMsgArg*>& arguments)
{
    std::map<std::string, std::string> values;
    for (const XMsgArg* argument : arguments)
        values.emplace(argument->name, argumentToString(*argument)); // the first of a name counts

    const std::string keyText = key != nullptr ? key : "";
    const auto& table = messageTable();
    const auto found = table.find(keyText);
    if (found != table.end()) {
        std::vector<std::string> pieces;
        // Runs of '%' collapse, so "Expected %expected% but found %found%." gives "Expected ",
        // expected, " but found ", found and ".". Every piece is looked up, so a literal piece
        // equal to an argument name is replaced as well.
        tokenize(found->second, "%", pieces);
        mText.clear();
        for (const std::string& piece : pieces) {
            const auto value = values.find(piece);
            mText += value != values.end() ? value->second : piece;
        }
        return;
    }
    if (ErrorLog::isEnabled('e'))
        ErrorLog::error("XMsg: key [%s] not found", keyText.c_str());
    mText = "[" + keyText + "] ";
    // The arguments are listed in name order.
    for (const auto& [name, value] : values)
        mText += "'" + name + "'=" + value + " ";
}
