// wstgen: writes the state files of the default vehicles (data/vehicles/*.wst) by building
// each design through the wiring state, as a player would on the workshop screens, with the
// shipped catalogue of a built game folder (its compiled classes and models).
//
//   wstgen game-folder output-folder

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ShippedCatalogue.h"
#include "graphics/ParseCob.h"
#include "graphics/PhysicsData.h"
#include "system/SystemObject.h"
#include "util/GameVariables.h"
#include "vm/VmCodeManager.h"
#include "wiring/WiringState.h"
#include "DefaultVehicles.h"

namespace {

// Made absolute by main before any model is read, so modelGrids and the "homeDirectory" variable
// resolve against the same folder.
std::filesystem::path gameFolder;

// Reads the whole model file below the game folder into memory and parses it into physics data,
// whose attach-point grids are returned; a missing file gives an empty byte string to parse.
APGridList modelGrids(const std::string& model)
{
    std::ifstream in(gameFolder / model, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PhysicsData physics;
    ParseCob reader;
    reader.readAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &physics);
    return physics.getAPGridList();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: wstgen game-folder output-folder\n");
        return 2;
    }
    gameFolder = std::filesystem::absolute(argv[1]);
    const std::filesystem::path output = argv[2];
    GameVariables::setString("homeDirectory", gameFolder.string());
    // Set before the catalogue loads any class file, since each class runs in a machine of its
    // own.
    VmCodeManager::getInstance()->setNativeRegistry(SystemObject::getInstance());

    // Reports no footprint (false, footprint untouched) when the model has no grids; otherwise the
    // first attach-point set is used.
    wstgen::ShippedCatalogue catalogue([](const std::string& model, AttachPointSet& footprint) {
        const APGridList grids = modelGrids(model);
        if (!grids.hasGrids())
            return false;
        footprint = grids.getFirstAttachPointSet();
        return true;
    });
    // The first class that fails to load ends the run with status 1, before any state file is
    // written.
    for (const char* path : wstgen::kComponentClasses) {
        std::string error;
        if (!catalogue.add(path, error)) {
            std::fprintf(stderr, "wstgen: %s\n", error.c_str());
            return 1;
        }
    }
    std::filesystem::create_directories(output);
    for (const wstgen::DefaultVehicle& vehicle : wstgen::defaultVehicles()) {
        // Each vehicle gets a fresh wiring state whose grids come from its chassis model, set
        // before newVehicle.
        RCPtr<WiringState> state(new WiringState);
        state->setGridList(modelGrids(wstgen::chassisModel(vehicle.chassis)));
        state->newVehicle(vehicle.chassis, vehicle.name, vehicle.description);
        std::string error;
        if (!wstgen::buildDesign(vehicle, catalogue, *state, error)) {
            std::fprintf(stderr, "wstgen: %s: %s\n", vehicle.name, error.c_str());
            return 1;
        }
        // Named after the vehicle, replacing any earlier file of that name.
        std::ofstream out(output / (std::string(vehicle.name) + ".wst"), std::ios::binary);
        state->toList().print(out);
        out << '\n';
        // A write failure stops the run, but files of vehicles written earlier remain.
        if (!out.flush()) {
            std::fprintf(stderr, "wstgen: cannot write %s.wst\n", vehicle.name);
            return 1;
        }
    }
    return 0;
}
