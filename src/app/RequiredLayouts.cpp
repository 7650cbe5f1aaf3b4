#include "app/RequiredLayouts.h"

#include "consoleox/Console.h"
#include "consoleui/ComponentTree.h"
#include "util/ErrorLog.h"

#include <utility>

namespace app {

namespace {

struct RequiredRoot {
    const char* root;
    const char* file;
};

// Grouped by file; the console's own layout first, so that it is named first when both are broken.
const RequiredRoot requiredRoots[] = {
    {Console::kLayoutRoot, "layouts/b_MainConsole.vmf"},
    {"HelpLayout", "layouts/a_Overlays.vmf"},
    {"InGameLayout", "layouts/a_Overlays.vmf"},
    {"EndGameLayout", "layouts/a_Overlays.vmf"},
    {"CountdownLayout", "layouts/a_Overlays.vmf"},
};

} // namespace

std::vector<std::string> findBrokenLayouts(const ComponentTree& tree)
{
    // Each broken file with its missing roots, in the table's order.
    std::vector<std::pair<std::string, std::string>> missing;
    for (const RequiredRoot& required : requiredRoots) {
        if (tree.hasRoot(required.root))
            continue;
        if (missing.empty() || missing.back().first != required.file)
            missing.emplace_back(required.file, required.root);
        else
            missing.back().second += std::string(", ") + required.root;
    }
    std::vector<std::string> broken;
    for (const auto& [file, roots] : missing) {
        ErrorLog::error("findBrokenLayouts(): the layout %s is missing or damaged; missing roots: %s.\n", file.c_str(),
                        roots.c_str());
        broken.push_back(file);
    }
    return broken;
}

} // namespace app
