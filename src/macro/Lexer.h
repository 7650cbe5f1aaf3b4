#pragma once
// The include stack, line classification and the cutting of lines into tokens.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zumbrelo {

struct FileDict;
struct Object;

constexpr size_t TOKEN_MAX = 99;        // characters of one token
constexpr size_t LINE_BUFFER_STEP = 150; // the line buffer grows by this much
constexpr size_t MAX_LINE_BYTES = 1u << 20; // far above any template or list line

enum class LineType { None, Text, Statement };

enum class TokenType : uint8_t {
    EndOfFile = 0, TextLine = 1, Fragment = 2, SubFlag = 3, Operator = 4,
    Number = 5, Identifier = 6, String = 7, HexString = 8
};

enum MacroMode : int32_t { MODE_NONE = 0, MODE_TEMPLATE = 1, MODE_STATEMENT = 2 };

struct Token {
    std::string text;
    TokenType type = TokenType::EndOfFile;
    FileDict* file = nullptr;
    uint32_t line = 0;
    int64_t offset = 0; // file offset of the line it was read from
};

struct IncludeEntry {
    FileDict* dict = nullptr;
    uint32_t line = 1;
    int64_t offset = 0;
    std::string buffer;
    size_t column = 0;
    LineType lineType = LineType::None;
    int32_t state = 0;
    int32_t depth = 0;
    int32_t savedMode = MODE_NONE;
};

// The options the OPTIONS statement sets; engine-wide and kept for later compilations.
struct LexOptions {
    std::string macroFlag = "%";
    int32_t flagStart = 1;
    int32_t flagEnd = 10;
    std::string subFlag = "&";
    std::string subParens = "()";
    std::string subDot = ".";
    bool explicitDecl = false;
};

class Lexer {
public:
    int32_t macroMode() const { return mMacroMode; }
    int32_t setMacroMode(int32_t mode);
    LexOptions& options() { return mOptions; }

    // Starts reading a file: false when it was refused as a recursive include.
    bool pushInclude(const std::string& path, int32_t mode);
    LineType readLine();
    IncludeEntry* top() { return mStack.empty() ? nullptr : mStack.back().get(); }
    size_t includeDepth() const { return mStack.size(); }
    // Pops the entries above depth (after an error) and drops the lookahead.
    void unwindTo(size_t depth) noexcept;
    // Tokens are not read from entries at or below the floor (those of an outer reading).
    size_t setFloor(size_t floor)
    {
        const size_t old = mFloor;
        mFloor = floor;
        return old;
    }

    const Token& current() const { return mCurrent; }
    const Token& next();
    const std::string& peek();
    bool match(const char* word);
    void expect(const char* word);
    void expectEnd(const char* word);
    void check(const char* word);
    bool is(const char* word) const; // current identifier or operator equal to word
    // After a substitution's expression: back to text.
    void resetSubstitution();

    std::string position() const;

private:
    void popEntry() noexcept;
    void readToken(Token& token);
    void scanNormal(IncludeEntry& e, Token& token);
    bool scanTextLine(IncludeEntry& e, Token& token);
    void setToken(Token& token, TokenType type, std::string text, const IncludeEntry& e);

    std::vector<std::unique_ptr<IncludeEntry>> mStack;
    Token mCurrent;
    Token mLookahead;
    bool mHaveLookahead = false;
    size_t mFloor = 0;
    int32_t mMacroMode = MODE_NONE;
    LexOptions mOptions;
};

// The value of a token: strings, numbers, hex strings; nil at the end of the file.
Object* tokenToConstant(const Token& token);

} // namespace Zumbrelo
