// User files of arbitrary bytes read into the records of a current user, then written
// back as text and read again.

#include <string>

#include "FuzzSupport.h"
#include "consoleox/UserRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    static UserRecord& users = [] () -> UserRecord& {
        UserRecord& made = *UserRecord::getInstance();
        made.setCurrentUser("Fuzz");
        return made;
    }();
    users.loadCurrent(std::string(reinterpret_cast<const char*>(data), size));
    const std::string text = users.toText();
    users.loadCurrent(text);
    std::string value;
    (void)users.getString("scen1", value);
    return 0;
}
