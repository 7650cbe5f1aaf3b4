#pragma once
// Reference pictures of the offscreen console tests: the window's top left corner read
// back as RGB, binary PPM files, and the comparison that allows edge pixels rounded
// differently. OMBRIX_UPDATE_GOLDEN=1 writes the reference anew from the picture drawn; a
// mismatch leaves the drawn picture in the working directory as "<name>_actual.ppm".

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platforms/GLDisplayManager.h"
#include "platforms/GLEntryPoints.h"

namespace consoletest {

// Binary RGB, rows from the top.
inline std::string ppm(const std::vector<uint8_t>& rgb, int w, int h)
{
    std::ostringstream out;
    out << "P6\n" << w << " " << h << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return out.str();
}

inline bool readPpm(const std::string& path, std::vector<uint8_t>& rgb, int& w, int& h)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> w >> h >> maxValue) || magic != "P6" || maxValue != 255 || w <= 0 || h <= 0)
        return false;
    in.get();
    rgb.assign(static_cast<std::size_t>(w * h * 3), 0);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<std::size_t>(in.gcount()) == rgb.size();
}

// The top left w x h window pixels, RGB, rows from the top.
inline std::vector<uint8_t> readBack(GLDisplayManager& display, int w, int h)
{
    std::vector<uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    glTable().glReadPixels(0, display.getHeight() - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(w * h * 3));
    for (int row = h - 1; row >= 0; --row)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[static_cast<std::size_t>((row * w + x) * 4)];
            rgb.insert(rgb.end(), {p[0], p[1], p[2]});
        }
    return rgb;
}

// Compares the picture with golden/<name>.ppm beside the tests.
inline void expectLikeReference(const std::vector<uint8_t>& drawn, int w, int h, const std::string& name)
{
    const std::filesystem::path golden = std::filesystem::path(__FILE__).parent_path() / "golden" / (name + ".ppm");
    if (std::getenv("OMBRIX_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << ppm(drawn, w, h);
    }
    std::vector<uint8_t> reference;
    int rw = 0, rh = 0;
    ASSERT_TRUE(readPpm(golden.string(), reference, rw, rh)) << golden;
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);

    // Rasterisers may round an edge pixel differently; anything more is a change.
    int differing = 0;
    for (std::size_t i = 0; i < drawn.size(); i += 3) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(drawn[i + c]) - int(reference[i + c])));
        differing += worst > 24 ? 1 : 0;
    }
    EXPECT_LE(differing, w * h / 1000) << "pixels unlike the reference";
    if (differing > w * h / 1000)
        std::ofstream(name + "_actual.ppm", std::ios::binary) << ppm(drawn, w, h);
}

} // namespace consoletest
