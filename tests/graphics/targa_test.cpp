// Reading and writing TGA images, with fixtures from the writer in GraphicsTestSupport.h.
#include <filesystem>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "GraphicsTestSupport.h"
#include "LogCapture.h"
#include "graphics/Targa.h"
#include "util/assets/PackedFile.h"

using graphics::ImageData;
using graphics::Targa;
using gfxtest::TgaSpec;

namespace {

// Sets the error-log filter before each test; read() round-trips bytes through a file in the
// temporary directory so the asset layer's PackedFile does the reading.
class TargaTest : public ::testing::Test {
protected:
    void SetUp() override { ErrorLog::setFilter("ewi"); }

    // Reads the bytes as a file through the asset layer.
    bool read(const std::string& bytes, ImageData& image)
    {
        const std::string path = dir / "image.tga";
        assettest::writeFile(path, bytes);
        PackedFile file;
        file.open(path, true);
        return Targa().readFromPak(file, image);
    }
    std::vector<uint8_t> rgb(const ImageData& image)
    {
        // The buffer is pre-filled with 0xEE, so any bytes a getter leaves unwritten stay visible;
        // the 8-bit case relies on this.
        std::vector<uint8_t> out(static_cast<std::size_t>(image.width * image.height * 3), 0xEE);
        image.getRGB(out.data());
        return out;
    }
    std::vector<uint8_t> rgba(const ImageData& image)
    {
        std::vector<uint8_t> out(static_cast<std::size_t>(image.width * image.height * 4), 0xEE);
        image.getRGBA(out.data());
        return out;
    }

    assettest::TempDir dir;
};

TEST_F(TargaTest, PlainAndMirroredRows)
{
    TgaSpec s;
    s.width = 2;
    s.pixels = {10, 20, 30, 40, 50, 60};
    ImageData image;
    ASSERT_TRUE(read(gfxtest::tga(s), image));
    // File pixels are stored blue, green, red, and reading gives red, green, blue: 10, 20, 30
    // becomes 30, 20, 10, and RGBA adds an alpha of 255.
    EXPECT_EQ(rgb(image), (std::vector<uint8_t>{30, 20, 10, 60, 50, 40}));
    EXPECT_EQ(rgba(image), (std::vector<uint8_t>{30, 20, 10, 255, 60, 50, 40, 255}));

    // Bit 0x10 mirrors each row: with one row of two pixels, the pixels swap places.
    s.descriptor = 0x10;
    ASSERT_TRUE(read(gfxtest::tga(s), image));
    EXPECT_EQ(rgb(image), (std::vector<uint8_t>{60, 50, 40, 30, 20, 10}));

    s.descriptor = 0x20; // the vertical-order bit is not consulted
    ASSERT_TRUE(read(gfxtest::tga(s), image));
    EXPECT_EQ(rgb(image), (std::vector<uint8_t>{30, 20, 10, 60, 50, 40}));
}

TEST_F(TargaTest, RefusedHeaders)
{
    TgaSpec rle;
    // Type 10 is refused; only type 2 is read.
    rle.type = 10;
    ImageData image;
    LogCapture log;
    EXPECT_FALSE(read(gfxtest::tga(rle), image));
    EXPECT_TRUE(log.contains("Targa::readHeader: Only uncompressed RGB images supported (type 2).\n"));
    EXPECT_TRUE(log.contains("Targa::readFromPak: readHeader failed.\n"));

    TgaSpec odd;
    odd.depth = 15;
    EXPECT_FALSE(read(gfxtest::tga(odd), image));
    EXPECT_TRUE(log.contains("Pixel depth 15 specified."));
    // A refused header leaves the image uninitialized.
    EXPECT_FALSE(image.initialized);

    PackedFile closed;
    // A PackedFile that was never opened is reported as at eof and refused.
    EXPECT_FALSE(Targa().readFromPak(closed, image));
    EXPECT_TRUE(log.contains("Targa::readFromPak: PackedFile is eof().\n"));
}

TEST_F(TargaTest, PixelBytesBeyondTheFileAreRefusedBeforeAllocating)
{
    TgaSpec huge;
    // 65535 × 65535 pixels at 4 bytes each would need 17,179,344,900 bytes while the file holds 4,
    // so the reader compares the sizes and fails before allocating.
    huge.width = 65535;
    huge.height = 65535;
    huge.depth = 32;
    huge.pixels = {1, 2, 3, 4};
    ImageData image;
    LogCapture log;
    EXPECT_FALSE(read(gfxtest::tga(huge), image));
    EXPECT_FALSE(image.initialized);
    EXPECT_TRUE(log.contains("the file holds 4"));
}

TEST_F(TargaTest, ImageIdAndColourMapAreSkipped)
{
    TgaSpec s;
    // The 8 id bytes and 256 × 24-bit map entries (768 bytes) must be skipped for the single pixel
    // to be read from the right offset.
    s.id = "ABCDEFGH";
    s.mapType = 1;
    s.mapLength = 256;
    s.mapEntryBits = 24;
    s.pixels = {10, 20, 30};
    ImageData image;
    ASSERT_TRUE(read(gfxtest::tga(s), image));
    EXPECT_EQ(rgb(image), (std::vector<uint8_t>{30, 20, 10}));
}

TEST_F(TargaTest, SixteenAndEightBitPixels)
{
    struct Case {
        int alphaBits;
        uint16_t value;
        std::vector<uint8_t> rgba;
    };
    // With one alpha bit, channels take 5 bits each and are shifted left by 3 (31 becomes 248),
    // and the top bit gives alpha 0 or 255; with no alpha bits, 0x07E0 is read as 5-6-5 with a
    // full 6-bit green, 63 shifted by 2 giving 252.
    const Case cases[] = {
        {1, 0x7FFF, {248, 248, 248, 0}},
        {1, 0xFFFF, {248, 248, 248, 255}},
        {0, 0x07E0, {0, 252, 0, 255}},
    };
    for (const Case& c : cases) {
        TgaSpec s;
        s.depth = 16;
        s.descriptor = c.alphaBits;
        // Low byte first.
        s.pixels = {static_cast<uint8_t>(c.value & 0xFF), static_cast<uint8_t>(c.value >> 8)};
        ImageData image;
        ASSERT_TRUE(read(gfxtest::tga(s), image));
        EXPECT_EQ(rgba(image), c.rgba) << std::hex << c.value;
    }

    TgaSpec grey;
    grey.depth = 8;
    grey.pixels = {7};
    ImageData image;
    ASSERT_TRUE(read(gfxtest::tga(grey), image));
    EXPECT_TRUE(image.initialized);
    EXPECT_EQ(image.bytesPerPixel, 1);
    // An 8-bit image loads but cannot be converted, so getRGB writes nothing and the 0xEE fill
    // remains.
    EXPECT_FALSE(image.isConvertible());
    EXPECT_EQ(rgb(image), (std::vector<uint8_t>{0xEE, 0xEE, 0xEE}));
}

TEST_F(TargaTest, WriterHeadersAndRoundTrip)
{
    for (int bpp : {3, 4}) {
        ImageData image;
        image.width = 2;
        image.height = 1;
        image.bytesPerPixel = bpp;
        image.pixels = std::make_unique<uint8_t[]>(static_cast<std::size_t>(2 * bpp));
        for (int i = 0; i < 2 * bpp; ++i)
            image.pixels[i] = static_cast<uint8_t>(i + 1);
        image.initialized = true;
        const std::string path = dir / "out.tga";
        ASSERT_TRUE(Targa().writeTarga(path, image));
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string file = bytes.str();
        // The written file is the 18-byte header followed by the pixels, with nothing after.
        ASSERT_EQ(file.size(), 18u + 2u * bpp);
        EXPECT_EQ(file[0], 0);
        EXPECT_EQ(file[1], 0);
        EXPECT_EQ(file[2], 2);
        EXPECT_EQ(file[16], bpp * 8);
        // The descriptor byte is expected to be 15 for four-byte pixels and 0 for three-byte
        // pixels.
        EXPECT_EQ(file[17], bpp == 4 ? 15 : 0);

        ImageData back;
        ASSERT_TRUE(read(file, back));
        EXPECT_EQ(back.bytesPerPixel, bpp);
        // Pixel bytes were numbered from 1, so the second pixel's first byte, bpp + 1, shows the
        // bytes come back in the order they were written.
        EXPECT_EQ(back.pixels[bpp], bpp + 1);
    }
}

TEST_F(TargaTest, WriterFailures)
{
    ImageData empty;
    LogCapture log;
    // An uninitialized image is refused before any file is opened.
    EXPECT_FALSE(Targa().writeTarga(dir / "x.tga", empty));
    EXPECT_TRUE(log.contains("Targa::writeTarga: Source image data isn't initialized.\n"));

    ImageData image;
    image.width = image.height = 1;
    image.bytesPerPixel = 3;
    image.pixels = std::make_unique<uint8_t[]>(3);
    image.initialized = true;
    const std::string path = dir / "missing/folder/x.tga";
    // The missing directories make the open fail, and the path is included in the log line.
    EXPECT_FALSE(Targa().writeTarga(path, image));
    EXPECT_TRUE(log.contains("Couldn't open file " + path + " for writing.\n"));

    // A device that takes no bytes: the short write is a failure, not a saved picture.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(Targa().writeTarga("/dev/full", image));
    }
}

} // namespace
