// Level files ("text/levels.txt") of arbitrary bytes read as the scenario screen reads
// them, then the default seven scenarios ordered by them.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "consoleox/ScenarioScreenManager.h"
#include "util/StringUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    fuzz::writeFile(fuzz::programDirectory() + "/text/levels.txt",
                    std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> names;
    tokenize(ScenarioScreenManager::kDefaultScenarios, " ", names);
    std::vector<std::string> list;
    for (const std::string& name : names)
        list.push_back("Scenarios/" + name + ".vmf");
    const std::vector<std::string> ordered =
        ScenarioScreenManager::orderByLevels(list, ScenarioScreenManager::readLevelFile());
    // Ordering only moves entries: the same seven come back.
    if (ordered.size() != list.size())
        __builtin_trap();
    return 0;
}
