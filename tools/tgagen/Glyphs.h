#pragma once
// The glyph table of every picture tgagen draws text into: 5 columns wide, up to
// GLYPH_ROWS rows from the top ('#' is ink), the baseline below row 6.
#include <vector>

namespace tgagen {

constexpr int GLYPH_COLUMNS = 5;
constexpr int GLYPH_ROWS = 9;

// The rows of a character's glyph, null when it has none.
const std::vector<const char*>* glyphRows(unsigned char c);

} // namespace tgagen
