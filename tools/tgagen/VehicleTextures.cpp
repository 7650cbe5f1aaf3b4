// The textures of the chassis and component models, and the brick tiles of the workshop:
// one 64 x 64 tile per component and chassis class, in its group's colour with a short
// label. (Add's tile is "tile_mathadd.tga": "tile_add.tga" would read as an animated
// texture's frame.)
#include <algorithm>
#include <cctype>

#include "Pictures.h"

namespace tgagen {

namespace {

// A plate of the colour with a light top-left and a dark bottom-right rim.
std::unique_ptr<Picture> plate(int size, Colour c)
{
    // The square is filled with the colour first, and the loop then repaints the rim. Later writes
    // win, so the corners (size-1, 0) and (0, size-1) end light from the last iteration, and only
    // the bottom-right corner is dark.
    auto picture = std::make_unique<Picture>(size, size, c);
    auto shade = [](Colour k, int delta) {
        // The byte is promoted to int before adding, so the clamp catches overflow. kWeapons' red
        // 200 + 60 gives 255 and its green 60 - 60 gives 0; alpha is kept.
        auto channel = [delta](uint8_t v) { return static_cast<uint8_t>(std::clamp(v + delta, 0, 255)); };
        return Colour{channel(k.r), channel(k.g), channel(k.b), k.a};
    };
    for (int i = 0; i < size; ++i) {
        picture->set(i, 0, shade(c, 60));
        picture->set(0, i, shade(c, 60));
        picture->set(i, size - 1, shade(c, -60));
        picture->set(size - 1, i, shade(c, -60));
    }
    return picture;
}

std::unique_ptr<Picture> tile(Colour c, const char* label)
{
    auto picture = plate(64, c);
    // Lays a dark strip across the lower part of the tile behind the label, which is drawn at y
    // 45.
    picture->fill(4, 40, 56, 18, Colour{20, 20, 28});
    std::string text = label;
    // The unsigned char cast keeps toupper defined for negative char values.
    for (char& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Centres the label by stepping back 3 pixels per character from the middle, half of 6 per
    // glyph. "Engine" starts at 32 - 18 = 14 and "AND" at 23; the floor of 2 only applies to
    // labels of ten or more characters.
    const int left = std::max(2, 32 - static_cast<int>(text.size()) * 3);
    picture->text(text, left, 45, 1, Colour{240, 240, 240});
    return picture;
}

// Group colours shared by the component plates and the tiles, so a class's tile matches its group.
const Colour kDrive{60, 120, 200};
const Colour kWeapons{200, 60, 50};
const Colour kSensors{60, 170, 90};
const Colour kTimers{200, 160, 40};
const Colour kLogic{140, 80, 190};
const Colour kMath{50, 160, 170};
const Colour kControl{190, 110, 40};
const Colour kChassis{120, 120, 130};

} // namespace

void addVehiclePictures(std::vector<NamedPicture>& out)
{
    out.emplace_back("hoverl_hull.tga", plate(32, {90, 110, 150}));
    out.emplace_back("hoverl_skirt.tga", plate(16, {40, 40, 45}));
    out.emplace_back("wheelm_body.tga", plate(32, {150, 110, 70}));
    out.emplace_back("wheelm_wheel.tga", plate(16, {25, 25, 25}));
    out.emplace_back("comp_drive.tga", plate(16, kDrive));
    out.emplace_back("comp_weapon.tga", plate(16, kWeapons));
    out.emplace_back("comp_sensor.tga", plate(16, kSensors));
    out.emplace_back("comp_metal.tga", plate(16, {170, 170, 175}));
    out.emplace_back("rocket.tga", plate(16, {220, 220, 210}));

    struct Tile {
        const char* file;
        Colour colour;
        const char* label;
    };
    // One entry per tile: file name, group colour and label. tile() upper-cases the label, so
    // "HoverL" prints as HOVERL.
    const Tile tiles[] = {
        {"tile_hoverl.tga", kChassis, "HoverL"},       {"tile_wheelm.tga", kChassis, "WheelM"},
        {"tile_mediumengine.tga", kDrive, "Engine"},   {"tile_steering.tga", kDrive, "Steer"},
        {"tile_thruster.tga", kDrive, "Thrust"},       {"tile_rocketlauncher.tga", kWeapons, "Rocket"},
        {"tile_mediumradar.tga", kSensors, "Radar"},   {"tile_tracksensor.tga", kSensors, "Track"},
        {"tile_bumpsensor.tga", kSensors, "Bump"},     {"tile_timer.tga", kTimers, "Timer"},
        {"tile_looptimer.tga", kTimers, "Loop"},       {"tile_logicaland.tga", kLogic, "AND"},
        {"tile_logicalnand.tga", kLogic, "NAND"},      {"tile_mathadd.tga", kMath, "Add"},
        {"tile_comparator.tga", kMath, "Cmp"},         {"tile_modeswitch.tga", kControl, "Mode"},
        {"tile_broadcast.tga", kControl, "Say"},       {"tile_filter_iff.tga", kLogic, "IFF"},
    };
    for (const Tile& t : tiles)
        out.emplace_back(t.file, tile(t.colour, t.label));
}

} // namespace tgagen
