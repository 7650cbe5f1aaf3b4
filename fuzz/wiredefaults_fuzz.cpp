// "text/wiredefaults.txt" of arbitrary bytes, read through the asset tree as the wiring
// panel reads it on its first new wire; then the rule of every key a line could name is
// looked up. A rule's fields never hold a separator, and the description of a found rule
// starts with its key.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "consoleox/WireDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::writeFile(fuzz::programDirectory() + "/text/wiredefaults.txt", text);
    WireDefaults::reset();
    WireDefaults& defaults = WireDefaults::getInstance();
    const char* keys[] = {"Timer/*", "*/MediumEngine", "Timer/MediumEngine", "*/*", "/", ""};
    for (const char* key : keys) {
        const WireDefaults::Rule* rule = defaults.find(key);
        if (rule == nullptr) {
            if (!defaults.describeRule().empty())
                std::abort();
            continue;
        }
        for (const std::string* field : {&rule->sourceEvents, &rule->destProps, &rule->sourceProps})
            if (field->find_first_of(" /\r\n") != std::string::npos) {
                std::fprintf(stderr, "rule of %s holds a separator: [%s]\n", key, field->c_str());
                std::abort();
            }
        if (rule->sourceEvents.empty() || rule->destProps.empty() ||
            defaults.describeRule().rfind(std::string(key) + "/", 0) != 0)
            std::abort();
    }
    WireDefaults::reset();
    return 0;
}
