// The help overlay's icons and pictures: an icon beside each page's title and a small
// sketch of the screen the page explains, drawn from frames, blocks and our glyphs.
#include <cmath>

#include "Pictures.h"

namespace tgagen {

namespace {

const Colour kInk{120, 220, 255};
const Colour kDim{50, 90, 130};
const Colour kPanel{12, 20, 40, 230};

void frame(Picture& p, int left, int top, int width, int height, Colour colour)
{
    p.fill(left, top, width, 2, colour);
    p.fill(left, top + height - 2, width, 2, colour);
    p.fill(left, top, 2, height, colour);
    p.fill(left + width - 2, top, 2, height, colour);
}

// A round badge holding one sign, in the colour of its kind.
std::unique_ptr<Picture> icon(char sign, Colour colour)
{
    auto picture = std::make_unique<Picture>(64, 64, Colour{0, 0, 0, 0}, true);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double r = std::hypot(x + 0.5 - 32.0, y + 0.5 - 32.0);
            if (r < 30.0)
                picture->set(x, y, r > 26.0 ? colour : kPanel);
        }
    picture->text(std::string(1, sign), 22, 14, 4, colour);
    return picture;
}

// A framed sketch with the screen's name on top; `draw` adds the screen's own shapes.
template <class Draw>
std::unique_ptr<Picture> sketch(const std::string& title, Draw draw)
{
    auto picture = std::make_unique<Picture>(128, 128, kPanel, true);
    frame(*picture, 0, 0, 128, 128, kInk);
    picture->text(title, (128 - (static_cast<int>(title.size()) * 6 - 1)) / 2, 6, 1, kInk);
    draw(*picture);
    return picture;
}

} // namespace

void addHelpPictures(std::vector<NamedPicture>& out)
{
    out.emplace_back("help_icon.tga", icon('?', kInk));
    out.emplace_back("help_warn.tga", icon('!', Colour{255, 200, 60}));
    out.emplace_back("help_console.tga", sketch("CONSOLE", [](Picture& p) {
                         for (int i = 0; i < 4; ++i)
                             frame(p, 10 + i * 28, 22, 24, 12, kInk); // the mode buttons
                         frame(p, 10, 42, 108, 74, kDim);
                     }));
    out.emplace_back("help_login.tga", sketch("LOGIN", [](Picture& p) {
                         frame(p, 14, 30, 100, 14, kInk);
                         p.fill(100, 32, 12, 10, kDim); // the list's arrow button
                         frame(p, 14, 56, 100, 14, kInk);
                         frame(p, 40, 88, 48, 18, kInk);
                         p.text("OK", 58, 94, 1, kInk);
                     }));
    out.emplace_back("help_scenario.tga", sketch("SCENARIO", [](Picture& p) {
                         for (int i = 0; i < 5; ++i)
                             p.fill(12, 24 + i * 16, 40, 8, i == 2 ? kInk : kDim); // the category list
                         frame(p, 60, 22, 58, 60, kInk);
                         for (int i = 0; i < 3; ++i)
                             p.fill(62, 90 + i * 10, 54, 4, kDim);
                     }));
    out.emplace_back("help_vehicle.tga", sketch("VEHICLE", [](Picture& p) {
                         for (int r = 0; r < 3; ++r)
                             for (int c = 0; c < 3; ++c)
                                 frame(p, 10 + c * 20, 24 + r * 20, 16, 16, c == 1 && r == 0 ? kInk : kDim);
                         frame(p, 78, 40, 38, 30, kInk); // a slot
                         p.fill(86, 50, 22, 10, kInk);
                     }));
    out.emplace_back("help_component.tga", sketch("PARTS", [](Picture& p) {
                         p.fill(44, 24, 40, 92, kDim); // the chassis from above
                         for (int r = 0; r < 4; ++r)
                             for (int c = 0; c < 3; ++c)
                                 frame(p, 48 + c * 11, 30 + r * 20, 10, 10, r == 1 && c == 1 ? kInk : kPanel);
                     }));
    out.emplace_back("help_wiring.tga", sketch("WIRING", [](Picture& p) {
                         frame(p, 12, 40, 30, 22, kInk);
                         frame(p, 86, 74, 30, 22, kInk);
                         for (int i = 0; i < 44; ++i)
                             p.fill(42 + i, 51 + i * 34 / 44, 2, 2, Colour{255, 220, 90}); // the wire
                     }));
}

} // namespace tgagen
