#pragma once
// The scanner of Qel source text (generated from QelScanner.l). It hands out one token at
// a time, only when asked, so that the grammar's scopes at that moment decide how an
// identifier is classified.

#include <cstddef>
#include <cstdint>
#include <string>

// The state the generated scanner keeps beside its own.
struct QelScanState {
    std::size_t length = 0;
};

// One token as scanned: its number, its text and the line it starts on (from 1).
struct QelLexeme {
    int32_t token = 0;
    std::string text;
    uint32_t line = 0;
};

class QelScanner {
public:
    explicit QelScanner(const std::string& source);
    ~QelScanner();
    QelScanner(const QelScanner&) = delete;
    QelScanner& operator=(const QelScanner&) = delete;

    // The next token; EndOfInput (-1) at the end, again on every later call. A last line
    // without its newline still ends with an EOL.
    QelLexeme next();

private:
    void* mScanner = nullptr;
    QelScanState mState;
    uint32_t mLine = 1;
    bool mLineOpen = false; // a token of the current line has been handed out
};
