// Writes the splash screen's pictures into <folder>/textures/ as uncompressed 24-bit TGA
// files: the product and maker logos, two side pictures and the glyph sheet of the version
// text (16 glyphs in a 4 x 4 grid; seen top-down the rows read 1234, 5678, 90.-, KLMW).
// Every picture is drawn here from our own 5 x 7 glyphs and gradients, so the same recipe
// always gives the same bytes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/ImageData.h"
#include "graphics/Targa.h"

namespace {

struct Colour {
    uint8_t r, g, b;
};

// 5 x 7 bitmaps, top row first.
const std::map<char, std::vector<const char*>>& font()
{
    static const std::map<char, std::vector<const char*>> glyphs = {
        {'0', {"01110", "10001", "10011", "10101", "11001", "10001", "01110"}},
        {'1', {"00100", "01100", "00100", "00100", "00100", "00100", "01110"}},
        {'2', {"01110", "10001", "00001", "00010", "00100", "01000", "11111"}},
        {'3', {"11110", "00001", "00001", "01110", "00001", "00001", "11110"}},
        {'4', {"00010", "00110", "01010", "10010", "11111", "00010", "00010"}},
        {'5', {"11111", "10000", "11110", "00001", "00001", "10001", "01110"}},
        {'6', {"00110", "01000", "10000", "11110", "10001", "10001", "01110"}},
        {'7', {"11111", "00001", "00010", "00100", "01000", "01000", "01000"}},
        {'8', {"01110", "10001", "10001", "01110", "10001", "10001", "01110"}},
        {'9', {"01110", "10001", "10001", "01111", "00001", "00010", "01100"}},
        {'.', {"00000", "00000", "00000", "00000", "00000", "01100", "01100"}},
        {'-', {"00000", "00000", "00000", "11111", "00000", "00000", "00000"}},
        {'K', {"10001", "10010", "10100", "11000", "10100", "10010", "10001"}},
        {'L', {"10000", "10000", "10000", "10000", "10000", "10000", "11111"}},
        {'M', {"10001", "11011", "10101", "10101", "10001", "10001", "10001"}},
        {'W', {"10001", "10001", "10001", "10101", "10101", "11011", "10001"}},
        {'O', {"01110", "10001", "10001", "10001", "10001", "10001", "01110"}},
        {'B', {"11110", "10001", "10001", "11110", "10001", "10001", "11110"}},
        {'R', {"11110", "10001", "10001", "11110", "10100", "10010", "10001"}},
        {'I', {"01110", "00100", "00100", "00100", "00100", "00100", "01110"}},
        {'X', {"10001", "10001", "01010", "00100", "01010", "10001", "10001"}},
        {'T', {"11111", "00100", "00100", "00100", "00100", "00100", "00100"}},
        {'E', {"11111", "10000", "10000", "11110", "10000", "10000", "11111"}},
    };
    return glyphs;
}

// A 24-bit picture addressed from its top row, stored as the file holds it: bottom row
// first, blue-green-red.
class Picture {
public:
    Picture(int width, int height, Colour background) : mWidth(width), mHeight(height)
    {
        mImage.bytesPerPixel = 3;
        mImage.width = width;
        mImage.height = height;
        mImage.pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(width * height * 3));
        mImage.initialized = true;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                set(x, y, background);
    }

    void set(int x, int y, Colour colour)
    {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        uint8_t* pixel = &mImage.pixels[static_cast<size_t>(((mHeight - 1 - y) * mWidth + x) * 3)];
        pixel[0] = colour.b;
        pixel[1] = colour.g;
        pixel[2] = colour.r;
    }

    void text(const std::string& text, int left, int top, int scale, Colour colour)
    {
        for (size_t n = 0; n < text.size(); ++n) {
            const std::vector<const char*>& rows = font().at(text[n]);
            for (int j = 0; j < 7; ++j)
                for (int i = 0; i < 5; ++i)
                    if (rows[static_cast<size_t>(j)][i] == '1')
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx)
                                set(left + (static_cast<int>(n) * 6 + i) * scale + dx, top + j * scale + dy, colour);
        }
    }

    const graphics::ImageData& image() const { return mImage; }

private:
    int mWidth;
    int mHeight;
    graphics::ImageData mImage;
};

std::unique_ptr<Picture> centredText(int width, int height, const std::string& text, int scale, Colour background,
                                     Colour colour)
{
    auto picture = std::make_unique<Picture>(width, height, background);
    const int textWidth = (static_cast<int>(text.size()) * 6 - 1) * scale;
    picture->text(text, (width - textWidth) / 2, (height - 7 * scale) / 2, scale, colour);
    return picture;
}

std::unique_ptr<Picture> sidePicture(bool flip)
{
    auto picture = std::make_unique<Picture>(128, 128, Colour{0, 0, 0});
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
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

// The game takes a texture whose name holds "_a" 8 and 7 characters from its end for an
// animated one; a still picture must not be named so.
bool looksAnimated(const std::string& name)
{
    return name.size() >= 8 && name.compare(name.size() - 8, 2, "_a") == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tgagen <game folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "textures";
    std::filesystem::create_directories(folder);
    std::vector<std::pair<std::string, std::unique_ptr<Picture>>> pictures;
    pictures.emplace_back("ombrix.tga", centredText(256, 64, "OMBRIX", 6, {0, 0, 32}, {230, 200, 60}));
    pictures.emplace_back("trelmoor.tga", centredText(128, 32, "TRELMOOR", 2, {0, 0, 0}, {200, 200, 210}));
    pictures.emplace_back("splasha.tga", sidePicture(false));
    pictures.emplace_back("splashb.tga", sidePicture(true));
    pictures.emplace_back("numbers.tga", glyphSheet());
    graphics::Targa targa;
    for (const auto& [name, picture] : pictures) {
        const std::string path = (folder / name).string();
        if (looksAnimated(name) || !targa.writeTarga(path, picture->image())) {
            std::fprintf(stderr, "tgagen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
