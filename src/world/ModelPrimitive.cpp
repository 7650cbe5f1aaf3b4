/*
 * Loads a model file into the primitive's structure and applies the optional local frame whether
 * or not loading worked. On failure the structure is reset to an empty default before any caller
 * can receive it.
 */
#include "world/ModelPrimitive.h"

#include "graphics/Parser.h"
#include "util/ErrorLog.h"

ModelPrimitive::ModelPrimitive(const std::string& fileName, PhysicsData* physics, const CoordFrame* localFrame,
                               graphics::Structure* loaded)
{
    const bool ok = Parser::load(fileName, mStructure, physics);
    if (localFrame != nullptr)
        setLocalFrame(*localFrame);
    if (!ok) {
        ErrorLog::error("ModelPrimitive::ModelPrimitive(%s): Couldn't load model.\n", fileName.c_str());
        mStructure = graphics::Structure();
    } else if (loaded != nullptr) {
        *loaded = mStructure;
    }
}
