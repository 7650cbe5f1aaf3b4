/*
 * Builds message text with a printf-like formatter over typed arguments and writes each message as
 * one flushed line to the engine's message stream. Errors become exceptions. Compile and execution
 * errors go through raiseError, which throws RaisedError while a HandlerScope is open and
 * otherwise turns into a fatal error thrown as ZumbError. The count of open handlers is kept in
 * the engine.
 */
#include "macro/Errors.h"

#include <cstdio>
#include <ctime>
#include <ostream>

#include "macro/Engine.h"
#include "macro/Printer.h"

namespace Zumbrelo {

namespace {

// Formats one argument using the directive's flags, width and precision. A missing argument yields
// nothing, and an unknown conversion is echoed literally, e.g. "%5" with 'q' gives "%5q".
std::string formatOne(const std::string& directive, char conversion, const MsgArg* arg)
{
    // The directive comes without length modifier and conversion letter; 64-bit ones are added.
    char buffer[512];
    int n = 0;
    if (arg == nullptr) {
        return std::string();
    }
    switch (conversion) {
    case 'd':
    case 'i': {
        const long long v = arg->mType == MsgArg::Type::Unsigned ? static_cast<long long>(arg->mUnsigned) : arg->mSigned;
        n = std::snprintf(buffer, sizeof buffer, (directive + "lld").c_str(), v);
        break;
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        // A signed argument keeps only its low 32 bits here, so -1 printed with %x gives ffffffff.
        const unsigned long long v = arg->mType == MsgArg::Type::Signed
                                         ? static_cast<unsigned long long>(static_cast<uint32_t>(arg->mSigned))
                                         : arg->mUnsigned;
        n = std::snprintf(buffer, sizeof buffer, (directive + "ll" + conversion).c_str(), v);
        break;
    }
    case 'c':
        n = std::snprintf(buffer, sizeof buffer, (directive + "c").c_str(), static_cast<int>(arg->mSigned));
        break;
    case 's': {
        // Strings may be longer than the buffer: format them without it.
        if (directive == "%") {
            return arg->mText;
        }
        // The first call measures the length; the second writes into a string one byte longer to
        // hold the terminator, which resize then drops.
        n = std::snprintf(nullptr, 0, (directive + "s").c_str(), arg->mText.c_str());
        std::string out(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
        std::snprintf(out.data(), out.size(), (directive + "s").c_str(), arg->mText.c_str());
        out.resize(static_cast<size_t>(n > 0 ? n : 0));
        return out;
    }
    default:
        return directive + conversion;
    }
    if (n < 0) {
        return std::string();
    }
    // Output longer than the buffer is cut to 511 characters.
    return std::string(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
}

// Joins head and message with ":  " unless the message already starts with a colon or a space:
// "bad" gives "Zumbrelo error:  bad", while ": bad" gives "Zumbrelo error: bad".
std::string prefixed(const char* head, const std::string& message)
{
    std::string text = head;
    if (message.empty() || (message[0] != ':' && message[0] != ' ')) {
        text += ":  ";
    }
    return text + message;
}

// Each message is flushed at once, so the text is out before fatalError throws.
void writeMessage(const std::string& text)
{
    std::ostream& out = Engine::instance().messages();
    out << text << "\n";
    out.flush();
}

} // namespace

// Walks the format once, taking arguments in order. Flags, width and precision are kept, while l,
// h and z are skipped because formatOne adds its own modifier. Each directive, even an unknown
// one, consumes one argument. Example: "%3ld items" with 7 gives "  7 items".
std::string formatMessage(const char* format, MsgArgs args)
{
    std::string out;
    auto arg = args.begin();
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            ++p;
            continue;
        }
        std::string directive = "%";
        const char* q = p + 1;
        while (*q != '\0' && std::string("-+ #0123456789.").find(*q) != std::string::npos) {
            directive += *q++;
        }
        while (*q == 'l' || *q == 'h' || *q == 'z') {
            ++q;
        }
        // A format that ends inside a directive copies the directive text and stops.
        if (*q == '\0') {
            out += directive;
            break;
        }
        const MsgArg* current = arg != args.end() ? &*arg : nullptr;
        if (current != nullptr) {
            ++arg;
        }
        if (*q == 'O') {
            out += compactText(current != nullptr ? current->mCell : nullptr);
        } else {
            out += formatOne(directive, *q, current);
        }
        p = q;
    }
    return out;
}

void fatalError(const char* format, MsgArgs args)
{
    const std::string text = prefixed("Zumbrelo error", formatMessage(format, args));
    writeMessage(text);
    throw ZumbError(__FILE__, __LINE__, text.c_str());
}

void warning(const char* format, MsgArgs args)
{
    writeMessage(prefixed("Zumbrelo warning", formatMessage(format, args)));
}

// Adds the lexer's position to the heading, puts the message on an indented second line, then
// raises CODE_COMPILE.
void compileError(const char* format, MsgArgs args)
{
    writeMessage("Zumbrelo compile error" + currentPosition() + ":\n    " + formatMessage(format, args));
    raiseError(CODE_COMPILE);
}

void compileWarning(const char* format, MsgArgs args)
{
    writeMessage("Zumbrelo compile warning" + currentPosition() + ":\n    " + formatMessage(format, args));
}

void executionError(const char* format, MsgArgs args)
{
    writeMessage("Zumbrelo execute error: " + formatMessage(format, args));
    raiseError(CODE_EXECUTE);
}

// With no handler open, the three fatalError calls are tried in order; each one throws, so only
// one message is written.
void raiseError(int32_t code)
{
    if (Engine::instance().handlerDepth() <= 0) {
        if (code == CODE_COMPILE) {
            fatalError("template compilation error was not intercepted");
        }
        if (code == CODE_EXECUTE) {
            fatalError("template execution error was not intercepted");
        }
        fatalError("error code %d was raised with no unused handlers", {static_cast<int>(code)});
    }
    throw RaisedError{code};
}

// Constructor and destructor keep the engine's handler count balanced for the scope's lifetime,
// including when an exception leaves it.
HandlerScope::HandlerScope() { Engine::instance().enterHandler(); }
HandlerScope::~HandlerScope() { Engine::instance().leaveHandler(); }

std::string currentPosition() { return Engine::instance().lexer().position(); }

// Hours are padded with a space, minutes and seconds with zeros: 9 h 5 min 3 s shows as "
// 9:05:03".
std::string traceTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%2d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
    return buffer;
}

} // namespace Zumbrelo
