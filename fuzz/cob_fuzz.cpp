// Model files of arbitrary bytes: read by the chunk reader with a physics record, then
// joined into a structure. A broken file must end in CobError or a failed build, never in
// a crash, a hang or an unbounded allocation; IDs that loop must not recurse forever.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "graphics/KeyframeCalls.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/MaterialTable.h"
#include "graphics/ParseCob.h"
#include "graphics/PhysicsData.h"
#include "graphics/TextureManager.h"
#include "util/GameVariables.h"

namespace {

std::vector<RCPtr<KeyframeHelper>>& helpers()
{
    static std::vector<RCPtr<KeyframeHelper>> kept;
    return kept;
}

KeyframeHelper* makeHelper(const KeyframeHelper& source)
{
    helpers().emplace_back(new KeyframeHelper(source));
    return helpers().back().get();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    GameVariables::setBool("haveOpenGLContext", false);
    keyframes::setHelperMaker(makeHelper);
    {
        ParseCob cob;
        PhysicsData physics;
        graphics::Structure structure;
        try {
            cob.readAll(data, size, &physics);
            cob.buildStructure("fuzz.cob", structure);
        } catch (const CobError&) {
        }
    }
    // Nothing of one input outlives it.
    helpers().clear();
    MaterialTable::clear();
    TextureManager::clear();
    return 0;
}
