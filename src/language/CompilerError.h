#pragma once
// A compile error that ends the parse: one SYNTAX_ERROR message, already written to the
// parser's error stream when the exception is made.

#include <cstdint>
#include <string>

class CompilerError {
public:
    // Formats SYNTAX_ERROR (line, near, errortext, filename) and writes it as one line to
    // the error stream of QelParser.
    CompilerError(uint32_t line, const std::string& nearText, const char* errorText);

    std::string getText() const { return mText; }

private:
    std::string mText;
};
