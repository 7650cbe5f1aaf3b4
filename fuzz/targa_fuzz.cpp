// TGA files of arbitrary bytes: read through the asset layer and converted to RGB and
// RGBA; then cached as a texture on the null GL table. A read image must hold exactly the
// pixels its header announces.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "graphics/GLStateCache.h"
#include "graphics/Targa.h"
#include "graphics/Texture.h"
#include "platforms/NullGL.h"
#include "util/assets/PackedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    installGLTable(&nullGLTable());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::workDirectory() + "/image.tga";
    fuzz::writeFile(path, bytes);

    graphics::ImageData image;
    PackedFile file;
    file.open(path, true);
    if (graphics::Targa().readFromPak(file, image)) {
        const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
        if (count * static_cast<std::size_t>(image.bytesPerPixel) > size) {
            std::fprintf(stderr, "an image of %zu pixel bytes from %zu bytes of file\n",
                         count * static_cast<std::size_t>(image.bytesPerPixel), size);
            std::abort();
        }
        std::vector<uint8_t> rgba(count * 4 + 1);
        image.getRGB(rgba.data());
        image.getRGBA(rgba.data());
    }

    fuzz::writeFile(fuzz::programDirectory() + "/textures/fuzz.tga", bytes);
    graphics::StaticTexture texture("textures/fuzz.tga");
    texture.cache();
    texture.bind();
    texture.uncache();
    installGLTable(nullptr);
    return 0;
}
