/*
 * Connects the bison parser to the scanner and to QelParser's error count and stream. Each token
 * the grammar asks for passes through QelLexClass, which reclassifies identifiers by the scopes
 * open at that moment. Each token is then kept as a stack element for the parser's lifetime. A
 * syntax error becomes one message chosen from the expected tokens. Errors raised by actions take
 * their position from the current reduction's element and throw once the count reaches the limit.
 */
#include "language/parser/QelYaccClass.h"

#include "chuff/DebugStream.h"
#include "language/CompilerError.h"
#include "language/QelParser.h"
#include "language/Symbol.h"
#include "language/parser/GrammarState.h"
#include "language/parser/Tokens.h"
#include "util/XMsg.h"

int qelyyparse(QelYaccClass& parser);

QelLexeme QelLexClass::next()
{
    return complete(mScanner.next());
}

QelLexeme QelLexClass::complete(QelLexeme lexeme) const
{
    DebugStream& trace = parserTrace();
    if (!trace.isNull())
        trace << "==> " << (lexeme.text == "\n" ? std::string("'\\n'") : lexeme.text) << std::endl;
    if (lexeme.token != qeltok::ID)
        return lexeme;
    Symbol* found = scopeStack().lookup(lexeme.text);
    if (found != nullptr) {
        // A symbol with token 0 leaves the identifier an ID. Constants are consulted only when no
        // open scope holds the name, so a scope's symbol shadows a constant.
        if (found->getToken() != 0)
            lexeme.token = found->getToken();
    } else if (Symbol* constant = constantTable().lookup(lexeme.text, true)) {
        lexeme.token = constant->getToken();
    }
    if (!trace.isNull())
        trace << "Looked up Token '" << lexeme.text << "' (" << lexeme.token << ") = '"
              << tokenToConstChar(lexeme.token) << "'" << std::endl;
    return lexeme;
}

QelYaccClass::QelYaccClass(const std::string& source) : mLexer(source) {}

QelYaccClass::~QelYaccClass() = default;

bool QelYaccClass::parse()
{
    resetGrammarState();
    // The grammar answers 1 when its error recovery gave up at a syntax error (written
    // and counted already): the parse did not run to its end.
    if (qelyyparse(*this) != 0 && mFailure.empty()) {
        mFailure = "the parse gave up after a syntax error";
        QelParser& parser = QelParser::getInstance();
        if (parser.getErrorCount() == 0)
            parser.setErrorCount(1);
    }
    return mFailure.empty();
}

void QelYaccClass::failParse(const std::string& why)
{
    mFailure = why;
    QelParser& parser = QelParser::getInstance();
    parser.setErrorCount(parser.getErrorCount() + 1);
}

int32_t QelYaccClass::lex(QelYaccStackElement*& element)
{
    mLookahead = mLexer.next();
    // Each element is heap-allocated and owned by the vector, so the pointers handed to the
    // grammar stay valid as more are pushed.
    mElements.push_back(std::make_unique<QelYaccStackElement>(mLookahead));
    element = mElements.back().get();
    // Bison expects 0 at the end of the input, while the scanner's EndOfInput is -1.
    return mLookahead.token == qeltok::EndOfInput ? 0 : mLookahead.token;
}

void QelYaccClass::error(const std::vector<int32_t>& expected)
{
    std::string expectedText;
    bool rightParenValid = false;
    // Only the tokens that continue a reference ("=", "(", "."): the line names a variable
    // or calls a procedure without CALL.
    bool referenceOnly = !expected.empty();
    // Example: expected {"=", "("} keeps referenceOnly set; adding ")" clears it and sets
    // rightParenValid.
    for (int32_t token : expected) {
        referenceOnly = referenceOnly &&
                        (token == qeltok::Equal || token == qeltok::LParen || token == qeltok::Dot);
        if (!expectedText.empty())
            expectedText += ", ";
        expectedText += tokenToConstChar(token);
        rightParenValid = rightParenValid || token == qeltok::RParen;
    }
    // An EOL lookahead's text starts with a newline and is shown as "EOL".
    const bool atLineEnd = !mLookahead.text.empty() && mLookahead.text[0] == '\n';
    const std::string found = atLineEnd ? std::string("EOL") : mLookahead.text;
    const unsigned long line = mLookahead.line;
    const std::string fileName = QelParser::getInstance().getSourceFileName();
    const xargHelper<std::string> fileArg("filename", fileName);
    const xargHelper<std::string> foundArg("found", found);
    const xargHelper<unsigned long> lineArg("line", line);
    const xargHelper<std::string> expectedArg("expected", expectedText);
    std::string message;
    // The cases are tried in order. A "=" found where ")" was valid gives the undeclared-variable
    // message before the general missing-")" one.
    if (rightParenValid && found == "=")
        message = XMsg("UNDECLARED_VARIABLE", fileArg, foundArg, lineArg).str();
    else if (atLineEnd && referenceOnly)
        message = XMsg("MISSING_CALL", fileArg, foundArg, lineArg).str();
    else if (rightParenValid)
        message = XMsg("MISSING_expectRParen", fileArg, foundArg, lineArg).str();
    else if (expected.size() == 1)
        message = XMsg("PARSER_ERRORONE", fileArg, expectedArg, foundArg, lineArg).str();
    else
        message = XMsg("PARSER_ERROR", fileArg, expectedArg, foundArg, lineArg).str();
    QelParser& parser = QelParser::getInstance();
    parser.getErrorStream() << message << '\n';
    parser.setErrorCount(parser.getErrorCount() + 1);
}

void QelYaccClass::report(int32_t limit, const std::string& text)
{
    QelParser& parser = QelParser::getInstance();
    const int32_t count = parser.getErrorCount();
    // count is the value before this error. With limit 10 the eleventh error throws; with limit 0
    // the first one does.
    parser.setErrorCount(count + 1);
    // Before an action has chosen its result, the token last read stands in.
    const QelLexeme& lexeme = mCurrentElement != nullptr ? mCurrentElement->lexeme : mLookahead;
    CompilerError error(lexeme.line, lexeme.text, text.c_str());
    if (count >= limit)
        throw error;
}
