/*
 * Reads and writes uncompressed true-colour TGA images. A read points mSource at an opened asset
 * only for the length of readFromPak, and getBytes takes every byte from it. readHeader parses the
 * 18-byte header, skips the ID and colour map, and checks the pixel size against what the asset
 * holds. It then loads the pixels as stored, mirroring rows when flagged. Writing puts an 18-byte
 * header built from the image, then the unchanged pixel bytes, into a plain file.
 */
#include "graphics/Targa.h"

#include <cstring>
#include <utility>

#include "util/ErrorLog.h"
#include "util/assets/PackedFile.h"

namespace graphics {

namespace {

// Little-endian: bytes 0x00 0x01 give 256.
uint16_t little16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

} // namespace

bool Targa::readFromPak(PackedFile& file, ImageData& image)
{
    if (file.eof()) {
        ErrorLog::error("Targa::readFromPak: PackedFile is eof().\n");
        return false;
    }
    mSource = &file;
    const bool read = readHeader(image);
    // Cleared straight after, so getBytes fails outside a read.
    mSource = nullptr;
    if (!read) {
        ErrorLog::error("Targa::readFromPak: readHeader failed.\n");
        return false;
    }
    return true;
}

bool Targa::getBytes(void* destination, int32_t count)
{
    if (destination == nullptr || count < 0) {
        ErrorLog::suspend(__FILE__, __LINE__, "destination != NULL && count >= 0");
        return false;
    }
    if (mSource == nullptr) {
        ErrorLog::error("Targa::getBytes failed. Source type unknown or not specified.\n");
        return false;
    }
    // Items are one byte each, so got is a byte count comparable with count.
    const std::size_t got = mSource->read(destination, 1, static_cast<std::size_t>(count));
    if (got < static_cast<std::size_t>(count)) {
        ErrorLog::warning("Targa::getBytes(src = packfile): Read only %d bytes instead of %d bytes.\n",
                          static_cast<int>(got), count);
        return false;
    }
    return true;
}

bool Targa::readHeader(ImageData& image)
{
    image.release();
    uint8_t idLength = 0;
    if (!getBytes(&idLength, 1))
        return false;
    uint8_t types[2] = {0, 0}; // colour-map type, image type
    getBytes(types, 2);
    if (types[1] != 2) {
        ErrorLog::error("Targa::readHeader: Only uncompressed RGB images supported (type 2).\n");
        return false;
    }
    // These are the remaining header bytes: colour-map start (0-1), length (2-3), entry bits (4),
    // origin (5-8), width (9-10), height (11-12), depth (13) and descriptor (14).
    uint8_t fields[15] = {};
    getBytes(fields, 15);
    const uint16_t mapLength = little16(fields + 2);
    // Bits round to bytes by (bits + 1) / 8: 24 gives 3 and 15 gives 2.
    const int entryBytes = (fields[4] + 1) / 8;
    const int width = little16(fields + 9);
    const int height = little16(fields + 11);
    const int depth = fields[13];
    const int descriptor = fields[14];
    if (depth % 8 != 0) {
        ErrorLog::error("Targa::readTarga: Only targas with pixel depths of 8, 16, 24 or 32 bits are supported.  "
                        "Pixel depth %d specified.\n",
                        depth);
        return false;
    }
    // The low four descriptor bits give the alpha bits, for example 8 for a 32-bit image with
    // alpha.
    image.alphaBits = descriptor & 0x0F;

    // Skip the image ID and the colour map.
    std::size_t skip = idLength;
    if (types[0] != 0)
        skip += static_cast<std::size_t>(mapLength) * static_cast<std::size_t>(entryBytes);
    // Skipped bytes pass through a 256-byte buffer in pieces, so 600 bytes go as 256, 256 and 88.
    uint8_t scratch[256];
    while (skip > 0) {
        const std::size_t part = skip < sizeof scratch ? skip : sizeof scratch;
        getBytes(scratch, static_cast<int32_t>(part));
        skip -= part;
    }

    const int bytesPerPixel = depth / 8;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             static_cast<std::size_t>(bytesPerPixel);
    // Refuse, before allocating, more pixel bytes than the asset holds after the header,
    // the image ID and the colour map.
    const std::size_t consumed = 18 + static_cast<std::size_t>(idLength) +
                                 (types[0] != 0 ? static_cast<std::size_t>(mapLength) * static_cast<std::size_t>(entryBytes) : 0);
    // With an asset of 10000 bytes and 18 consumed, a 64 x 64 x 3 image needs 12288 bytes and is
    // refused. A zero or negative length leaves nothing available.
    const int32_t length = mSource->length();
    const std::size_t available =
        length > 0 && static_cast<std::size_t>(length) > consumed ? static_cast<std::size_t>(length) - consumed : 0;
    if (size > available) {
        ErrorLog::error("Targa::readHeader: the image needs %zu bytes of pixels, the file holds %zu.\n", size,
                        available);
        return false;
    }
    // At least one byte is allocated, so an empty image still has a buffer.
    image.pixels = std::make_unique<uint8_t[]>(size > 0 ? size : 1);
    std::memset(image.pixels.get(), 0, size > 0 ? size : 1);
    getBytes(image.pixels.get(), static_cast<int32_t>(size));
    image.width = width;
    image.height = height;
    image.bytesPerPixel = bytesPerPixel;
    image.initialized = true;
    // Descriptor bit 0x10 marks right-to-left pixel order, and mirrorRows reverses each row.
    if ((descriptor & 0x10) != 0)
        mirrorRows(image, descriptor);
    return true;
}

void Targa::mirrorRows(ImageData& image, int /*descriptor*/)
{
    const int bpp = image.bytesPerPixel;
    if (bpp <= 0)
        return;
    for (int row = 0; row < image.height; ++row) {
        uint8_t* line = image.pixels.get() + static_cast<std::size_t>(row) * image.width * bpp;
        // Whole pixels swap from both ends toward the middle. Width 5 swaps 0 with 4 and 1 with 3;
        // the centre pixel stays.
        for (int i = 0; i < image.width / 2; ++i) {
            uint8_t* a = line + static_cast<std::size_t>(i) * bpp;
            uint8_t* b = line + static_cast<std::size_t>(image.width - 1 - i) * bpp;
            for (int k = 0; k < bpp; ++k)
                std::swap(a[k], b[k]);
        }
    }
}

bool Targa::writeTarga(const std::string& path, const ImageData& image)
{
    if (!image.initialized) {
        ErrorLog::error("Targa::writeTarga: Source image data isn't initialized.\n");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        ErrorLog::error("Couldn't open file %s for writing.\n", path.c_str());
        return false;
    }
    writeHeader(file, image);
    writeData(file, image);
    if (std::fclose(file) != 0)
        ErrorLog::error("Targa::writeTarga: Error closing file.\n");
    return true;
}

bool Targa::writeHeader(std::FILE* file, const ImageData& image)
{
    if (!image.initialized) {
        ErrorLog::warning("Targa::writeHeader failed, sourceImage isn't initialized.\n");
        return false;
    }
    const int bpp = image.bytesPerPixel;
    if (bpp != 2 && bpp != 3 && bpp != 4)
        ErrorLog::suspend(__FILE__, __LINE__,
                          "(sourceImage.colorDepth == 2)||(sourceImage.colorDepth == 3)||(sourceImage.colorDepth == 4)");
    uint8_t header[18] = {};
    // Image type 2, uncompressed true colour. The ID length, colour-map fields and origin stay
    // zero.
    header[2] = 2;
    header[12] = static_cast<uint8_t>(image.width & 0xFF);
    header[13] = static_cast<uint8_t>((image.width >> 8) & 0xFF);
    header[14] = static_cast<uint8_t>(image.height & 0xFF);
    header[15] = static_cast<uint8_t>((image.height >> 8) & 0xFF);
    header[16] = static_cast<uint8_t>(bpp * 8);
    // The low descriptor bits are 15 for 4-byte pixels and 0 otherwise. Bit 0x10 stays clear, so
    // rows read left to right.
    header[17] = bpp == 4 ? 15 : 0;
    return std::fwrite(header, 1, sizeof header, file) == sizeof header;
}

bool Targa::writeData(std::FILE* file, const ImageData& image)
{
    if (!image.initialized) {
        ErrorLog::warning("Targa::writeData failed, sourceImage isn't initialized.\n");
        return false;
    }
    if (image.pixels == nullptr) {
        ErrorLog::error("Targa::writeData: data is NULL.\n");
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                             static_cast<std::size_t>(image.bytesPerPixel);
    // Writes width x height x bytesPerPixel bytes as held, so the buffer must already be in file
    // byte order; captureFrame supplies blue-green-red.
    if (std::fwrite(image.pixels.get(), 1, size, file) < size) {
        ErrorLog::error("Targa::writeData: Couldn't write all data to targa.\n");
        return false;
    }
    return true;
}

} // namespace graphics
