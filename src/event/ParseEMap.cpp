/*
 * Reads an event-map file into an EventMap. load pulls the whole file through PackedFile into one
 * string and hands it to loadText. loadText cuts the string into lines with splitLines and walks
 * them with a four-step state machine: a "Binding" line, a "{" line, one trigger field line, then
 * result field lines until "}". scanFieldLine turns each field line into an Event with time -1;
 * lines that do not scan are passed over, with a message only for an over-long name. Each closed
 * block, and a block still open at the end of the text, adds one binding.
 */
#include "event/ParseEMap.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "event/Event.h"
#include "event/EventMap.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/assets/PackedFile.h"

namespace event {

namespace {

// The blanks that end a field, as a "%s" conversion knows them.
const char* const FieldDelimiters = " \t\n\v\f\r";

// An optional leading '+' is dropped because from_chars rejects it. The whole text must be
// consumed, so "12x" and "" fail. Values from INT32_MIN up to UINT32_MAX are taken.
std::optional<int32_t> parseInt(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    // Bit sets may be written unsigned ("4294967295" for all mask bits).
    if (value < INT32_MIN || value > static_cast<int64_t>(UINT32_MAX))
        return std::nullopt;
    // Going through uint32_t keeps the bit pattern: "4294967295" becomes -1 and "2147483648"
    // becomes INT32_MIN, while values already in the int32 range come back unchanged.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Same rules as parseInt: an optional '+', and the whole non-empty text must be consumed. A value
// out of float range makes from_chars report an error, so it yields nothing.
std::optional<float> parseFloat(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// A quoted field's value: the field without its first and last character. A field that is
// not enclosed in double quotes is logged and still used.
std::string unquote(const std::string& field, const char* condition, const std::string& fileName)
{
    // The condition text only appears in the log line. A field shorter than two characters, such
    // as a lone quote, is logged and yields an empty string.
    if (field.size() < 2 || field.front() != '"' || field.back() != '"')
        ErrorLog::error("ParseEMap::load: %s: field %s is not quoted (%s)\n", fileName.c_str(),
                        field.c_str(), condition);
    return field.size() < 2 ? std::string() : field.substr(1, field.size() - 2);
}

// A field line as an event with time -1, or nothing when the line does not scan.
std::optional<Event> scanFieldLine(const std::string& line, const std::string& fileName)
{
    std::vector<std::string> fields;
    // A line needs at least ten blank-separated fields; any beyond the tenth are ignored, and
    // shorter lines are skipped silently.
    if (tokenize(line, FieldDelimiters, fields) < 10)
        return std::nullopt;
    // A name of exactly MAX_TYPE_NAME characters (59) is still taken; a longer one rejects the
    // whole line with a warning.
    if (fields[0].size() > ParseEMap::MAX_TYPE_NAME) {
        ErrorLog::warning("ParseEMap::load: %s: event name of %zu characters skipped\n", fileName.c_str(),
                          fields[0].size());
        return std::nullopt;
    }
    const auto x = parseInt(fields[3]);
    const auto y = parseInt(fields[4]);
    const auto mod = parseInt(fields[5]);
    const auto i = parseInt(fields[6]);
    const auto f = parseFloat(fields[7]);
    const auto mask = parseInt(fields[9]);
    // Any numeric field that fails to parse skips the line silently. The quoted fields are checked
    // only afterwards and never make a line fail.
    if (!x || !y || !mod || !i || !f || !mask)
        return std::nullopt;

    Event event;
    event.type = eventTypeFromName(fields[0]);
    event.sender = unquote(fields[1], "sendStr[0] == '\"' && sendStr[sendStr.size()-1] == '\"'", fileName);
    event.target = unquote(fields[2], "targStr[0] == '\"' && targStr[targStr.size()-1] == '\"'", fileName);
    event.x = *x;
    event.y = *y;
    event.mod = *mod;
    event.i = *i;
    event.f = *f;
    event.s = unquote(fields[8], "sDataStr[0] == '\"' && sDataStr[sDataStr.size()-1] == '\"'", fileName);
    event.mask = *mask;
    event.time = -1;
    return event;
}

} // namespace

// For example, a 300-character line followed by '\n' gives pieces of 127, 127 and 47 characters,
// and the last is cut to 46. A "\r\n" ending is cut at the '\r'. An empty line gives an empty
// string. Text without a final line feed still yields its last piece.
std::vector<std::string> ParseEMap::splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end + 1;
        // The remainder of a longer line starts the next piece, so it is read as a line of its
        // own.
        if (end - pos > PIECE_LENGTH)
            end = pos + PIECE_LENGTH;
        std::string piece = text.substr(pos, end - pos);
        // Cutting here also drops everything after a stray '\r' inside a piece.
        const std::size_t cut = piece.find_first_of("\r\n");
        if (cut != std::string::npos)
            piece.resize(cut);
        lines.push_back(std::move(piece));
        pos = end;
    }
    return lines;
}

void ParseEMap::load(const std::string& fileName, EventMap* map)
{
    PackedFile file;
    std::string text;
    if (file.open(fileName)) {
        char buffer[4096];
        std::size_t got = 0;
        // The file is read in 4096-byte chunks until read returns 0. A file that cannot be opened
        // and an empty file therefore end up the same way.
        while ((got = file.read(buffer, 1, sizeof buffer)) > 0)
            text.append(buffer, got);
    }
    if (text.empty()) {
        // Logged and shown on standard error; the game goes on without these bindings.
        const std::string line = ErrorLog::formatError(
            "ParseEMap::load failure: %s Not a valid file name.  Do you have the right path?\n", fileName.c_str());
        std::fputs(line.c_str(), stderr);
        return;
    }
    loadText(text, map, fileName);
}

// Lines are compared exactly, so "Binding " with a trailing blank or " {" does not match.
void ParseEMap::loadText(const std::string& text, EventMap* map, const std::string& fileName)
{
    if (map == nullptr)
        return;
    // Outside waits for "Binding" and AwaitBrace waits for "{"; all other lines, including another
    // "Binding", are ignored. AwaitTrigger takes the first line that scans, and Results collects
    // lines until "}".
    enum class Step { Outside, AwaitBrace, AwaitTrigger, Results };
    Step step = Step::Outside;
    Event trigger;
    EventContainer results;

    for (const std::string& line : splitLines(text)) {
        switch (step) {
        case Step::Outside:
            if (line == "Binding")
                step = Step::AwaitBrace;
            break;
        case Step::AwaitBrace:
            if (line == "{") {
                // Trigger and results are reset at each "{", so nothing carries over from the
                // previous block.
                trigger = Event();
                results.clear();
                step = Step::AwaitTrigger;
            }
            break;
        case Step::AwaitTrigger:
            if (line == "}") {
                // A block closed before any field line scanned still adds a binding: a default
                // Event with no results.
                map->addBinding(Event(), {});
                step = Step::Outside;
            } else if (auto event = scanFieldLine(line, fileName)) {
                trigger = std::move(*event);
                step = Step::Results;
            }
            break;
        case Step::Results:
            if (line == "}") {
                map->addBinding(trigger, results);
                step = Step::Outside;
            } else if (auto event = scanFieldLine(line, fileName)) {
                results.push_back(std::move(*event));
            }
            break;
        }
    }
    // The end of the file closes an open block as far as it was read.
    if (step == Step::AwaitBrace || step == Step::AwaitTrigger)
        map->addBinding(Event(), {});
    else if (step == Step::Results)
        map->addBinding(trigger, results);
}

} // namespace event
