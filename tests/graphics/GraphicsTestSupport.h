#pragma once
// Test support of the graphics tests: a small TGA writer and the program directory of the
// asset tree, filled with the texture and animation fixtures before the tree is built.

#include <cstdint>
#include <string>
#include <vector>

#include "KeptFolders.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/assets/AssetTree.h"
#include "util/assets/asset_test_support.h"

namespace gfxtest {

struct TgaSpec {
    int width = 1;
    int height = 1;
    int depth = 24;
    int descriptor = 0;
    int type = 2;
    std::string id;               // image ID bytes
    int mapType = 0;
    int mapLength = 0;
    int mapEntryBits = 0;
    std::vector<uint8_t> pixels;  // file order; filled with 0x40 when empty
};

inline std::string tga(const TgaSpec& s)
{
    std::string out;
    auto u8 = [&out](int v) { out.push_back(static_cast<char>(v & 0xFF)); };
    auto u16 = [&u8](int v) { u8(v); u8(v >> 8); };
    u8(static_cast<int>(s.id.size()));
    u8(s.mapType);
    u8(s.type);
    u16(0);
    u16(s.mapLength);
    u8(s.mapEntryBits);
    u16(0);
    u16(0);
    u16(s.width);
    u16(s.height);
    u8(s.depth);
    u8(s.descriptor);
    out += s.id;
    out.append(static_cast<std::size_t>(s.mapLength) * static_cast<std::size_t>((s.mapEntryBits + 1) / 8), '\x11');
    if (s.pixels.empty())
        out.append(static_cast<std::size_t>(s.width) * s.height * (s.depth / 8), '\x40');
    else
        out.append(s.pixels.begin(), s.pixels.end());
    return out;
}

// A plain image of one colour (blue, green, red[, alpha] in file order).
inline std::string solidTga(int width, int height, int bytesPerPixel, std::vector<uint8_t> bgra)
{
    TgaSpec s;
    s.width = width;
    s.height = height;
    s.depth = bytesPerPixel * 8;
    s.descriptor = bytesPerPixel == 4 ? 8 : 0;
    for (int i = 0; i < width * height; ++i)
        s.pixels.insert(s.pixels.end(), bgra.begin(), bgra.begin() + bytesPerPixel);
    return tga(s);
}

// Made once, before the asset tree is first built; removed when the process ends.
inline const std::string& programDirectory()
{
    static assettest::TempDir settings;
    static assettest::TempDir program;
    static bool made = false;
    if (!made) {
        made = true;
        ::setenv("OMBRIX_SETTINGS_DIR", settings.path().c_str(), 1);
        GameVariables::setString("homeDirectory", program.path());
        auto put = [](const std::string& name, const std::string& bytes) {
            assettest::writeFile(program / name, bytes, 100);
        };
        put("textures/foo.tga", solidTga(4, 4, 3, {1, 2, 3}));
        put("textures/wide.tga", solidTga(128, 8, 3, {1, 2, 3}));
        put("textures/square.tga", solidTga(64, 64, 3, {1, 2, 3}));
        put("textures/odd.tga", solidTga(100, 64, 3, {1, 2, 3}));
        put("textures/flat.tga", solidTga(8, 2, 4, {10, 20, 30, 40}));
        put("textures/grey.tga", solidTga(2, 2, 1, {9}));
        put("textures/alpha.tga", solidTga(2, 2, 4, {1, 2, 3, 4}));
        for (const char* frame : {"textures/run_a00.tga", "textures/run_a01.tga", "textures/run_a03.tga"})
            put(frame, solidTga(4, 4, 4, {1, 2, 3, 200}));
        put("textures/quad.tga", solidTga(2, 2, 4, {0, 0, 255, 255}));
        AssetTree::getInstance();
        // Each test starts from these folders as they are now.
        testsupport::keepFolder(program.path());
        testsupport::keepFolder(settings.path());
    }
    return program.path();
}

} // namespace gfxtest
