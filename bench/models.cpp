// Costs of model files and software lighting: loading generated meshes through the
// asset layer (milliseconds per load), and lighting a 10,000-vertex model per vertex and
// per face with 1 and 8 lights (vertices or faces per second).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../tests/graphics/CobWriter.h"
#include "graphics/LightHandle.h"
#include "graphics/LightManager.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "util/GameVariables.h"
#include "util/assets/AssetTree.h"

namespace {

// A program directory in /tmp with an untracked "bench" folder for the model files.
const std::string& programDirectory()
{
    // Built on the first call only. The settings folder, home directory and no-GL flag are all set
    // before the AssetTree singleton is first touched.
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/ombrix-bench-XXXXXX";
        dir = ::mkdtemp(pattern);
        ::setenv("OMBRIX_SETTINGS_DIR", dir.c_str(), 1);
        GameVariables::setString("homeDirectory", dir);
        GameVariables::setBool("haveOpenGLContext", false);
        // The "bench" folder under the program directory receives the generated model files.
        std::system(("mkdir -p " + dir + "/bench").c_str());
        AssetTree::getInstance();
    }
    return dir;
}

// A textured grid of side x side quads: 4 side^2 corners, (side + 1)^2 positions and
// texture vertices.
std::string gridFile(int side)
{
    // For side = 50 there are 51 × 51 = 2601 positions and texture vertices and 2500 quads, so
    // 10,000 corners. z = ((x × y) % 7) × 0.1 gives the grid some relief.
    CobWriter::Mesh grid;
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x) {
            grid.positions.insert(grid.positions.end(), {float(x), float(y), float((x * y) % 7) * 0.1f});
            grid.uvs.insert(grid.uvs.end(), {float(x) / side, float(y) / side});
        }
    // at maps a grid point to its row-major index, with side + 1 points per row. For side 50,
    // at(1, 1) = 52.
    auto at = [side](int x, int y) { return y * (side + 1) + x; };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            CobWriter::Face face;
            // Corners go around the quad. Position and texture index are equal because both arrays
            // were filled in the same loop.
            for (int k : {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)})
                face.corners.push_back({k, k});
            grid.faces.push_back(face);
        }
    CobWriter w;
    w.mesh(1, 0, "grid", grid);
    CobWriter::Mat material;
    material.texture.clear();
    w.material(2, 1, 0, material);
    w.end();
    // The name is relative to the program directory, the form Parser::load receives below.
    std::string name = "bench/grid" + std::to_string(side) + ".cob";
    std::ofstream(programDirectory() + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(w.bytes().data()), static_cast<std::streamsize>(w.bytes().size()));
    return name;
}

// Items: corners loaded. Arguments: grid sides of 50 (10,000 corners) and 158 (99,856).
void BM_ParserLoad(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const std::string file = gridFile(side);
    for (auto _ : state) {
        graphics::Structure structure;
        if (!Parser::load(file, structure, nullptr))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(structure);
    }
    // Items are corners: 4 × side². For side 158 that is 99,856 per load.
    state.SetItemsProcessed(state.iterations() * 4 * side * side);
    state.counters["corners"] = 4.0 * side * side;
}
BENCHMARK(BM_ParserLoad)->Arg(50)->Arg(158)->Unit(benchmark::kMillisecond);

// Lights of one room around a 100 x 100 vertex patch, moved into model space.
struct LitScene {
    // Light 0 is kind 0 and the others kind 1, and falloff alternates by i % 2. Light i sits at (i
    // × 13 % 100, i × 29 % 100, 20); for example, i = 3 is at (39, 87, 20). Lights are registered
    // and placed, updated, turned into room tables, and then moved into model space with an
    // identity matrix.
    explicit LitScene(int lightCount)
    {
        programDirectory();
        // The reset comes first because each benchmark argument builds a new scene on the same
        // LightManager singleton.
        LightManager::instance().reset();
        for (int i = 0; i < lightCount; ++i) {
            lights.push_back(std::make_unique<LightHandle>());
            LightHandle& light = *lights.back();
            light.setKind(i == 0 ? 0 : 1);
            light.setFalloff(i % 2);
            light.setColor(Color(200, 180, 160));
            light.registerLight();
            Matrix4 place;
            place.setTranslation(float(i * 13 % 100), float(i * 29 % 100), 20.0f);
            light.updateWorldMatrix(place);
        }
        LightManager::instance().setRoomOverride(false, -1);
        for (auto& light : lights)
            light->update();
        LightManager::instance().buildRoomLightTables();
        LightManager::instance().setCurrentRoom(-1);
        LightManager::instance().transformLightsToModel(Matrix4());
        LightManager::instance().setCurrentColor(Color(200, 200, 200, 255));
        // A 100 × 100 patch at z = 0 with +z normals. points repeats the positions as Point
        // objects for lightFaces.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                positions.insert(positions.end(), {float(x), float(y), 0.0f});
                normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
                points.emplace_back(float(x), float(y), 0.0f);
            }
        // Four colour floats per vertex.
        colours.resize(4 * 10000);
        triangles.resize(10000);
        // Triangle i uses vertices i, i + 1 and i + 100, wrapped modulo 10000. For example, i =
        // 9950 uses 9950, 9951 and 50.
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            triangles[i].mIndices[0] = static_cast<uint32_t>(i);
            triangles[i].mIndices[1] = static_cast<uint32_t>((i + 1) % 10000);
            triangles[i].mIndices[2] = static_cast<uint32_t>((i + 100) % 10000);
            triangles[i].mNormal = math::Vector(0, 0, 1);
        }
    }
    // The lights are destroyed first, rather than last as their declaration order would have it.
    ~LitScene() { lights.clear(); }

    std::vector<std::unique_ptr<LightHandle>> lights;
    std::vector<float> positions, normals, colours;
    std::vector<math::Point> points;
    std::vector<graphics::TriStruct> triangles;
};

// Items: vertices lit. Arguments: lights in the room.
void BM_LightVertices(benchmark::State& state)
{
    LitScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LightManager::instance().lightVertices(scene.positions.data(), scene.normals.data(), scene.colours.data(),
                                               10000);
        benchmark::DoNotOptimize(scene.colours.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_LightVertices)->Arg(1)->Arg(8);

// Items: faces lit (each at its first corner).
void BM_LightFaces(benchmark::State& state)
{
    LitScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // 10,000 faces are lit from points, with null for both optional arrays and zero for the
        // last two arguments.
        LightManager::instance().lightFaces(scene.points.data(), scene.triangles.data(), nullptr, nullptr, 10000, 0, 0);
        benchmark::DoNotOptimize(scene.triangles.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_LightFaces)->Arg(1)->Arg(8);

} // namespace
