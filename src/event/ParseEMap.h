#pragma once
// The reader of the event-map file ("text/eventmap1.map"): blocks of a "Binding" line, a
// "{" line, one trigger field line, result field lines and a "}" line. A field line holds
// ten blank-separated fields:
//   type "sender" "target" x y mod i f "s" mask
// Everything outside a block, and every line inside one that is not a field line, is skipped.

#include <string>
#include <vector>

namespace event {

class EventMap;

class ParseEMap {
public:
    // The longest event name the reader takes; a longer first field fails its line.
    static constexpr std::size_t MAX_TYPE_NAME = 59;
    // The file is read in pieces of at most this many characters, each taken as a line.
    static constexpr std::size_t PIECE_LENGTH = 127;

    // Reads the game file and adds its bindings to the map. A file that cannot be opened or
    // is empty is reported to the user; the map keeps what it had.
    void load(const std::string& fileName, EventMap* map);
    // Adds the bindings of the file's text to the map (`fileName` only names it in messages).
    void loadText(const std::string& text, EventMap* map, const std::string& fileName = {});

    // The text cut into lines: pieces of at most PIECE_LENGTH characters ending after a line
    // feed, each cut at its first carriage return or line feed.
    static std::vector<std::string> splitLines(const std::string& text);
};

} // namespace event
