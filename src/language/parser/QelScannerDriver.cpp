#include "language/parser/QelScanner.h"

#include "language/parser/Tokens.h"

// The generated scanner's interface.
typedef void* yyscan_t;
struct yy_buffer_state;
int qellex_init_extra(QelScanState* state, yyscan_t* scanner);
int qellex_destroy(yyscan_t scanner);
yy_buffer_state* qel_scan_bytes(const char* bytes, int length, yyscan_t scanner);
char* qelget_text(yyscan_t scanner);
int32_t qelscan(yyscan_t scanner);

QelScanner::QelScanner(const std::string& source)
{
    qellex_init_extra(&mState, &mScanner);
    qel_scan_bytes(source.data(), static_cast<int>(source.size()), mScanner);
}

QelScanner::~QelScanner()
{
    qellex_destroy(mScanner);
}

QelLexeme QelScanner::next()
{
    QelLexeme lexeme;
    lexeme.token = qelscan(mScanner);
    lexeme.line = mLine;
    if (lexeme.token == qeltok::EndOfInput) {
        if (mLineOpen) {
            mLineOpen = false;
            lexeme.token = qeltok::EOL;
            lexeme.text.push_back('\n');
        }
        return lexeme;
    }
    lexeme.text.assign(qelget_text(mScanner), mState.length);
    mLineOpen = lexeme.token != qeltok::EOL;
    if (lexeme.token == qeltok::EOL)
        ++mLine;
    return lexeme;
}
