#pragma once
// Messages of the template engine and the unwinding of compile and execution errors.
// Errors are exceptions: every handler point catches RaisedError, cleans up and rethrows;
// a fatal error leaves the engine as ZumbError.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "util/TrelmoorException.h"

namespace Zumbrelo {

struct Object;

// The exception that leaves the engine; the text was already written to the message stream.
DECLARE_TRELMOOR_EXCEPTION(ZumbError, TrelmoorException);

enum : int32_t { CODE_COMPILE = 1, CODE_EXECUTE = 2 };

// A compile (1) or execution (2) error on its way to the innermost handler.
struct RaisedError {
    int32_t code;
};

// One argument of a formatted message; %O takes a cell.
class MsgArg {
public:
    enum class Type { Signed, Unsigned, Text, Cell };
    MsgArg(int v) : mType(Type::Signed), mSigned(v) {}
    MsgArg(long v) : mType(Type::Signed), mSigned(v) {}
    MsgArg(long long v) : mType(Type::Signed), mSigned(v) {}
    MsgArg(unsigned v) : mType(Type::Unsigned), mUnsigned(v) {}
    MsgArg(unsigned long v) : mType(Type::Unsigned), mUnsigned(v) {}
    MsgArg(unsigned long long v) : mType(Type::Unsigned), mUnsigned(v) {}
    MsgArg(char c) : mType(Type::Signed), mSigned(static_cast<unsigned char>(c)) {}
    MsgArg(const char* s) : mType(Type::Text), mText(s != nullptr ? s : "(null)") {}
    MsgArg(const std::string& s) : mType(Type::Text), mText(s) {}
    MsgArg(Object* o) : mType(Type::Cell), mCell(o) {}

    Type mType;
    long long mSigned = 0;
    unsigned long long mUnsigned = 0;
    std::string mText;
    Object* mCell = nullptr;
};

using MsgArgs = std::initializer_list<MsgArg>;

// printf rules, plus %O for a value in compact list text.
std::string formatMessage(const char* format, MsgArgs args = {});

[[noreturn]] void fatalError(const char* format, MsgArgs args = {});
void warning(const char* format, MsgArgs args = {});
[[noreturn]] void compileError(const char* format, MsgArgs args = {});
void compileWarning(const char* format, MsgArgs args = {});
[[noreturn]] void executionError(const char* format, MsgArgs args = {});

// Unwinds to the innermost handler, or ends in a fatal error when none is installed.
[[noreturn]] void raiseError(int32_t code);

// Marks a handler point for the duration of a scope.
class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};

// The message tail of compile errors: where the lexer stands.
std::string currentPosition();

// Time of day as the trace lines show it.
std::string traceTime();

} // namespace Zumbrelo
