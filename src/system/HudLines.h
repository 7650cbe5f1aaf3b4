#pragma once
// The lines of scripted text shown on the in-game HUD: a fixed pool of lines, each with
// its text and colour, named by a message ID. It stands in for the game screens' HUD
// until that exists; the HUD message natives are its only users.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "util/Color.h"

namespace SystemGeneral {

struct HudLine {
    std::string text;
    Color color;
};

class HudLines {
public:
    static constexpr std::size_t kLineCount = 10;

    static HudLines& getInstance();

    // A new line's ID (never 0 or -1), or 0 when every line is taken.
    int32_t addItem(const std::string& text, Color color);
    // False when no line has the ID.
    bool removeItem(int32_t id);
    // Null when no line has the ID.
    HudLine* find(int32_t id);
    const std::map<int32_t, HudLine>& lines() const { return mLines; }
    void clear() { mLines.clear(); }

private:
    std::map<int32_t, HudLine> mLines;
    int32_t mLastID = 0;
};

} // namespace SystemGeneral
