#include "world/Arena.h"

#include "util/console/GLUTFileOutputter.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"
#include "world/ObjectPool.h"
#include "world/UnaryObjectFunctor.h"

namespace {

std::string callString(VirtualMachine* vm, const char* method, const char* fallback)
{
    Qelfunc<std::string> call(vm, nullptr);
    return vm != nullptr && call.call(method) ? call.result() : std::string(fallback);
}

class SeenFunctor : public UnaryObjectFunctor<Visible> {
public:
    void apply(int32_t, Visible& object) override { object.setVisibleThisFrame(true); }
};

} // namespace

bool Arena::loadScenario(const std::string& file)
{
    VirtualMachine* vm = getVM();
    if (vm == nullptr || !vm->loadVMF(file, false, scenarioSystemClass()))
        return false;
    mScenarioFile = file;
    mTitle = callString(vm, "getTitle", "No scenario title specified.");
    mDescription = callString(vm, "getDescription", "No scenario description specified.");
    return true;
}

void Arena::outputRoomOutlines()
{
    GLUTFileOutputter* out = GLUTFileOutputter::getInstance();
    out->restart();
    out->endCollisionPolys();
}

void Arena::computeVisibility()
{
    SeenFunctor seen;
    ObjectPool::forEachVisible(seen);
}

bool Arena::isInsideArena(const math::Point& point) const
{
    for (const LineSegmentList& boundary : mRoomBoundaries)
        if (boundary.contains(point))
            return true;
    return false;
}

std::string& Arena::getStatus(std::string& text)
{
    text = callString(getVM(), "getStatus", "No status available.");
    return text;
}
