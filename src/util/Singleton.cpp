#include "util/Singleton.h"

#include "util/ManagerSlot.h"

namespace {

// Never destroyed: an object torn down among the static objects at exit may still ask for
// the managers to go.
std::vector<SingletonBase*>& tearDownList()
{
    static util::NeverDestroyed<std::vector<SingletonBase*>> list;
    return list.get();
}

} // namespace

void SingletonBase::registerInstance(SingletonBase* instance)
{
    tearDownList().push_back(instance);
}

void SingletonBase::destroyAll()
{
    auto& list = tearDownList();
    while (!list.empty()) {
        SingletonBase* last = list.back();
        list.pop_back();
        delete last; // the tear-down list owns the registered managers
    }
}
