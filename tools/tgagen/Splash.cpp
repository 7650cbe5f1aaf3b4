// The splash screen's pictures: the product and maker logos, two side pictures and the
// glyph sheet of the version text (16 glyphs in a 4 x 4 grid; seen top-down the rows read
// 1234, 5678, 90.-, KLMW).
#include "Pictures.h"

namespace tgagen {

namespace {

// Centres one line of text, taking its width as 6 pixels per character less the trailing gap and
// its height as 7, both times scale. Odd leftover space rounds the offsets down.
std::unique_ptr<Picture> centredText(int width, int height, const std::string& text, int scale, Colour background,
                                     Colour colour)
{
    auto picture = std::make_unique<Picture>(width, height, background);
    // For "OMBRIX" at scale 6 the width is (36 - 1) * 6 = 210, so the text starts at x = (256 -
    // 210) / 2 = 23 and y = (64 - 42) / 2 = 11.
    const int textWidth = (static_cast<int>(text.size()) * 6 - 1) * scale;
    picture->text(text, (width - textWidth) / 2, (height - 7 * scale) / 2, scale, colour);
    return picture;
}

std::unique_ptr<Picture> sidePicture(bool flip)
{
    auto picture = std::make_unique<Picture>(128, 128, Colour{0, 0, 0});
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Mirroring x makes splashb the left-right mirror of splasha. The channels stay within
            // 20..51, 40..82 and 90..153, so the casts never wrap.
            const int u = flip ? 127 - x : x;
            picture->set(x, y, {static_cast<uint8_t>(20 + u / 4), static_cast<uint8_t>(40 + y / 3),
                                static_cast<uint8_t>(90 + (u + y) / 4)});
        }
    return picture;
}

std::unique_ptr<Picture> glyphSheet()
{
    auto picture = std::make_unique<Picture>(64, 64, Colour{0, 0, 0});
    const char* rows[] = {"1234", "5678", "90.-", "KLMW"};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            picture->text(std::string(1, rows[row][column]), column * 16 + 3, row * 16 + 1, 2, {255, 255, 255});
    return picture;
}

} // namespace

void addSplashPictures(std::vector<NamedPicture>& out)
{
    out.emplace_back("ombrix.tga", centredText(256, 64, "OMBRIX", 6, {0, 0, 32}, {230, 200, 60}));
    out.emplace_back("trelmoor.tga", centredText(128, 32, "TRELMOOR", 2, {0, 0, 0}, {200, 200, 210}));
    out.emplace_back("splasha.tga", sidePicture(false));
    out.emplace_back("splashb.tga", sidePicture(true));
    out.emplace_back("numbers.tga", glyphSheet());
}

} // namespace tgagen
