#include "util/math/UniqueID.h"

namespace {

int32_t gNextUniqueID = 1;

} // namespace

int32_t getNextUniqueID()
{
    const int32_t id = gNextUniqueID;
    // Unsigned step: wrapping after 2^31 ids must not be undefined.
    gNextUniqueID = static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
    return id;
}
