/*
 * Holds one list of free functions per shutdown stage, never destroyed and filled by onShutdown.
 */
#include "util/ManagerSlot.h"

#include <array>
#include <vector>

#include "util/Singleton.h"

namespace util {

namespace {

using FreeList = std::vector<void (*)()>;

// Never destroyed, like the holders it frees.
std::array<FreeList, static_cast<std::size_t>(ShutdownStage::Count)>& stages()
{
    static NeverDestroyed<std::array<FreeList, static_cast<std::size_t>(ShutdownStage::Count)>> lists;
    return lists.get();
}

} // namespace

void onShutdown(ShutdownStage stage, void (*free)())
{
    stages()[static_cast<std::size_t>(stage)].push_back(free);
}

void shutdownManagers()
{
    // Stages run in enum order, each list newest first; the lists are not cleared.
    for (FreeList& stage : stages())
        for (auto it = stage.rbegin(); it != stage.rend(); ++it)
            (*it)();
    SingletonBase::destroyAll();
}

} // namespace util
