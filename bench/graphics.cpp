// Costs of graphics work: caching a 256 x 256 RGBA texture with software mipmaps (on the
// null GL table, so the reading, converting and mipmapping are measured), and ticks of a
// playing keyframe helper.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/KeyframeHelper.h"
#include "graphics/TextureManager.h"
#include "platforms/NullGL.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"

namespace {

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The program directory of the asset tree, with the benchmark's texture and animation.
void prepareAssets()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    ErrorLog::setFilter("");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ombrix-bench-graphics";
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[13] = 1;  // width 256
    tga[15] = 1;  // height 256
    tga[16] = 32;
    tga[17] = 8;
    for (int i = 0; i < 256 * 256 * 4; ++i)
        tga.push_back(static_cast<char>((i * 31) & 0xFF));
    writeFile(dir / "textures/bench.tga", tga);
    writeFile(dir / "models/bench.anim", "run startFrame = 0 endFrame = 90\n");
    GameVariables::setString("homeDirectory", dir.string());
    installGLTable(&nullGLTable());
}

void BM_CacheMipmappedTexture(benchmark::State& state)
{
    prepareAssets();
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    graphics::Texture& texture = *TextureManager::getTexture(TextureManager::loadTexture("bench.tga"));
    for (auto _ : state) {
        texture.cache();
        texture.uncache();
    }
    state.counters["width"] = texture.getWidth(); // 256 unless the asset was not found
}
BENCHMARK(BM_CacheMipmappedTexture)->Unit(benchmark::kMillisecond);

void BM_KeyframeHelperTick(benchmark::State& state)
{
    prepareAssets();
    KeyframeHelper helper;
    for (int frame = 0; frame <= 90; frame += 15) {
        helper.setPositionKey(frame, math::Vector(static_cast<float>(frame), 0.0f, 0.0f));
        helper.setRotationKey(frame, Quaternion(0.0f, 0.0f, std::sin(frame * 0.01f), std::cos(frame * 0.01f)));
    }
    helper.completeKeyframes();
    helper.importAnims("models/bench.anim");
    helper.setLoopMode(1);
    helper.playAnimation("run");
    for (auto _ : state) {
        helper.update(1.0 / 60.0);
        benchmark::DoNotOptimize(helper.getTransform());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyframeHelperTick);

} // namespace
