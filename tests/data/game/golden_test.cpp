// Golden files written here byte by byte equal what the build tools write: a one-triangle
// model from cobgen and a 2 x 2 picture from tgagen's picture through the TGA writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "graphics/Targa.h"
#include "tgagen/Picture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Appends byte runs to a golden file.
struct Golden {
    Bytes bytes;
    Golden& operator()(std::initializer_list<uint8_t> run)
    {
        bytes.insert(bytes.end(), run);
        return *this;
    }
    Golden& text(const std::string& s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Golden& repeat(std::initializer_list<uint8_t> run, int times)
    {
        for (int i = 0; i < times; ++i)
            (*this)(run);
        return *this;
    }
};

#define ZERO 0x00, 0x00, 0x00, 0x00
#define ONE 0x00, 0x00, 0x80, 0x3F

Bytes oneTriangleModel()
{
    Golden g;
    g.text("Caligari V00.01BLH             \n");
    // POLH, version 0.1, ID 1, parent 0, 204 bytes of data.
    g.text("POLH")({0x00, 0x00, 0x01, 0x00})({0x01, 0, 0, 0})({ZERO})({0xCC, 0, 0, 0});
    g({0x00, 0x00})({0x03, 0x00}).text("tri");                    // name
    g({ZERO, ZERO, ZERO, ONE, ZERO, ZERO, ZERO, ONE, ZERO, ZERO, ZERO, ONE}); // axes
    g({ONE, ZERO, ZERO, ZERO, ZERO, ONE, ZERO, ZERO, ZERO, ZERO, ONE, ZERO}); // position
    g({0x03, 0, 0, 0})({ZERO, ZERO, ZERO, ONE, ZERO, ZERO, ZERO, ONE, ZERO}); // vertices
    g({0x03, 0, 0, 0})({ZERO, ZERO, ONE, ZERO, ZERO, ONE});                   // texture vertices
    g({0x01, 0, 0, 0});                                                        // one face:
    g({0x00})({0x03, 0x00})({0x00, 0x00});                                     // flags, 3 corners, material 0
    g({0x02, 0, 0, 0, 0x02, 0, 0, 0})({0x01, 0, 0, 0, 0x01, 0, 0, 0})({ZERO, ZERO}); // last corner first
    // MAT1, ID 2, parent 1 (the mesh), 65 bytes.
    g.text("MAT1")({0x00, 0x00, 0x01, 0x00})({0x02, 0, 0, 0})({0x01, 0, 0, 0})({0x41, 0, 0, 0});
    g({0x00, 0x00}).text("pf")({30});                 // number 0, shading, facet, angle
    g({ONE, ONE, ONE, ONE})({ONE, ZERO, ZERO, ONE});  // colour; ambient, specular, highlight, refraction
    g.text("t:")({0x00})({0x07, 0x00}).text("tex.tga");
    g({ZERO, ZERO, ONE, ONE});                        // offsets and repeats
    g.text("END ")({0x00, 0x00, 0x01, 0x00})({0x03, 0, 0, 0})({ZERO})({ZERO});
    return g.bytes;
}

#undef ZERO
#undef ONE

TEST(GoldenFiles, OneTriangleModelFromCobgen)
{
    testsupport::TempFolder folder;
    const fs::path recipe = fs::path(folder.path()) / "tri.recipe";
    writeText(recipe, "# one triangle\ntri tri - tex.tga  0 0 0  1 0 0  0 1 0\n");
    const fs::path model = fs::path(folder.path()) / "tri.cob";
    const std::string command = std::string("'") + OMBRIX_COBGEN + "' '" + recipe.string() + "' '" + model.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(fileBytes(model), oneTriangleModel());
    EXPECT_FALSE(fs::exists(fs::path(folder.path()) / "tri.anim")); // no animations, no list
}

TEST(GoldenFiles, CobgenRefusesBadRecipesAndNames)
{
    testsupport::TempFolder folder;
    const struct {
        const char* recipe;
        const char* model;
    } cases[] = {
        {"tri a - - 0 0 0 1 0 0\n", "a.cob"},                       // a corner short
        {"quad a nowhere - 1 1 0 0 0 1 0 0 1 1 0 0 1 0\n", "a.cob"}, // unknown parent
        {"box a - wall_a01.tga 0 0 0 1 1 1\n", "a.cob"},            // an animated texture name
        {"group g -\ngroup g -\n", "a.cob"},                        // a name twice
        {"move nobody 0 0 0 0\n", "a.cob"},
        {"spin a\n", "a.cob"},
        {"group g -\n", "Upper.cob"},
        {"group g -\n", "a.model"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        const fs::path recipe = fs::path(folder.path()) / "bad.recipe";
        writeText(recipe, c.recipe);
        const fs::path model = fs::path(folder.path()) / c.model;
        const std::string command = std::string("'") + OMBRIX_COBGEN + "' '" + recipe.string() + "' '" +
                                    model.string() + "' 2>/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0);
        EXPECT_FALSE(fs::exists(model));
    }
}

TEST(GoldenFiles, TwoByTwoPicturesThroughTheTgaWriter)
{
    // Seen from the top: red, green over blue, white. The file holds the bottom row first,
    // each pixel blue-green-red(-alpha), and never sets the top-to-bottom bit.
    const tgagen::Colour red{255, 0, 0, 255}, green{0, 255, 0, 128}, blue{0, 0, 255, 64}, white{255, 255, 255, 0};
    const Bytes rgb = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x00,
                       255, 0, 0, 255, 255, 255,   // bottom row: blue, white
                       0, 0, 255, 0, 255, 0};      // top row: red, green
    const Bytes rgba = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x0F,
                        255, 0, 0, 64, 255, 255, 255, 0,
                        0, 0, 255, 255, 0, 255, 0, 128};
    testsupport::TempFolder folder;
    for (bool alpha : {false, true}) {
        tgagen::Picture picture(2, 2, {0, 0, 0}, alpha);
        picture.set(0, 0, red);
        picture.set(1, 0, green);
        picture.set(0, 1, blue);
        picture.set(1, 1, white);
        const fs::path path = fs::path(folder.path()) / (alpha ? "rgba.tga" : "rgb.tga");
        graphics::Targa targa;
        ASSERT_TRUE(targa.writeTarga(path.string(), picture.image()));
        EXPECT_EQ(fileBytes(path), alpha ? rgba : rgb);
    }
}

} // namespace
