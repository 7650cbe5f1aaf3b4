// Vehicle state files of arbitrary bytes, loaded into a wiring state against a catalogue
// that knows one physical ("Engine") and one logical ("Timer") class; what loads is then
// walked, described and turned back into its record.

#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "attachgrid/ProxyFinder.h"
#include "event/EventQueue.h"
#include "wiring/WiringState.h"

namespace {

class Catalogue : public ProxyFinder {
public:
    Catalogue()
    {
        mEngine.setClassName("Engine");
        mEngine.setPropertiesFromString("speed/f/s/0/0/5 fire/n/n label/s/t/hello");
        mEngine.setEventsFromString("start stop");
        mEngine.setAttachPointSet(AttachPointSet(0.1f, 0.05f, math::Point()));
        mTimer.setClassName("Timer");
        mTimer.setPropertiesFromString("a/i/s/1/0/10 b/i/s/2/0/10");
        mTimer.setEventsFromString("tick");
    }
    const ComponentProxy* findProxy(const std::string& name) override
    {
        return name == "Engine" ? static_cast<const ComponentProxy*>(&mEngine) : name == "Timer" ? &mTimer : nullptr;
    }
    const PhysicalProxy* findPhysicalProxy(const std::string& name) override
    {
        return name == "Engine" ? &mEngine : nullptr;
    }

private:
    PhysicalProxy mEngine;
    LogicalProxy mTimer;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    static Catalogue catalogue;
    ProxyFinder::setInstance(&catalogue);

    const std::string base = fuzz::workDirectory() + "/design";
    fuzz::writeFile(base + ".wst", std::string_view(reinterpret_cast<const char*>(data), size));
    {
        RCPtr<WiringState> state(new WiringState);
        std::ostringstream messages;
        if (state->load(base, messages)) {
            const WiringState& view = *state;
            for (int32_t i = 0; i < view.getNumWires(); ++i) {
                (void)view.getWire(i)->getDescription();
                (void)view.getWire(i)->getSourceName();
            }
            for (int32_t i = 0; i < view.getNumProxies(); ++i)
                (void)view.getProxy(i)->getDescriptionText();
            (void)state->toList();
            (void)state->makeUniqueComponentName("Timer", "Timer");
        }
    }
    EventQueue::clear();
    ProxyFinder::setInstance(nullptr);
    return 0;
}
