/*
 * Loads each model file once under its lowercased name and keeps the parsed structure and its
 * physics data in two maps with the same keys. Both getters hand out raw pointers that the bank
 * owns.
 */
#include "world/StructureBank.h"

#include "graphics/Parser.h"
#include "util/StringUtil.h"

namespace {

// Lowercasing makes "Tank" and "tank" share one entry, and the parser is given this key rather
// than the caller's spelling.
std::string bankKey(const std::string& modelName)
{
    std::string key = modelName;
    toLowerCase(key);
    return key;
}

} // namespace

graphics::Structure* StructureBank::getStructure(const std::string& modelName)
{
    const std::string key = bankKey(modelName);
    auto found = mStructures.find(key);
    if (found != mStructures.end())
        return found->second.get();
    auto structure = std::make_unique<graphics::Structure>();
    auto physics = std::make_unique<PhysicsData>();
    // A failed load returns before either map is touched, and both new objects are freed with it.
    if (!Parser::load(key, *structure, physics.get()))
        return nullptr;
    graphics::Structure* result = structure.get();
    mStructures[key] = std::move(structure);
    mPhysics[key] = std::move(physics);
    return result;
}

PhysicsData* StructureBank::getPhysicsData(const std::string& modelName)
{
    const std::string key = bankKey(modelName);
    auto found = mPhysics.find(key);
    if (found != mPhysics.end())
        return found->second.get();
    if (getStructure(modelName) == nullptr)
        return nullptr;
    return mPhysics[key].get();
}
