#pragma once
// Reading and writing the one TGA subset the game uses: uncompressed true-colour images
// (type 2) of whole bytes per pixel.

#include <cstdint>
#include <cstdio>
#include <string>

#include "graphics/ImageData.h"

class PackedFile;

namespace graphics {

class Targa {
public:
    // Reads one image from an opened asset. A failed read leaves the image uninitialised.
    bool readFromPak(PackedFile& file, ImageData& image);
    // Writes the image as a new file at a file-system path.
    bool writeTarga(const std::string& path, const ImageData& image);

private:
    bool readHeader(ImageData& image);
    bool getBytes(void* destination, int32_t count);
    static void mirrorRows(ImageData& image, int descriptor);
    static bool writeHeader(std::FILE* file, const ImageData& image);
    static bool writeData(std::FILE* file, const ImageData& image);

    PackedFile* mSource = nullptr;
};

} // namespace graphics
