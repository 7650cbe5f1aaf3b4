/*
 * Turns template files into tokens for the statement compiler. pushInclude opens a file as a new
 * IncludeEntry on a stack; readLine fills that entry's buffer one whole line at a time, classifies
 * the line as statement or text by the macro flag, and pops a finished file so reading resumes in
 * the file that included it. readToken dispatches on the line type: statement lines go through
 * scanNormal, text lines through the scanTextLine state machine, which splits literal text from
 * substitutions. next and peek give one token of lookahead, and is, match, expect, expectEnd and
 * check test and consume the current token by word.
 */
#include "macro/Lexer.h"

#include <cctype>
#include <cstring>
#include <ostream>

#include "macro/Engine.h"
#include "macro/Errors.h"
#include "util/StringUtil.h"

namespace Zumbrelo {

namespace {

// Characters go through unsigned char before the ctype calls, so bytes above 127 are not passed as
// negative values.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Accepts a doubled character from the first set, a character from the second set followed by =,
// and the pairs => and <>; so <= and << are single tokens, while == is two separate = tokens.
bool twoCharOperator(char a, char b)
{
    if (b == a && std::strchr("*+-.<>|", a) != nullptr) {
        return true;
    }
    if (b == '=' && std::strchr(":+-&*/,!<>", a) != nullptr) {
        return true;
    }
    return b == '>' && std::strchr("=<", a) != nullptr;
}

// Callers have already checked the character with isHex; letters map case-insensitively, so a and
// A both give 10.
int hexValue(char c)
{
    if (isDigit(c)) {
        return c - '0';
    }
    return std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
}

} // namespace

// Answers the previous mode so the caller can put it back.
int32_t Lexer::setMacroMode(int32_t mode)
{
    const int32_t old = mMacroMode;
    mMacroMode = mode;
    return old;
}

// A file already being read is warned about and refused with false, and a file that cannot be
// opened is a compile error. The entry saves the current macro mode for popEntry to restore, and
// the first line is read at once so the entry is ready for readToken.
bool Lexer::pushInclude(const std::string& path, int32_t mode)
{
    Engine& engine = Engine::instance();
    FileDict* dict = engine.dictionary().open(path);
    if (dict->inUse) {
        compileWarning("include file %s already in use, recursion not allowed.", {path});
        return false;
    }
    if (!dict->file) {
        compileError("Can't open file \"%s\".", {path});
    }
    if (engine.traceOn('c')) {
        engine.trace() << traceTime() << " Compile template " << path << "\n";
    }
    dict->inUse = true;
    dict->file->seek(0);
    auto entry = std::make_unique<IncludeEntry>();
    entry->dict = dict;
    entry->savedMode = mMacroMode;
    mMacroMode = mode;
    mStack.push_back(std::move(entry));
    readLine();
    return true;
}

void Lexer::popEntry() noexcept
{
    IncludeEntry& e = *mStack.back();
    mMacroMode = e.savedMode;
    e.dict->inUse = false;
    mStack.pop_back();
}

// With no file left, the mode drops to MODE_NONE and None is returned.
LineType Lexer::readLine()
{
    if (mStack.empty()) {
        mMacroMode = MODE_NONE;
        return LineType::None;
    }
    IncludeEntry& e = *mStack.back();
    // The line number advances only after a completed line, so the first call leaves the starting
    // number in place.
    if (!e.buffer.empty() && e.buffer.back() == '\n') {
        ++e.line;
    }
    TemplateSource& file = *e.dict->file;
    // The line's start offset is recorded; setToken stamps it on every token of this line.
    e.offset = file.tell();
    e.buffer.clear();
    size_t capacity = LINE_BUFFER_STEP;
    bool got = false;
    // Pieces up to the buffer size, the buffer growing until the line feed has come.
    while (file.readPiece(e.buffer, capacity - e.buffer.size())) {
        got = true;
        if (!e.buffer.empty() && e.buffer.back() == '\n') {
            break;
        }
        // A file without line ends (a device, a damaged file) must not grow one line for ever.
        if (e.buffer.size() > MAX_LINE_BYTES) {
            compileError("line longer than %zu bytes", {MAX_LINE_BYTES});
        }
        // The allowance grows by LINE_BUFFER_STEP beyond what has been read so far.
        capacity = e.buffer.size() + LINE_BUFFER_STEP;
    }
    // Nothing read means end of file: the entry is popped and the including file goes on with the
    // line type it already had.
    if (!got) {
        Engine& engine = Engine::instance();
        if (engine.traceOn('c')) {
            engine.trace() << traceTime() << " Finish  template " << e.dict->name << "\n";
        }
        popEntry();
        return mStack.empty() ? LineType::None : mStack.back()->lineType;
    }
    const size_t n = e.buffer.size();
    // CR LF becomes a plain line feed.
    if (n >= 2 && e.buffer[n - 1] == '\n' && e.buffer[n - 2] == '\r') {
        e.buffer.erase(n - 2, 1);
    }
    e.column = 0;
    e.state = 0;
    e.depth = 0;
    // In statement mode every line is a statement and the macro flag is not searched for.
    if (mMacroMode == MODE_STATEMENT) {
        e.lineType = LineType::Statement;
        return e.lineType;
    }
    e.lineType = LineType::Text;
    const std::string& flag = mOptions.macroFlag;
    // flagStart is a 1-based column and the flag must end within the first flagEnd bytes; with
    // flagStart 1, flagEnd 10 and a two-byte flag, the flag may start at columns 1 to 9. A found
    // flag is overwritten with spaces so the scanner never sees it.
    const int64_t from = static_cast<int64_t>(mOptions.flagStart) - 1;
    const int64_t limit = std::min<int64_t>(static_cast<int64_t>(e.buffer.size()), mOptions.flagEnd);
    const int64_t last = limit - static_cast<int64_t>(flag.size());
    if (!flag.empty()) {
        for (int64_t at = std::max<int64_t>(from, 0); at <= last; ++at) {
            if (e.buffer.compare(static_cast<size_t>(at), flag.size(), flag) == 0) {
                e.buffer.replace(static_cast<size_t>(at), flag.size(), flag.size(), ' ');
                e.lineType = LineType::Statement;
                break;
            }
        }
    }
    return e.lineType;
}

// The current and lookahead tokens are dropped too, since they may come from files just popped.
void Lexer::unwindTo(size_t depth) noexcept
{
    while (mStack.size() > depth) {
        popEntry();
    }
    mHaveLookahead = false;
    mLookahead = Token();
    mCurrent = Token();
}

// The offset stamped is the start of the token's line, not its column.
void Lexer::setToken(Token& token, TokenType type, std::string text, const IncludeEntry& e)
{
    token.type = type;
    token.text = std::move(text);
    token.file = e.dict;
    token.line = e.line;
    token.offset = e.offset;
}

// At the end of the buffer an empty Operator token is answered without moving. Quoted strings may
// use either quote, have no escapes and end at the next same quote. x followed by a double quote
// is a hex string and x followed by a single quote a hex number; any other x starts an identifier.
void Lexer::scanNormal(IncludeEntry& e, Token& token)
{
    const std::string& b = e.buffer;
    const size_t size = b.size();
    size_t col = e.column;
    if (col >= size) {
        setToken(token, TokenType::Operator, std::string(), e);
        return;
    }
    const char c = b[col];
    const char d = col + 1 < size ? b[col + 1] : '\0';
    TokenType type;
    std::string text;
    if (c == '"' || c == '\'') {
        type = TokenType::String;
        const size_t close = b.find(c, col + 1);
        // An unterminated string takes the rest of the line without its line feed, and the column
        // moves to the end of the line.
        if (close == std::string::npos) {
            size_t end = size;
            if (end > col + 1 && b[end - 1] == '\n') {
                --end;
            }
            text = b.substr(col + 1, end - col - 1);
            e.column = size;
            compileWarning("string constant not properly terminated, close %c assumed", {c});
        } else {
            text = b.substr(col + 1, close - col - 1);
            e.column = close + 1;
        }
    } else if ((c == 'x' || c == 'X') && d == '"') {
        type = TokenType::HexString;
        size_t j = col + 2;
        while (j < size && isHex(b[j])) {
            ++j;
        }
        text = b.substr(col + 2, j - col - 2);
        // An odd digit count is padded at the end, so x"ABC" keeps the digits ABC0.
        if (text.size() % 2 != 0) {
            text += '0';
        }
        if (j < size && b[j] == '"') {
            e.column = j + 1;
        } else {
            e.column = j;
            compileWarning("hex string constant not properly terminated, close \" assumed");
        }
    } else if ((c == 'x' || c == 'X') && d == '\'') {
        type = TokenType::Number;
        size_t j = col + 2;
        while (j < size && isHex(b[j])) {
            ++j;
        }
        // The x prefix, and the closing quote when present, stay in the text so tokenToConstant
        // can check the form.
        text = b.substr(col, j - col);
        if (j < size && b[j] == '\'') {
            text += '\'';
            e.column = j + 1;
        } else {
            e.column = j;
            compileWarning("hex constant not properly terminated, closing ' assumed");
        }
    } else if (isDigit(c)) {
        type = TokenType::Number;
        size_t j = col;
        while (j < size && isDigit(b[j])) {
            ++j;
        }
        text = b.substr(col, j - col);
        e.column = j;
    } else if (isIdentStart(c)) {
        type = TokenType::Identifier;
        size_t j = col;
        while (j < size && isIdentChar(b[j])) {
            ++j;
        }
        text = b.substr(col, j - col);
        e.column = j;
    } else {
        type = TokenType::Operator;
        const size_t len = (d != '\0' && twoCharOperator(c, d)) ? 2 : 1;
        text = b.substr(col, len);
        e.column = col + len;
    }
    // Every token kind is cut to TOKEN_MAX bytes, with a warning.
    if (text.size() > TOKEN_MAX) {
        text.resize(TOKEN_MAX);
        compileWarning("oversized token; truncated to \"%s\"", {text});
    }
    setToken(token, type, std::move(text), e);
}

// State 0 is the start of a line, 1 literal text, 2 just after the substitution flag, 3 after the
// dot and 4 inside parentheses. Taking the flag to be F, the text Sum Fcount(1) gives a Fragment,
// the SubFlag, the identifier count, then (, 1 and ) scanned as statement tokens, before state 1
// resumes.
bool Lexer::scanTextLine(IncludeEntry& e, Token& token)
{
    const std::string& flag = mOptions.subFlag;
    const std::string& b = e.buffer;
    switch (e.state) {
    case 0:
        // A line without the flag goes out whole as one TextLine token, cut to TOKEN_MAX, and the
        // next line is read at once.
        if (flag.empty() || b.find(flag) == std::string::npos) {
            setToken(token, TokenType::TextLine, b.substr(0, TOKEN_MAX), e);
            readLine();
            return true;
        }
        e.state = 1;
        [[fallthrough]];
    case 1: {
        const size_t at = flag.empty() ? std::string::npos : b.find(flag, e.column);
        if (at == e.column) {
            setToken(token, TokenType::SubFlag, flag, e);
            e.column += flag.size();
            e.state = 2;
            return true;
        }
        // Long literal text goes out in several fragments, so nothing is lost.
        const size_t end = at == std::string::npos ? b.size() : at;
        const size_t take = std::min(end - e.column, TOKEN_MAX);
        setToken(token, TokenType::Fragment, b.substr(e.column, take), e);
        e.column += take;
        if (e.column >= b.size()) {
            e.state = 0;
            readLine();
        }
        return true;
    }
    case 2: {
        const std::string& dot = mOptions.subDot;
        if (!dot.empty() && b.compare(e.column, dot.size(), dot) == 0) {
            setToken(token, TokenType::Operator, dot, e);
            e.column += dot.size();
            e.state = 3;
            return true;
        }
        // subParens holds the opening character first and the closing one second; an opening
        // character right after the flag starts a parenthesised expression with nothing named
        // before it.
        if (e.column < b.size() && b[e.column] == mOptions.subParens[0]) {
            e.state = 4;
            e.depth = 0;
            return scanTextLine(e, token);
        }
        scanNormal(e, token);
        if (token.type != TokenType::Identifier) {
            compileError("invalid substitution syntax");
        }
        // A name followed by the opening character goes on into the parenthesised state, otherwise
        // back to literal text.
        e.state = (e.column < b.size() && b[e.column] == mOptions.subParens[0]) ? 4 : 1;
        return true;
    }
    case 3:
        scanNormal(e, token);
        if (token.type != TokenType::Identifier) {
            compileError("invalid substitution syntax");
        }
        e.state = 1;
        return true;
    default: {
        // Blanks between expression tokens are skipped; if the line ends before the parentheses
        // close, the next line is read and false tells readToken to loop for the next token.
        while (e.column < b.size() && isSpace(b[e.column])) {
            ++e.column;
        }
        if (e.column >= b.size()) {
            e.state = 0;
            readLine();
            return false;
        }
        const char c = b[e.column];
        if (c == mOptions.subParens[0] || c == mOptions.subParens[1]) {
            setToken(token, TokenType::Operator, std::string(1, c), e);
            ++e.column;
            // depth counts nesting, so only the closing character that balances the first opening
            // one returns to literal text; extra closing characters cannot push depth below zero.
            e.depth += c == mOptions.subParens[0] ? 1 : -1;
            if (e.depth <= 0) {
                e.depth = 0;
                e.state = 1;
            }
            return true;
        }
        scanNormal(e, token);
        return true;
    }
    }
}

void Lexer::readToken(Token& token)
{
    for (;;) {
        // Entries at or below mFloor are not read; reaching the floor answers an empty Token.
        IncludeEntry* e = mStack.size() > mFloor ? mStack.back().get() : nullptr;
        if (e == nullptr) {
            token = Token();
            return;
        }
        if (e->lineType == LineType::Statement) {
            while (e->column < e->buffer.size() && isSpace(e->buffer[e->column])) {
                ++e->column;
            }
            // Blank rest of line and text starting with ** are skipped, the latter acting as a
            // comment to the end of the line.
            if (e->column >= e->buffer.size() || e->buffer.compare(e->column, 2, "**") == 0) {
                readLine();
                continue;
            }
            scanNormal(*e, token);
            return;
        }
        if (e->lineType == LineType::Text) {
            if (scanTextLine(*e, token)) {
                return;
            }
            continue;
        }
        // A line of type None holds no tokens, so the next line is read.
        readLine();
    }
}

const Token& Lexer::next()
{
    // A token fetched by peek is consumed here instead of reading a new one.
    if (mHaveLookahead) {
        mCurrent = std::move(mLookahead);
        mLookahead = Token();
        mHaveLookahead = false;
    } else {
        readToken(mCurrent);
    }
    return mCurrent;
}

const std::string& Lexer::peek()
{
    if (!mHaveLookahead) {
        readToken(mLookahead);
        mHaveLookahead = true;
    }
    return mLookahead.text;
}

// The comparison ignores case and only identifiers and operators count, so a quoted string "END"
// never matches a keyword.
bool Lexer::is(const char* word) const
{
    return (mCurrent.type == TokenType::Identifier || mCurrent.type == TokenType::Operator) &&
           strcmpNoCase(mCurrent.text.c_str(), word) == 0;
}

bool Lexer::match(const char* word)
{
    if (!is(word)) {
        return false;
    }
    next();
    return true;
}

void Lexer::expect(const char* word)
{
    if (!match(word)) {
        compileError("found \"%s%s\" instead of required \"%s%s\"", {"", mCurrent.text, "", word});
    }
}

// Requires the three tokens END, word and ; in order, consuming each one; e.g. expectEnd("if")
// accepts end if ;.
void Lexer::expectEnd(const char* word)
{
    if (!is("END")) {
        compileError("found \"%s%s\" instead of required \"%s%s\"", {"", mCurrent.text, "end ", word});
    }
    next();
    if (!is(word)) {
        compileError("found \"%s%s\" instead of required \"%s%s\"", {"end ", mCurrent.text, "end ", word});
    }
    next();
    if (!is(";")) {
        compileError("found \"%s\" instead of required \";\" after \"end %s\"", {mCurrent.text, word});
    }
    next();
}

// Only warns, and leaves the current token unconsumed.
void Lexer::check(const char* word)
{
    if (!is(word)) {
        compileWarning("expecting \"%s\"; found \"%s\" instead", {word, mCurrent.text});
    }
}

// Drops a parenthesised substitution in progress back to literal text with depth 0; other states
// are left as they are.
void Lexer::resetSubstitution()
{
    IncludeEntry* e = top();
    if (e != nullptr && e->lineType == LineType::Text && e->state == 4) {
        e->state = 1;
        e->depth = 0;
    }
}

std::string Lexer::position() const
{
    if (mStack.empty()) {
        return " at end of template file";
    }
    const IncludeEntry& e = *mStack.back();
    // The column is kept 0-based and shown 1-based.
    return formatMessage(" in file %s at line %u (around column %u)",
                         {e.dict->name, e.line, static_cast<unsigned>(e.column + 1)});
}

// Numbers are built in uint32_t and cast, so they wrap modulo 2^32: x'FFFFFFFF' gives -1 and
// 4294967296 gives 0, with no warning for either.
Object* tokenToConstant(const Token& token)
{
    switch (token.type) {
    case TokenType::EndOfFile:
        return nullptr;
    case TokenType::Number: {
        const std::string& t = token.text;
        uint32_t v = 0;
        if (t.size() >= 2 && (t[0] == 'x' || t[0] == 'X')) {
            size_t i = 2;
            while (i < t.size() && isHex(t[i])) {
                v = (v << 4) + static_cast<uint32_t>(hexValue(t[i]));
                ++i;
            }
            // The warning comes when anything other than a single closing quote follows the hex
            // digits, as with an unterminated constant.
            if (!(i + 1 == t.size() && t[i] == '\'')) {
                compileWarning("conversion warning reading hex constant \"%s\"", {t});
            }
        } else {
            size_t i = 0;
            while (i < t.size() && isDigit(t[i])) {
                v = v * 10u + static_cast<uint32_t>(t[i] - '0');
                ++i;
            }
            if (i != t.size() || t.empty()) {
                compileWarning("conversion warning reading decimal constant \"%s\"", {t});
            }
        }
        return makeInteger(static_cast<int32_t>(v));
    }
    case TokenType::HexString: {
        std::string bytes;
        // Digits are taken in pairs, one byte per pair; scanNormal has already padded the count to
        // even.
        for (size_t i = 0; i + 1 < token.text.size(); i += 2) {
            bytes.push_back(static_cast<char>(hexValue(token.text[i]) * 16 + hexValue(token.text[i + 1])));
        }
        return makeString(bytes);
    }
    default:
        // Strings, identifiers and operators become string objects of their text.
        return makeString(token.text);
    }
}

} // namespace Zumbrelo
