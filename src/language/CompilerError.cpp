/*
 * Formats the error through XMsg, taking the source file name from the parser singleton, and keeps
 * the text for getText. It also writes the text at construction, so whoever catches the error need
 * not print it.
 */
#include "language/CompilerError.h"

#include "language/QelParser.h"
#include "util/XMsg.h"

CompilerError::CompilerError(uint32_t line, const std::string& nearText, const char* errorText)
{
    const unsigned long lineNumber = line;
    // A null errorText becomes an empty errortext argument.
    const std::string error = errorText != nullptr ? errorText : "";
    const std::string fileName = QelParser::getInstance().getSourceFileName();
    mText = XMsg("SYNTAX_ERROR", xargHelper<unsigned long>("line", lineNumber),
                 xargHelper<std::string>("near", nearText), xargHelper<std::string>("errortext", error),
                 xargHelper<std::string>("filename", fileName))
                .str();
    std::ostringstream& stream = QelParser::getInstance().getErrorStream();
    stream << mText << '\n';
    stream.flush();
}
