// Arbitrary message texts through the profanity filter: it must end without a fault.

#include <string>

#include "FuzzSupport.h"
#include "consoleox/Profanity.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string filtered = Profanity::getInstance()->filter(text);
    (void)Profanity::getInstance()->findProfanity(filtered);
    return 0;
}
