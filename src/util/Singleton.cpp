#include "util/Singleton.h"

namespace {

std::vector<SingletonBase*>& tearDownList()
{
    static std::vector<SingletonBase*> list;
    return list;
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
