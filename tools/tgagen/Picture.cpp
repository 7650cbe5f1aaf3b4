/*
 * Draws into an image stored bottom row first in blue-green-red(-alpha) order, with pixels
 * addressed from the top. Every write goes through set, which drops any pixel off the picture, so
 * fill and text clip pixel by pixel.
 */
#include "Picture.h"

#include "Glyphs.h"

namespace tgagen {

Picture::Picture(int width, int height, Colour background, bool alpha)
{
    mImage.bytesPerPixel = alpha ? 4 : 3;
    mImage.alphaBits = alpha ? 8 : 0;
    mImage.width = width;
    mImage.height = height;
    mImage.pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(width * height * mImage.bytesPerPixel));
    mImage.initialized = true;
    fill(0, 0, width, height, background);
}

uint8_t* Picture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mImage.width || y >= mImage.height)
        return nullptr;
    // Flips the row: in a 16-high picture, y 0 is stored as row 15.
    const int row = mImage.height - 1 - y;
    return &mImage.pixels[static_cast<size_t>((row * mImage.width + x) * mImage.bytesPerPixel)];
}

void Picture::set(int x, int y, Colour colour)
{
    uint8_t* p = pixel(x, y);
    if (!p)
        return;
    // Bytes go blue, green, red as the TGA layout holds them, and alpha is written only with four
    // bytes a pixel.
    p[0] = colour.b;
    p[1] = colour.g;
    p[2] = colour.r;
    if (mImage.bytesPerPixel == 4)
        p[3] = colour.a;
}

Colour Picture::get(int x, int y) const
{
    const uint8_t* p = pixel(x, y);
    if (!p)
        return {0, 0, 0, 0};
    // A picture without alpha reads as opaque; a pixel off the picture reads as all zeros.
    return {p[2], p[1], p[0], mImage.bytesPerPixel == 4 ? p[3] : uint8_t(255)};
}

void Picture::fill(int left, int top, int width, int height, Colour colour)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            set(x, y, colour);
}

void Picture::text(const std::string& text, int left, int top, int scale, Colour colour)
{
    for (size_t n = 0; n < text.size(); ++n) {
        const std::vector<const char*>* rows = glyphRows(static_cast<unsigned char>(text[n]));
        if (!rows)
            continue;
        // Character n starts n * 6 columns in; with scale 2, ink at column 1 of the third
        // character lands at left + 26.
        for (size_t j = 0; j < rows->size(); ++j)
            for (int i = 0; i < GLYPH_COLUMNS; ++i)
                if ((*rows)[j][i] == '#')
                    fill(left + (static_cast<int>(n) * (GLYPH_COLUMNS + 1) + i) * scale,
                         top + static_cast<int>(j) * scale, scale, scale, colour);
    }
}

} // namespace tgagen
