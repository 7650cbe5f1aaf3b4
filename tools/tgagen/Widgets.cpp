// Widget, button and particle textures. Widget shapes are white in the alpha channel, so
// the colour a control draws with tints them.
#include <algorithm>
#include <cmath>

#include "Pictures.h"

namespace tgagen {

namespace {

const Colour kClear{255, 255, 255, 0};

uint8_t byteOf(double value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5);
}

// A white picture whose alpha at each pixel centre is shape(x, y) in 0..1, with x and y
// running from -1 to 1 across the picture (y up).
template <class Shape>
std::unique_ptr<Picture> alphaShape(int width, int height, Shape shape)
{
    auto picture = std::make_unique<Picture>(width, height, kClear, true);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const double x = (column + 0.5) / width * 2.0 - 1.0;
            const double y = 1.0 - (row + 0.5) / height * 2.0;
            picture->set(column, row, {255, 255, 255, byteOf(shape(x, y))});
        }
    return picture;
}

// 1 inside [inner, outer] of the radius, falling off over `soft` at both edges.
double band(double r, double inner, double outer, double soft)
{
    return std::min(std::clamp((r - inner) / soft + 0.5, 0.0, 1.0), std::clamp((outer - r) / soft + 0.5, 0.0, 1.0));
}

std::unique_ptr<Picture> button(bool lit)
{
    const Colour face = lit ? Colour{90, 200, 255} : Colour{40, 60, 90};
    const Colour rim = lit ? Colour{200, 240, 255} : Colour{90, 110, 140};
    auto picture = std::make_unique<Picture>(32, 32, Colour{0, 0, 0, 0}, true);
    picture->fill(2, 2, 28, 28, rim);
    picture->fill(4, 4, 24, 24, face);
    if (lit)
        picture->fill(12, 12, 8, 8, Colour{230, 250, 255});
    return picture;
}

// A word on a dark plate, centred, with a coloured shadow; scale 2 glyphs are 12 pixels
// apart and 14 high.
std::unique_ptr<Picture> plate(const std::string& word, int width, Colour shadow)
{
    auto picture = std::make_unique<Picture>(width, 32, Colour{0, 0, 0, 0}, true);
    picture->fill(1, 1, width - 2, 30, Colour{20, 30, 60, 200});
    const int left = (width - (static_cast<int>(word.size()) * 12 - 2)) / 2;
    picture->text(word, left + 2, 11, 2, shadow);
    picture->text(word, left, 9, 2, Colour{255, 255, 255});
    return picture;
}

// Fixed-seed noise for the smoke puff.
class Noise {
public:
    double next()
    {
        mState = mState * 1103515245u + 12345u;
        return static_cast<double>((mState >> 16) & 0x7FFF) / 32767.0;
    }

private:
    uint32_t mState = 20261214u;
};

} // namespace

void addWidgetPictures(std::vector<NamedPicture>& out)
{
    // Lines: solid in the middle, soft at both edges (v runs across the line).
    out.emplace_back("txbs_outline.tga", alphaShape(8, 32, [](double, double y) { return band(y, -0.8, 0.8, 0.3); }));
    // Wires: a bright core with darker bands, brightest in the middle.
    out.emplace_back("txbs_wiretex.tga", alphaShape(32, 32, [](double x, double y) {
                         const double stripes = 0.75 + 0.25 * std::cos(x * 3.14159265358979 * 4.0);
                         return band(y, -0.7, 0.7, 0.3) * stripes;
                     }));
    out.emplace_back("txbs_wiretag_arrow.tga", alphaShape(16, 16, [](double x, double y) {
                         return x > -0.8 && std::fabs(y) < (0.8 - x) * 0.55 ? 1.0 : 0.0;
                     }));
    out.emplace_back("txbs_slider_notch.tga", alphaShape(16, 32, [](double x, double y) {
                         return std::max(std::fabs(x), std::fabs(y)) < 0.85 ? (std::fabs(x) < 0.2 ? 0.6 : 1.0) : 0.0;
                     }));
    out.emplace_back("txbs_angle_rings.tga", alphaShape(64, 64, [](double x, double y) {
                         const double r = std::sqrt(x * x + y * y);
                         return std::max(band(r, 0.86, 0.96, 0.05), 0.5 * band(r, 0.6, 0.64, 0.05));
                     }));
    out.emplace_back("txbs_angle_notch.tga", alphaShape(16, 16, [](double x, double y) {
                         return y > -0.8 && std::fabs(x) < (0.8 - y) * 0.5 ? 1.0 : 0.0;
                     }));
    out.emplace_back("txbs_angle_range.tga", alphaShape(64, 64, [](double x, double y) {
                         const double r = std::sqrt(x * x + y * y);
                         return band(r, 0.0, 0.94, 0.05) * (0.35 + 0.3 * r);
                     }));
    // The dimming layer under dialogs.
    out.emplace_back("black.tga", std::make_unique<Picture>(8, 8, Colour{0, 0, 0}));

    out.emplace_back("txbs_button_off.tga", button(false));
    out.emplace_back("txbs_button_on.tga", button(true));
    for (char digit = '0'; digit <= '3'; ++digit)
        out.emplace_back(std::string("txbs_count_") + digit + ".tga", plate(std::string(1, digit), 32, {255, 220, 90}));
    // The console layouts' two-state buttons, the countdown (state 0 says "GO") and the
    // results badge (lose, draw, win).
    out.emplace_back("btn_off.tga", button(false));
    out.emplace_back("btn_on.tga", button(true));
    out.emplace_back("cd_0.tga", plate("GO", 32, {90, 255, 120}));
    for (char digit = '1'; digit <= '3'; ++digit)
        out.emplace_back(std::string("cd_") + digit + ".tga", plate(std::string(1, digit), 32, {255, 220, 90}));
    out.emplace_back("res_lose.tga", plate("LOSE", 64, {255, 70, 60}));
    out.emplace_back("res_draw.tga", plate("DRAW", 64, {200, 200, 90}));
    out.emplace_back("res_win.tga", plate("WIN", 64, {90, 255, 120}));

    // Particles: a soft spark, a four-pointed flare and a smoke puff.
    out.emplace_back("particle_spark.tga", alphaShape(16, 16, [](double x, double y) {
                         return std::pow(std::max(0.0, 1.0 - std::sqrt(x * x + y * y)), 2.0);
                     }));
    out.emplace_back("particle_flare.tga", alphaShape(32, 32, [](double x, double y) {
                         const double r = std::sqrt(x * x + y * y);
                         const double rays = std::max(0.0, 1.0 - std::fabs(x) * 8.0) + std::max(0.0, 1.0 - std::fabs(y) * 8.0);
                         return std::max(0.0, 1.0 - r) * (0.4 + rays);
                     }));
    auto smoke = std::make_unique<Picture>(32, 32, Colour{200, 200, 200, 0}, true);
    Noise noise;
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 32; ++column) {
            const double x = (column + 0.5) / 16.0 - 1.0, y = (row + 0.5) / 16.0 - 1.0;
            const double fade = std::max(0.0, 1.0 - std::sqrt(x * x + y * y));
            const uint8_t grey = static_cast<uint8_t>(170 + noise.next() * 60);
            smoke->set(column, row, {grey, grey, grey, byteOf(fade * (0.5 + 0.5 * noise.next()))});
        }
    out.emplace_back("particle_smoke.tga", std::move(smoke));
}

} // namespace tgagen
