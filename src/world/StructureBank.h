#pragma once
// The process-wide cache of model files: each model is read once, with its physics data,
// and handed out by name (letter case ignored) for the rest of the program's life.

#include <map>
#include <memory>
#include <string>

#include "graphics/PhysicsData.h"
#include "graphics/Structure.h"
#include "util/Singleton.h"

class StructureBank : public Singleton<StructureBank> {
public:
    static StructureBank* getInstance() { return instance(); }

    // The cached structure, loaded on first request; null when the model cannot be loaded
    // (nothing is cached then, so a later request reads the file again).
    graphics::Structure* getStructure(const std::string& modelName);
    // The physics data read with the model, loading it on first request; null as above.
    PhysicsData* getPhysicsData(const std::string& modelName);

private:
    std::map<std::string, std::unique_ptr<graphics::Structure>> mStructures;
    std::map<std::string, std::unique_ptr<PhysicsData>> mPhysics;
};
