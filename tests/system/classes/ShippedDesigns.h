#pragma once
// The shipped catalogue and chassis grids for tests that build designs of the game's own
// parts: the catalogue from the compiled classes, footprints and grids from the models the
// build wrote into the game folder.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "QelClasses.h"
#include "graphics/ParseCob.h"
#include "graphics/PhysicsData.h"
#include "language/QelCompiler.h"
#include "language/QelParser.h"
#include "macro/List.h"
#include "macro/TemplateRunner.h"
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

// The shipped code template in the program directory's text folder.
inline void installCodeTemplate()
{
    std::filesystem::copy_file(sourceDirectory() / "data/text/codegen.zmb",
                               std::filesystem::path(vmtest::programDirectory()) / "text/codegen.zmb",
                               std::filesystem::copy_options::overwrite_existing);
}

// The template's source for the record, as a save writes it; the run's result and messages.
inline std::string generateSource(const Zumbrelo::List& record, int32_t& result, std::string& messages)
{
    std::ostringstream out;
    std::ostringstream errors;
    TemplateRunner runner;
    result = runner.run("text/codegen.zmb", record, out, errors);
    messages = errors.str();
    return out.str();
}

// Writes the source to <relative>.qel below the program directory and compiles it.
inline bool compileSource(const std::string& relative, const std::string& source, std::string& errors)
{
    const std::filesystem::path path = std::filesystem::path(vmtest::programDirectory()) / (relative + ".qel");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << source;
    QelCompiler compiler;
    const bool ok = compiler.compile(path.string(), errors);
    QelParser::reset();
    return ok;
}

} // namespace qeltest
