/*
 * Wraps the generated reentrant scanner. The constructor empties output directive lines and hands
 * the text over. next() pulls one token per call and attaches its text and line. Lines are counted
 * here, advancing after each EOL token. The end of input becomes one final EOL when the last line
 * had tokens but no newline.
 */
#include "language/parser/QelScanner.h"

#include "language/OutputDirective.h"
#include "language/parser/Tokens.h"

// The generated scanner's interface.
typedef void* yyscan_t;
struct yy_buffer_state;
int qellex_init_extra(QelScanState* state, yyscan_t* scanner);
int qellex_destroy(yyscan_t scanner);
yy_buffer_state* qel_scan_bytes(const char* bytes, int length, yyscan_t scanner);
char* qelget_text(yyscan_t scanner);
int32_t qelscan(yyscan_t scanner);

namespace {

// The source with its output directives emptied (their line ends stay, so line numbers
// hold): the preprocessor's own test decides which lines they are.
std::string withoutDirectives(const std::string& source)
{
    std::string text;
    text.reserve(source.size());
    for (std::size_t start = 0; start < source.size();) {
        std::size_t end = source.find('\n', start);
        const bool lastLine = end == std::string::npos;
        if (lastLine)
            end = source.size();
        const std::string_view line(source.data() + start, end - start);
        // A line is kept only when the folder returns nothing for it; its newline is written
        // either way.
        if (outputDirectiveFolder(line).empty())
            text.append(line);
        if (!lastLine)
            text.push_back('\n');
        // On the last line this moves start past the size, which ends the loop.
        start = end + 1;
    }
    return text;
}

} // namespace

QelScanner::QelScanner(const std::string& source)
{
    qellex_init_extra(&mState, &mScanner);
    const std::string text = withoutDirectives(source);
    qel_scan_bytes(text.data(), static_cast<int>(text.size()), mScanner); // copies the bytes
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
    // The length comes from the state shared with the scanner as its extra data.
    lexeme.text.assign(qelget_text(mScanner), mState.length);
    mLineOpen = lexeme.token != qeltok::EOL;
    // An EOL carries the number of the line it ends; the increment applies to the next token.
    if (lexeme.token == qeltok::EOL)
        ++mLine;
    return lexeme;
}
