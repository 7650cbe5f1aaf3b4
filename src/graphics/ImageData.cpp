/*
 * Converts the TGA pixel buffer, kept in file byte order, into tightly packed RGB or RGBA bytes in
 * the caller's buffer. 24- and 32-bit pixels are stored blue first. 16-bit pixels are
 * little-endian words with 5 bits per colour plus one alpha bit, or 5-6-5 when there is no alpha.
 * The caller's buffer must hold width × height × 3 or × 4 bytes.
 */
#include "graphics/ImageData.h"

#include "util/ErrorLog.h"

namespace graphics {

void ImageData::release()
{
    pixels.reset();
    initialized = false;
}

bool ImageData::isConvertible() const
{
    return bytesPerPixel == 3 || bytesPerPixel == 4 || (bytesPerPixel == 2 && (alphaBits == 0 || alphaBits == 1));
}

bool ImageData::getRGB(uint8_t* buffer) const { return convert(buffer, false); }
bool ImageData::getRGBA(uint8_t* buffer) const { return convert(buffer, true); }

bool ImageData::convert(uint8_t* buffer, bool withAlpha) const
{
    if (!initialized) {
        ErrorLog::warning("ImageData::getRGB: Image data isn't initialized.\n");
        return false;
    }
    // A missing pixel buffer also fails, with no warning.
    if (!isConvertible() || pixels == nullptr)
        return false;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t step = withAlpha ? 4 : 3;
    const uint8_t* in = pixels.get();
    for (std::size_t i = 0; i < count; ++i, in += bytesPerPixel, buffer += step) {
        uint8_t r, g, b, a = 255;
        if (bytesPerPixel >= 3) {
            b = in[0];
            g = in[1];
            r = in[2];
            if (bytesPerPixel == 4)
                a = in[3];
        } else {
            // Example with one alpha bit: the word 0x7FFF gives r, g and b of 248 and alpha 0. The
            // low bits of each channel stay zero, so full intensity is 248, not 255.
            const unsigned v = static_cast<unsigned>(in[0]) | (static_cast<unsigned>(in[1]) << 8);
            if (alphaBits == 1) {
                r = static_cast<uint8_t>((v >> 7) & 0xF8);
                g = static_cast<uint8_t>((v >> 2) & 0xF8);
                a = (v & 0x8000) != 0 ? 255 : 0;
            } else {
                r = static_cast<uint8_t>((v >> 8) & 0xF8);
                g = static_cast<uint8_t>((v >> 3) & 0xFC);
            }
            b = static_cast<uint8_t>((v << 3) & 0xF8);
        }
        buffer[0] = r;
        buffer[1] = g;
        buffer[2] = b;
        if (withAlpha)
            buffer[3] = a;
    }
    return true;
}

} // namespace graphics
