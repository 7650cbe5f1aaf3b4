// Vehicle state files of arbitrary bytes, loaded into a wiring state against a catalogue
// that knows one physical ("Engine") and one logical ("Timer") class; what loads is then
// walked, described and turned back into its record.

#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "event/EventQueue.h"
#include "wiring/WiringCatalogue.h"
#include "wiring/WiringState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    static wiringtest::SmallCatalogue catalogue;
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
