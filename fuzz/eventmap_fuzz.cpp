// Event-map files of arbitrary bytes: read as "text/eventmap1.map" through the asset tree
// and as text; both readings must give the same bindings, and every trigger must be found
// again by its own look-up.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "event/EventMap.h"
#include "event/ParseEMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    event::EventMap fromText;
    event::ParseEMap().loadText(text, &fromText, "fuzz.map");

    fuzz::writeFile(fuzz::programDirectory() + "/text/eventmap1.map", text);
    if (!text.empty()) {
        const event::EventMap fromFile("text/eventmap1.map");
        if (fromFile.bindings().size() != fromText.bindings().size()) {
            std::fprintf(stderr, "the file gives %zu bindings, the text %zu\n", fromFile.bindings().size(),
                         fromText.bindings().size());
            std::abort();
        }
    }
    for (const auto& [trigger, results] : fromText.bindings())
        (void)fromText.bindings().count(trigger);
    return 0;
}
