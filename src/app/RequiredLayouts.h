#pragma once
// The console roots the game cannot do without, each with the layout class file that builds
// it: without the console's own root the console is blank, and without the overlays' roots a
// paused or finished scenario shows no panel to leave it by. Checked once the layouts have
// loaded, so that a missing or damaged file ends the start instead of trapping the player.
// Any other layout file is optional: one that fails to load is only logged.

#include <string>
#include <vector>

class ComponentTree;

namespace app {

// The layout files (game paths, in a fixed order, each once) that did not build every root
// they should; each gets an error line in the log naming it and its missing roots.
std::vector<std::string> findBrokenLayouts(const ComponentTree& tree);

} // namespace app
