#pragma once
// The one entry point through which the game loads a model file into a structure.

#include <string>

class PhysicsData;

namespace graphics {
class Structure;
}

class Parser {
public:
    // True when the structure holds the model; `physicsData` (may be null) receives the
    // physics chunk and the attach-point sets of "AP" meshes.
    static bool load(const std::string& fileName, graphics::Structure& structure, PhysicsData* physicsData);
};
