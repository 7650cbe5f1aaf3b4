#pragma once
// The Qel parser: a bison LALR(1) parser (QelGrammar.y) over the scanner. It asks the
// lexer for a token only when it needs its next lookahead, so that the scopes opened and
// closed by reductions decide how each identifier is classified. Reduction actions build
// symbols and syntax trees; compile errors go to the error stream of QelParser.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "language/parser/QelScanner.h"

class Symbol;
class TreeNode;
class TypeInfo;

// One element of the parser stack: the lexeme it was made from and the three slots that
// the actions fill.
class QelYaccStackElement {
public:
    explicit QelYaccStackElement(QelLexeme lexeme) : lexeme(std::move(lexeme)) {}

    QelLexeme lexeme;
    TypeInfo* type = nullptr;
    Symbol* symbol = nullptr;
    TreeNode* node = nullptr;
    // The literal 2147483648 read right after a minus: in range only as that minus's
    // operand, -2147483648; whatever else takes it refuses it.
    bool limitLiteral = false;
};

// The scanner with the classification of identifiers by the open scopes.
class QelLexClass {
public:
    explicit QelLexClass(const std::string& source) : mScanner(source) {}

    // The next token, completed.
    QelLexeme next();
    // Gives an identifier the token kind of the symbol it names in the open scopes, or of
    // a constant; other tokens pass unchanged.
    QelLexeme complete(QelLexeme lexeme) const;

private:
    QelScanner mScanner;
};

class QelYaccClass {
public:
    explicit QelYaccClass(const std::string& source);
    ~QelYaccClass();
    QelYaccClass(const QelYaccClass&) = delete;
    QelYaccClass& operator=(const QelYaccClass&) = delete;

    // Runs the parse; a CompilerError (already written and counted) ends it. False when
    // the parser itself failed or gave up after a syntax error (failure() tells why).
    bool parse();
    // The parser's own failure: counted as an error, so that nothing is written.
    void failParse(const std::string& why);
    const std::string& failure() const { return mFailure; }

    // For the grammar: the next token as an element (0 at the end of the input).
    int32_t lex(QelYaccStackElement*& element);
    // The syntax-error handler: writes one diagnosis and counts it.
    void error(const std::vector<int32_t>& expected);

    // The result slot of the running reduction: compile errors take their line and text
    // from its lexeme.
    void startReduction() { mCurrentElement = nullptr; }
    QelYaccStackElement* result(QelYaccStackElement* element)
    {
        mCurrentElement = element;
        return element;
    }
    QelYaccStackElement* currentElement() const { return mCurrentElement; }

    // A compile error after which the parse goes on (limit 10), or that ends it.
    void reportError(const std::string& text) { report(10, text); }
    void reportFatal(const std::string& text) { report(0, text); }
    void report(int32_t limit, const std::string& text);

private:
    QelLexClass mLexer;
    std::vector<std::unique_ptr<QelYaccStackElement>> mElements; // freed with the parser
    QelYaccStackElement* mCurrentElement = nullptr;
    QelLexeme mLookahead;
    std::string mFailure;
};
