// Writes the game's textures into <folder>/textures/ as uncompressed TGA files: the splash
// screen's pictures, the console's font sheets, the widget, button and particle textures
// and the textures of the shipped models. Every picture is drawn here from our own glyphs,
// shapes, gradients and fixed-seed noise, so the same recipe always gives the same bytes.
#include <cstdio>
#include <filesystem>

#include "Pictures.h"
#include "common/TextureNames.h"
#include "graphics/Targa.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tgagen <game folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "textures";
    std::filesystem::create_directories(folder);
    std::vector<tgagen::NamedPicture> pictures;
    tgagen::addSplashPictures(pictures);
    tgagen::addFontSheets(pictures);
    tgagen::addWidgetPictures(pictures);
    tgagen::addModelPictures(pictures);
    tgagen::addVehiclePictures(pictures);
    tgagen::addHelpPictures(pictures);
    graphics::Targa targa;
    for (const auto& [name, picture] : pictures) {
        const std::string path = (folder / name).string();
        if (tools::looksAnimated(name) || !targa.writeTarga(path, picture->image())) {
            std::fprintf(stderr, "tgagen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
