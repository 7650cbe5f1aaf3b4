#pragma once
// An image as read from a TGA file: pixels in file order and file byte order.

#include <cstdint>
#include <memory>

namespace graphics {

class ImageData {
public:
    ImageData() = default;
    ~ImageData() { release(); }
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    // Frees the pixels; the image is no longer initialized.
    void release();
    // Width x height x 3 (RGB) or x 4 (RGBA) bytes into the caller's buffer. Answers false
    // (and writes nothing) for an uninitialised image and for pixel layouts that have no
    // conversion (one byte per pixel, 16 bits with alphaBits above 1).
    bool getRGB(uint8_t* buffer) const;
    bool getRGBA(uint8_t* buffer) const;
    // Whether getRGB/getRGBA convert this layout.
    bool isConvertible() const;

    int bytesPerPixel = 0;
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> pixels;
    int alphaBits = 0;
    bool initialized = false;

private:
    bool convert(uint8_t* buffer, bool withAlpha) const;
};

} // namespace graphics
