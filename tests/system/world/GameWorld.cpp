/*
 * Sets up a world close to the running game for system tests. SetUp copies the built game's assets
 * into the program directory once per process, then installs a stepping clock and the
 * application's world links. loadArena loads the WorldTG scenario compiled from sources(),
 * together with its room. generate turns a default vehicle design into a Qel class through the
 * workshop catalogue, a wiring state and the codegen template, writes it under Scenarios/Vehicles
 * and compiles it with qelc. place then loads a vehicle file into the arena and returns 0 if there
 * is no arena, and run advances the world one tick at a time.
 */
#include "GameWorld.h"
#include "HeadlessGame.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "KeptFolders.h"
#include "app/LiveWorld.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/ScenarioScreenManager.h"
#include "graphics/ParseCob.h"
#include "graphics/PhysicsData.h"
#include "macro/List.h"
#include "macro/TemplateRunner.h"
#include "util/ErrorLog.h"
#include "util/RCObject.h"
#include "wiring/WiringState.h"
#include "world/ObjectPool.h"
#include "world/ProjectileManager.h"
#include "world/WorldLinks.h"
#include "wstgen/ShippedCatalogue.h"

namespace scenariotest {

// The arena's scenario: no limits, nothing else.
std::vector<std::pair<std::string, std::string>> ScenarioTest::sources()
{
    // The source path matches the Scenarios/WorldTG.vmf that loadArena loads.
    return {{"Scenarios/WorldTG.qel", "class WorldTG extends BaseScenario\n"
                                      "  public function getTitle() as string\n    getTitle = \"World TG\"\n  end function\n"
                                      "  public function getPointLimit() as integer\n    getPointLimit = 0\n  end function\n"
                                      "  public function getWeightLimit() as integer\n    getWeightLimit = 0\n  end function\n"
                                      "end class\n"}};
}

} // namespace scenariotest

namespace gameworld {

namespace {

namespace fs = std::filesystem;

// The built game's models, textures, texts and default vehicle classes, once per process.
void copyBuiltGame()
{
    // done is set before copying starts, so a copy that throws is not tried again in this process.
    static bool done = false;
    if (done)
        return;
    done = true;
    const fs::path game = OMBRIX_GAME_DIR;
    const fs::path program = worldtest::programDirectory();
    worldtest::copyGameFolders(game.string(), {"models", "textures", "text", "sounds", "effects"});
    fs::create_directories(program / "Scenarios/Vehicles");
    // Only the .vmf and .wst files of the vehicle folder are copied, replacing any earlier copies.
    for (const auto& entry : fs::directory_iterator(game / "Scenarios/Vehicles"))
        if (entry.path().extension() == ".vmf" || entry.path().extension() == ".wst")
            fs::copy_file(entry.path(), program / "Scenarios/Vehicles" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    testsupport::keepFolder(worldtest::programDirectory()); // each test starts from what was written
}

// Reads a model file from the program directory in binary and returns the attach-point grids that
// the COB parser fills in.
APGridList modelGrids(const std::string& model)
{
    std::ifstream in(fs::path(worldtest::programDirectory()) / model, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PhysicsData physics;
    ParseCob reader;
    reader.readAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &physics);
    return physics.getAPGridList();
}

// The workshop's catalogue of the compiled component classes.
const wstgen::ShippedCatalogue* catalogue(std::string& error)
{
    // Both statics persist. The catalogue is built at most once, and after a failure the failure
    // text stays set, so later calls return null with the same error without trying again.
    static std::unique_ptr<wstgen::ShippedCatalogue> made;
    static std::string failure;
    if (!made && failure.empty()) {
        auto built = std::make_unique<wstgen::ShippedCatalogue>([](const std::string& model, AttachPointSet& footprint) {
            const APGridList grids = modelGrids(model);
            // A model without grids makes the footprint lookup fail for that component class.
            if (!grids.hasGrids())
                return false;
            footprint = grids.getFirstAttachPointSet();
            return true;
        });
        // Stops at the first class that add() rejects; the partly built catalogue is then dropped.
        for (const char* path : wstgen::kComponentClasses)
            if (!built->add(path, failure))
                break;
        if (failure.empty())
            made = std::move(built);
    }
    error = failure;
    return made.get();
}

} // namespace

void GameWorldTest::SetUp()
{
    worldtest::programDirectory();
    copyBuiltGame();
    ScenarioTest::SetUp();
    // The clock steps as the game's does by default.
    auto clock = std::make_unique<SlowableClock>([this] { return mTime += 1000; },
                                                 ClockSettings{SlowableClock::DEFAULT_PHYSICS_RATE, 1000.0f});
    // Each reading of the clock adds 1000 to mTime. The world gets a raw pointer, while mClock
    // owns the clock for the rest of the test.
    World::getInstance()->setClock(clock.get());
    World::getInstance()->resumeClock();
    mClock = std::move(clock);
    // The game's own links: collisions, effect scripts and particle copies for real.
    mLinks = std::make_unique<app::AppWorldLinks>();
    mPreviousLinks = installWorldLinks(mLinks.get());
    // Only the error class: whatever the tests capture is a fault.
    ErrorLog::setFilter("e");
    // Sets both the point and the weight limit to 0, matching the WorldTG scenario's functions.
    PointWeightManager::getInstance()->setLimits(0, 0);
    ScenarioScreenManager::getInstance()->clearComponentLists();
}

void GameWorldTest::TearDown()
{
    // Flushes deletions pending in the projectile manager before the base teardown runs.
    ProjectileManager::getInstance().flushDeletions();
    ScenarioTest::TearDown();
    // The previous links go back in before mLinks is destroyed, so the world never points at freed
    // links.
    installWorldLinks(mPreviousLinks);
    mLinks.reset();
}

Arena* GameWorldTest::loadArena()
{
    World& world = *World::getInstance();
    EXPECT_TRUE(world.loadScenario("Scenarios/WorldTG.vmf"));
    Arena* arena = world.getArena();
    EXPECT_NE(arena, nullptr);
    if (arena != nullptr)
        arena->loadRoom("models/room_tg.cob", "TG");
    return arena;
}

bool GameWorldTest::generate(const wstgen::DefaultVehicle& design, std::string& error)
{
    // error receives the catalogue's stored failure text, if there is one.
    const wstgen::ShippedCatalogue* parts = catalogue(error);
    if (parts == nullptr)
        return false;
    RCPtr<WiringState> state(new WiringState);
    // The wiring state gets the chassis model's grids before newVehicle; buildDesign then places
    // the parts using the catalogue.
    state->setGridList(modelGrids(wstgen::chassisModel(design.chassis)));
    state->newVehicle(design.chassis, design.name, design.description);
    if (!wstgen::buildDesign(design, *parts, *state, error))
        return false;
    std::ostringstream source;
    std::ostringstream messages;
    TemplateRunner runner;
    // A non-zero result from the template counts as failure, and the template's messages become
    // the error.
    if (runner.run("text/codegen.zmb", state->toList(), source, messages) != 0) {
        error = "the template failed: " + messages.str();
        return false;
    }
    const std::string path = std::string("Scenarios/Vehicles/") + design.name + ".qel";
    scenariotest::writeText(worldtest::programDirectory() + "/" + path, source.str());
    if (!scenariotest::qelc({path}, error)) {
        // On a compile failure, the generated source is put ahead of qelc's error so that the
        // error shows what was compiled.
        error = source.str() + error;
        return false;
    }
    return true;
}

int32_t GameWorldTest::place(const std::string& file, int32_t team, float x, float y)
{
    Arena* arena = World::getInstance()->getArena();
    if (arena == nullptr)
        return 0;
    // The third argument to loadVehicle is 0. A vehicle that loads is moved to (x, y, 0.3), and a
    // failed load returns 0 without moving anything.
    const int32_t id = arena->loadVehicle(file, team, 0);
    if (id != 0)
        ObjectPool::getMoving(id).setCoordFrame(scenariotest::frameAt(x, y, 0.3f));
    return id;
}

void GameWorldTest::run(float seconds)
{
    World& world = *World::getInstance();
    // ticksIn turns seconds into a count of world ticks, which are run one after another.
    for (int n = ticksIn(seconds); n > 0; --n)
        runWorldTick(world);
}

} // namespace gameworld
