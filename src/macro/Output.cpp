/*
 * Keeps numbered output areas and routes generated text into them. appendGenerated turns a GEN
 * value into text, and writeText gathers that text in the current area's unfinished line. Only
 * complete lines move on, either straight through emitRaw or one by one to the breakline function
 * of the innermost template. Area 0 goes to the bound stream as soon as a line completes, while
 * other areas collect in memory until flushAreas copies them out in ascending order. All of this
 * shares one process-wide Areas record, and the last generated character is kept across calls so a
 * conditional line end can tell whether a line is open.
 */
#include "macro/Output.h"

#include <map>
#include <ostream>

#include "macro/Engine.h"
#include "macro/Errors.h"
#include "macro/Interpreter.h"
#include "macro/Machine.h"
#include "macro/Value.h"

namespace Zumbrelo {

namespace {

// Per-area text; line holds whatever follows the last newline passed on, so breakline is only ever
// handed whole lines.
struct Area {
    std::string line;   // the current, unfinished line
    std::string buffer; // areas other than 0: everything written so far
};

// Engine-wide: the areas of the run, the current one, and the last character GEN wrote.
struct Areas {
    std::map<int32_t, Area> areas; // ascending by number
    // When false, no area is selected; currentArea then selects area 0 on demand, and flushAreas
    // clears it after erasing an area.
    bool haveCurrent = false;
    int32_t current = 0;
    std::ostream* out = nullptr;
    // Starts as a newline so that a conditional line end at the very start of output writes
    // nothing.
    char lastChar = '\n';
    bool inBreakline = false; // text breakline itself generates is not passed to it again

    // With no bound stream, area 0 text goes to the engine's null stream and is dropped.
    std::ostream& stream() { return out != nullptr ? *out : Engine::nullStream(); }
    Area& currentArea()
    {
        // Selecting on demand also creates the area, so the map lookup below finds an entry.
        if (!haveCurrent) {
            selectArea(0);
        }
        return areas[current];
    }
};

Areas& state()
{
    // A function-local static created on first use and shared by every run in the process;
    // discardAreas and resetLastCharacter reset parts of it between runs.
    static Areas areas;
    return areas;
}

// Appends the GEN text of value to out, recursing into ranges and lists with depth growing by one
// per level; last carries the final character written, across calls through generate. Each call
// counts a step and checks the text size so far before any work.
void appendGenerated(std::string& out, Object* value, char& last, uint32_t depth)
{
    if (++depth > kMaxNesting) {
        executionError("value nested deeper than %u levels cannot be generated", {kMaxNesting});
    }
    // A value that shares its parts can stand for far more text than it has cells.
    Machine& machine = Machine::instance();
    machine.countStep();
    machine.checkOutput(out.size());
    value = dereference(value);
    // Nil and None values produce no text and leave last unchanged.
    if (value == nullptr || value->kind == Kind::None) {
        return;
    }
    switch (value->kind) {
    case Kind::Integer:
        out += std::to_string(value->integer);
        break;
    case Kind::String:
        for (char c : value->bytes) {
            // Example: with last at '\n', the string "\rab\r" writes "ab\n"; the first carriage
            // return is dropped, and the second ends the open line.
            if (c == '\r') {
                // The conditional line end.
                if (last != '\n') {
                    out += '\n';
                    last = '\n';
                }
                continue;
            }
            out += c;
            last = c;
        }
        return;
    case Kind::Range:
        appendGenerated(out, value->first, last, depth);
        // The separator appears only when both ends exist, so a range with one end missing prints
        // just the other end.
        if (value->first != nullptr && value->second != nullptr) {
            out += " .. ";
        }
        appendGenerated(out, value->second, last, depth);
        return;
    // Lists print as (tag => value, value), following next links from this cell; an item with no
    // tag shows only its value.
    case Kind::ListCell:
        out += '(';
        for (Object* item = value; item != nullptr; item = item->next) {
            if (item != value) {
                out += ", ";
            }
            if (item->first != nullptr) {
                appendGenerated(out, item->first, last, depth);
                out += " => ";
            }
            appendGenerated(out, item->second, last, depth);
        }
        out += ')';
        break;
    default:
        out += formatMessage("<<bad object (%u,%u)>>",
                             {static_cast<unsigned>(value->kind), static_cast<unsigned>(value->symType)});
        break;
    }
    // Digits and list punctuation count as written too, so that a line holding only a
    // number still gets its conditional line end.
    if (!out.empty()) {
        last = out.back();
    }
}

// The breakline function of the innermost active template; null when no template is running or
// when it set none.
Object* breaklineInForce()
{
    auto& stack = Engine::instance().templateStack();
    return stack.empty() ? nullptr : stack.back().breakline.get();
}

} // namespace

void bindOutputStream(std::ostream* out) { state().out = out; }

void resetLastCharacter() { state().lastChar = '\n'; }

// A new area is created empty, and an existing one keeps its pending line and buffer. Example:
// with area 3 current, selectArea(5) makes 5 current and returns 3, then selectArea(-1) returns 5
// and changes nothing.
int32_t selectArea(int32_t number)
{
    Areas& s = state();
    const int32_t previous = s.haveCurrent ? s.current : -1;
    if (number == -1) {
        return previous;
    }
    s.areas.try_emplace(number);
    s.current = number;
    s.haveCurrent = true;
    return previous;
}

namespace {

// Into the current area, or out to the stream for area 0; not counted again.
void emitRaw(std::string_view text)
{
    Areas& s = state();
    Area& area = s.currentArea();
    if (s.current != 0) {
        area.buffer.append(text);
        return;
    }
    std::ostream& out = s.stream();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed write to the stream becomes an execution error rather than being lost.
    if (!out) {
        executionError("area %ld buffer file is full", {0L});
    }
}

} // namespace

// Bypasses the line buffer and breakline, so raw text lands ahead of any unfinished line already
// gathered in the area.
void writeRaw(std::string_view text)
{
    Machine::instance().countOutput(text.size());
    emitRaw(text);
}

void writeText(std::string_view text)
{
    // Counted once here; emitRaw does not count it again.
    Machine::instance().countOutput(text.size());
    Areas& s = state();
    s.currentArea().line.append(text);
    // While breakline runs, its own output skips breakline and goes straight through, so it never
    // calls itself.
    Object* breakline = s.inBreakline ? nullptr : breaklineInForce();
    if (breakline == nullptr) {
        Area& area = s.currentArea();
        // Without breakline, everything up to the last newline goes out in one piece. Example:
        // pending "ab" plus text "c\nd\ne" emits "abc\nd\n" and keeps "e".
        const size_t end = area.line.rfind('\n');
        if (end != std::string::npos) {
            const std::string complete = area.line.substr(0, end + 1);
            area.line.erase(0, end + 1);
            emitRaw(complete);
        }
        return;
    }
    // Each complete line goes to breakline, which may itself write or switch areas.
    for (;;) {
        // The area is looked up again on each pass because breakline may have selected another
        // one; the next line then comes from that area.
        Area& area = s.currentArea();
        const size_t end = area.line.find('\n');
        if (end == std::string::npos) {
            return;
        }
        ObjectRef line(makeString(std::string_view(area.line).substr(0, end + 1)));
        area.line.erase(0, end + 1);
        Machine& machine = Machine::instance();
        // The line is passed as a one-item untagged list on the operand stack and popped again
        // after the call returns.
        machine.push(makeListCell(nullptr, line.get(), nullptr));
        s.inBreakline = true;
        try {
            callFunction(breakline);
        } catch (...) {
            s.inBreakline = false;
            throw;
        }
        s.inBreakline = false;
        machine.pop();
    }
}

// Builds the whole GEN text before writing, so nesting and size errors are raised before any of it
// reaches an area.
void generate(Object* value)
{
    std::string text;
    appendGenerated(text, value, state().lastChar, 0);
    if (!text.empty()) {
        writeText(text);
    }
}

// Each area's unfinished line is emitted first, so for areas other than 0 it ends up at the tail
// of the buffer before the buffer goes to the stream. Area 0 stays in the map; the others are
// erased once copied, and haveCurrent is cleared so that later text starts again in area 0.
void flushAreas()
{
    Areas& s = state();
    for (auto it = s.areas.begin(); it != s.areas.end();) {
        const int32_t number = it->first;
        selectArea(number);
        if (!it->second.line.empty()) {
            const std::string rest = std::move(it->second.line);
            it->second.line.clear();
            emitRaw(rest);
        }
        if (number == 0) {
            ++it;
            continue;
        }
        std::ostream& out = s.stream();
        out.write(it->second.buffer.data(), static_cast<std::streamsize>(it->second.buffer.size()));
        if (!out) {
            executionError("output file is full");
        }
        it = s.areas.erase(it);
        s.haveCurrent = false;
    }
}

// Drops pending lines and buffers unwritten; the bound stream and the last character are left to
// bindOutputStream and resetLastCharacter.
void discardAreas() noexcept
{
    Areas& s = state();
    s.inBreakline = false;
    s.areas.clear();
    s.haveCurrent = false;
    s.current = 0;
}

} // namespace Zumbrelo
