// Built-ins that reach outside the values: messages, output, files, environment, tracing.

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "macro/BuiltinArgs.h"
#include "macro/Engine.h"
#include "macro/Errors.h"
#include "macro/ListReader.h"
#include "macro/Output.h"
#include "macro/Printer.h"
#include "macro/Routines.h"

namespace Zumbrelo::builtin {

namespace {

void levelMessage(const char* head)
{
    BuiltinArgs args({"level", "message"});
    const int32_t level = args.integer(0);
    Machine& m = Machine::instance();
    // The machine's level is raised before printing, and the result is the machine's warning level
    // afterwards, which need not equal the level passed.
    m.raiseWarningLevel(level);
    std::ostream& out = Engine::instance().messages();
    // The head is formatted with the level, and the message text follows on the same line.
    out << formatMessage(head, {static_cast<long>(level)}) << args.text(1) << "\n";
    // The flush puts the text out before abort raises its error.
    out.flush();
    result(makeInteger(m.warningLevel()));
}

} // namespace

void warning() { levelMessage("Level %ld warning: "); }

void abortRun()
{
    // The message and the raised level come first; the execution error then ends processing.
    levelMessage("Level %ld error:   ");
    executionError("ABORT routine terminating processing");
}

void gen()
{
    BuiltinArgs args(std::initializer_list<const char*>{});
    Object* arg = args.whole();
    Object* last = nullptr;
    if (isList(arg)) {
        // Each list item's value is generated in order, and the result is the last one
        // dereferenced, or nil when there is no argument.
        for (Object* item = arg; item != nullptr; item = item->next) {
            generate(item->second);
            last = item->second;
        }
    } else if (arg != nullptr) {
        generate(arg);
        last = arg;
    }
    result(dereference(last));
}

void getenv()
{
    BuiltinArgs args({"var"});
    const std::string name = args.text(0);
    // Names of 20 or more characters are not looked up and give nil, as an unset variable does.
    const char* value = name.size() < 20 ? std::getenv(name.c_str()) : nullptr;
    result(value != nullptr ? makeString(value) : nullptr);
}

void output()
{
    BuiltinArgs args({"area"});
    // A missing area passes -1 to selectArea; the area that was selected before is returned.
    const int32_t previous = selectArea(args.missing(0) ? -1 : args.integer(0));
    result(makeInteger(previous));
}

void readlist()
{
    BuiltinArgs args({"filename"});
    // The reference keeps the value that was read alive while it is pushed.
    ObjectRef value = readDataFile(args.text(0));
    result(value.get());
}

void write()
{
    BuiltinArgs args({"line"});
    writeRaw(args.text(0));
    result(nullptr);
}

void writelist()
{
    BuiltinArgs args({"filename", "list"});
    const std::string name = args.text(0);
    // A list file must read back as written: a value too large or too deep to print whole is
    // refused before the file is touched.
    std::ostringstream text;
    size_t written = 0;
    const size_t limit = Machine::instance().limits().outputBytes;
    // The list is printed into memory first, so the file is opened and truncated only once the
    // whole text is ready.
    if (!printPrettyWithin(text, args.value(1), 0, limit, written)) {
        executionError("list larger than %zu characters or nested deeper than %u levels cannot be written",
                       {limit, kMaxNesting});
    }
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    if (!out) {
        // The file name in the message is cut to 128 characters.
        executionError("Can't write to file \"%s\"", {name.substr(0, 128)});
    }
    out << text.str();
    result(nullptr);
}

void sysndx()
{
    BuiltinArgs args(std::initializer_list<const char*>{});
    // Each call takes the machine's next index.
    result(makeInteger(Machine::instance().nextIndex()));
}

void trace()
{
    BuiltinArgs args({"flag"});
    Machine& m = Machine::instance();
    const int32_t old = m.traceLevel();
    Object* flag = args.value(0);
    if (isKind(flag, Kind::Integer)) {
        // An integer flag keeps only its low 16 bits: 0x12345 sets level 0x2345.
        m.setTraceLevel(flag->integer & 0xFFFF);
    } else {
        // Any other false value turns tracing off, and a true one sets level 1.
        m.setTraceLevel(isFalse(flag) ? 0 : 1);
    }
    // The old level is returned, as nil when it was 0.
    result(old == 0 ? nullptr : makeInteger(old));
}

} // namespace Zumbrelo::builtin
