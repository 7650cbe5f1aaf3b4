#pragma once
// The shipped catalogue and chassis grids for tests that build designs of the game's own
// parts: the catalogue from the compiled classes, footprints and grids from the models the
// build wrote into the game folder.

#include <fstream>
#include <iterator>
#include <string>

#include "QelClasses.h"
#include "graphics/ParseCob.h"
#include "graphics/PhysicsData.h"
#include "wstgen/ShippedCatalogue.h"

namespace qeltest {

// The attach-point grids of a model of the game folder.
inline APGridList modelGrids(const std::string& model)
{
    std::ifstream in(std::string(OMBRIX_GAME_DIR) + "/" + model, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PhysicsData physics;
    ParseCob reader;
    reader.readAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &physics);
    return physics.getAPGridList();
}

inline bool modelFootprint(const std::string& model, AttachPointSet& footprint)
{
    const APGridList grids = modelGrids(model);
    if (!grids.hasGrids())
        return false;
    footprint = grids.getFirstAttachPointSet();
    return true;
}

// Every shipped component class in the catalogue; the reason of the first failure.
inline std::string fillCatalogue(wstgen::ShippedCatalogue& catalogue)
{
    for (const std::string& path : shippedOrder())
        if (path.rfind("Components/", 0) == 0) {
            std::string error;
            if (!catalogue.add(path, error))
                return error;
        }
    return {};
}

} // namespace qeltest
