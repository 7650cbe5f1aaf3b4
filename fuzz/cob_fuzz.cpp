// Model files of arbitrary bytes: read by the chunk reader with a physics record; a broken
// file must end in CobError, never in a crash, a hang or an unbounded allocation.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "graphics/ParseCob.h"
#include "graphics/PhysicsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    ParseCob cob;
    PhysicsData physics;
    try {
        cob.readAll(data, size, &physics);
    } catch (const CobError&) {
    }
    return 0;
}
