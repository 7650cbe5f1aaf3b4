// Fuzz harness of the event-map reader: any bytes as the text of an event-map file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "event/EventMap.h"
#include "event/ParseEMap.h"
#include "util/ErrorLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        ErrorLog::setFilter(""); // the reader logs bad fields; the log is not under test
        return true;
    }();
    (void)quiet;
    event::EventMap map;
    const std::string text = size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
    event::ParseEMap().loadText(text, &map, "fuzz.map");
    for (const auto& [trigger, results] : map.bindings())
        (void)map.bindings().count(trigger);
    return 0;
}
