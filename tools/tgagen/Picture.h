#pragma once
// A picture addressed from its top row, kept as a TGA file holds it: bottom row first,
// blue-green-red(-alpha). Three bytes per pixel, or four with an alpha channel.
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/ImageData.h"

namespace tgagen {

struct Colour {
    uint8_t r, g, b, a = 255;
};

class Picture {
public:
    Picture(int width, int height, Colour background, bool alpha = false);

    int width() const { return mImage.width; }
    int height() const { return mImage.height; }
    // Pixels outside the picture are ignored.
    void set(int x, int y, Colour colour);
    Colour get(int x, int y) const;
    void fill(int left, int top, int width, int height, Colour colour);
    // Text in the 5-column glyphs, each pixel a scale x scale block, 6 columns apart.
    void text(const std::string& text, int left, int top, int scale, Colour colour);

    const graphics::ImageData& image() const { return mImage; }

private:
    uint8_t* pixel(int x, int y) const;

    graphics::ImageData mImage;
};

} // namespace tgagen
