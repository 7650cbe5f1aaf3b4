// The textures of the shipped models: the rooms' floors, walls and pillars, the oval
// track, the console's panel and frame, and the mouse pointer.
#include <algorithm>
#include <cmath>

#include "Pictures.h"

namespace tgagen {

namespace {

Colour shade(Colour c, int delta)
{
    auto channel = [delta](uint8_t v) { return static_cast<uint8_t>(std::clamp(v + delta, 0, 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

// Square tiles with darker joints.
std::unique_ptr<Picture> tiles(int size, int tile, Colour a, Colour b, Colour joint)
{
    auto picture = std::make_unique<Picture>(size, size, joint);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (x % tile != 0 && y % tile != 0)
                picture->set(x, y, ((x / tile + y / tile) % 2 == 0 ? a : b));
    return picture;
}

std::unique_ptr<Picture> wallPanels()
{
    const Colour base{70, 110, 150};
    auto picture = std::make_unique<Picture>(64, 64, base);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Colour c = shade(base, (y / 4) % 2 == 0 ? 6 : 0); // faint horizontal ribs
            if (x == 0 || y == 0)
                c = shade(base, -45);
            else if (x == 1 || y == 1)
                c = shade(base, 40);
            picture->set(x, y, c);
        }
    picture->fill(0, 40, 64, 6, Colour{220, 170, 40}); // a yellow band across every panel
    for (int bolt : {6, 56})
        for (int row : {6, 56})
            picture->fill(bolt - 1, row - 1, 3, 3, shade(base, 60));
    return picture;
}

std::unique_ptr<Picture> stripes()
{
    auto picture = std::make_unique<Picture>(32, 32, Colour{50, 50, 60});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x + y) % 16 < 8)
                picture->set(x, y, Colour{230, 190, 30});
    return picture;
}

// The sumo floor: dark tiles under one texture for the whole 16 x 16 floor, with the white
// ring of radius 5 (40 of the 64 pixels from the centre to an edge) painted on it.
std::unique_ptr<Picture> sumoFloor()
{
    auto picture = tiles(128, 16, {90, 70, 60}, {80, 62, 55}, {45, 35, 30});
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const double r = std::hypot(x + 0.5 - 64.0, y + 0.5 - 64.0);
            if (r >= 38.5 && r <= 41.5)
                picture->set(x, y, Colour{235, 235, 225});
        }
    return picture;
}

// The track: dark asphalt with a white edge line on both sides of each quad.
std::unique_ptr<Picture> trackLane()
{
    auto picture = std::make_unique<Picture>(32, 32, Colour{55, 55, 60});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x * 7 + y * 13) % 11 == 0)
                picture->set(x, y, Colour{70, 70, 75}); // grain
    picture->fill(0, 0, 32, 2, Colour{240, 240, 240});
    picture->fill(0, 30, 32, 2, Colour{240, 240, 240});
    return picture;
}

std::unique_ptr<Picture> consolePanel()
{
    auto picture = std::make_unique<Picture>(128, 128, Colour{0, 0, 0});
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            Colour c{static_cast<uint8_t>(10 + y / 16), static_cast<uint8_t>(25 + y / 8), static_cast<uint8_t>(55 + y / 4)};
            if (x % 16 == 0 || y % 16 == 0)
                c = shade(c, 25);
            picture->set(x, y, c);
        }
    return picture;
}

std::unique_ptr<Picture> consoleFrame()
{
    auto picture = std::make_unique<Picture>(32, 32, Colour{0, 0, 0});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int light = 150 - std::abs(y - 10) * 4 + (x % 8 == 0 ? -30 : 0);
            picture->set(x, y, {static_cast<uint8_t>(light), static_cast<uint8_t>(light + 10),
                                static_cast<uint8_t>(light + 25)});
        }
    return picture;
}

// The pointer: white fading to light blue, with a dark rim on the texture's edges.
std::unique_ptr<Picture> cursorArrow()
{
    auto picture = std::make_unique<Picture>(16, 16, Colour{20, 30, 50});
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x)
            picture->set(x, y, {static_cast<uint8_t>(255 - y * 5), static_cast<uint8_t>(255 - y * 3), 255});
    return picture;
}

} // namespace

void addModelPictures(std::vector<NamedPicture>& out)
{
    out.emplace_back("room_tg_floor.tga", tiles(64, 16, {120, 120, 125}, {95, 100, 110}, {50, 50, 55}));
    out.emplace_back("room_tg_wall.tga", wallPanels());
    out.emplace_back("room_tg_pillar.tga", stripes());
    out.emplace_back("room_ar_floor.tga", tiles(64, 16, {110, 95, 80}, {95, 85, 75}, {45, 40, 35}));
    out.emplace_back("room_rt_floor.tga", tiles(64, 32, {70, 110, 70}, {60, 100, 62}, {40, 70, 42}));
    out.emplace_back("room_su_floor.tga", sumoFloor());
    out.emplace_back("track_oval.tga", trackLane());
    out.emplace_back("console_panel.tga", consolePanel());
    out.emplace_back("console_frame.tga", consoleFrame());
    out.emplace_back("cursor_arrow.tga", cursorArrow());
}

} // namespace tgagen
