// The console's font sheets: white RGBA textures with each glyph in the alpha channel, in
// cells of 11 columns by 9 rows. Each glyph stands one texel inside its cell (the cell's
// first row and column stay empty) and is narrower than its font's advance.
#include "Glyphs.h"
#include "Pictures.h"

namespace tgagen {

namespace {

struct FontGeometry {
    const char* file;
    int textureSize;
    int glyphWidth, glyphHeight;
    int cellWidth, cellHeight;
    // How the 5 x 9 glyph is put into the glyph box: its ink size, top offset, and
    // whether every ink pixel is widened by one to the right.
    int inkWidth, inkHeight, inkTop;
    bool bold;
};

const FontGeometry kFonts[] = {
    {"font_small2.tga", 128, 8, 9, 9, 10, 5, 9, 0, false},   // advance 6
    {"font_medium2.tga", 128, 9, 11, 10, 12, 5, 9, 1, true}, // advance 7
    {"font_large2.tga", 256, 12, 15, 13, 16, 8, 14, 0, false}, // advance 9
};

constexpr int LAYOUT_COLUMNS = 11;
// The cells row by row from the top, as the console's font table reads them.
const char kLayout[] = "ABCDEFGHIJK"
                       "LMNOPQRSTUV"
                       "WXYZabcdefg"
                       "hijklmnopqr"
                       "stuvwxyz012"
                       "3456789`~!@"
                       "#$%^&*()-_="
                       "+[{]}\\|;:'\""
                       ",<.>/?\x16\x17\x14\x15 ";

bool ink(const std::vector<const char*>& rows, int column, int row)
{
    return row < static_cast<int>(rows.size()) && rows[static_cast<size_t>(row)][column] == '#';
}

std::unique_ptr<Picture> fontSheet(const FontGeometry& font)
{
    const Colour clear{255, 255, 255, 0};
    const Colour solid{255, 255, 255, 255};
    auto sheet = std::make_unique<Picture>(font.textureSize, font.textureSize, clear, true);
    for (int cell = 0; kLayout[cell] != '\0'; ++cell) {
        const std::vector<const char*>* rows = glyphRows(static_cast<unsigned char>(kLayout[cell]));
        if (!rows)
            continue; // the space
        const int left = (cell % LAYOUT_COLUMNS) * font.cellWidth + 1;
        const int top = (cell / LAYOUT_COLUMNS) * font.cellHeight + 1 + font.inkTop;
        // Nearest-neighbour scaling of the 5 x 9 glyph to the ink size.
        for (int y = 0; y < font.inkHeight; ++y)
            for (int x = 0; x < font.inkWidth; ++x)
                if (ink(*rows, x * GLYPH_COLUMNS / font.inkWidth, y * GLYPH_ROWS / font.inkHeight)) {
                    sheet->set(left + x, top + y, solid);
                    if (font.bold)
                        sheet->set(left + x + 1, top + y, solid);
                }
    }
    return sheet;
}

} // namespace

void addFontSheets(std::vector<NamedPicture>& out)
{
    for (const FontGeometry& font : kFonts)
        out.emplace_back(font.file, fontSheet(font));
}

} // namespace tgagen
