#pragma once
// Shared by the periphery screens' tests: the component tree fixture of the console tests
// with a root of named widgets, and game files written into the test program directory.

#include <filesystem>
#include <string>

#include "consoleui/ComponentTree.h"
#include "consoleui/ScreenRegion.h"
#include "consoleui/TreeTestSupport.h"
#include "util/assets/asset_test_support.h"

namespace periphtest {

inline void writeGameFile(const std::string& gamePath, const std::string& contents)
{
    assettest::writeFile(consoletest::programDirectory() + "/" + gamePath, contents, 100);
}

inline void removeGameFile(const std::string& gamePath)
{
    std::error_code ignored;
    std::filesystem::remove(consoletest::programDirectory() + "/" + gamePath, ignored);
}

// Adds the component to the mode "Main" of the root (made on first use), named.
inline void addToRoot(ComponentTree& tree, const std::string& root, const std::string& name,
                      const RCPtr<ConsoleComponent>& component)
{
    if (!tree.hasRoot(root))
        tree.addRoot(root, true);
    RCPtr<ScreenRegion> region;
    for (const RCPtr<NamedRegion>& r : tree.getRoots())
        if (r->isNamed(root))
            region = r->getRegion();
    RCPtr<RegionMode> mode = region->findMode("Main");
    if (!mode)
        mode = region->setModeNamed("Main");
    component->setName(name);
    mode->addComponent(component);
}

} // namespace periphtest
