// Fuzz harness of the room codes reader ("text/RoomCodes.txt"): any bytes must parse into
// entries and warnings without a crash.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "util/ErrorLog.h"
#include "util/SharedGameState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (ErrorLog::setFilter(""), true);
    (void)quiet;
    std::map<std::string, std::string> codes;
    parseRoomCodes(std::string(reinterpret_cast<const char*>(data), size), "fuzz", codes);
    return 0;
}
