// Help files of arbitrary bytes read as a help page: title, icon, picture and body.

#include <string>

#include "FuzzSupport.h"
#include "consoleox/HelpScreenManager.h"
#include "util/assets/PackedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    fuzz::writeFile(fuzz::programDirectory() + "/text/fuzzpage.oxh",
                    std::string_view(reinterpret_cast<const char*>(data), size));
    PackedFile file;
    if (!file.open("text/fuzzpage.oxh"))
        return 0;
    HelpScreenManager::Page page;
    (void)HelpScreenManager::readPage(file, page);
    file.close();
    return 0;
}
