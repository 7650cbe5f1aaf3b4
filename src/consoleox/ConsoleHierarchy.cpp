/*
 * Draws a debugging tree of the component tree's current root. Each region's modes are listed,
 * each mode's components sit under it, and nested sub-regions appear one level to the right. The
 * debug switch, the alpha and the optional text sink live in one function-local static View, which
 * the setters and the drawing share. drawConsoleHierarchy starts at the root. drawHierarchyRegion
 * and drawHierarchyMode then recurse into each other, each returning the next free row, so
 * siblings stack below everything already drawn. A console command flips the switch.
 */
#include "consoleox/ConsoleHierarchy.h"

#include <algorithm>

#include "consoleui/Alphabet.h"
#include "consoleui/ComponentTree.h"
#include "util/console/ConsoleCommand.h"

namespace {

struct View {
    bool debug = false;
    float alpha = 0.0f;
    HierarchyTextSink sink;
};

// A function-local static is made on first call, so the setters work even before anything has been
// drawn.
View& view()
{
    static View v;
    return v;
}

// One level is a sixth of the console's width; a row is 100 units.
constexpr float columnWidth = 1333.3334f;
constexpr float rowHeight = 100.0f;

void drawAt(const std::string& text, float column, int row, Color colour)
{
    // A level maps to one column width, so a component line at level 1 (column 1.2) lands at x =
    // 1.2 * 1333.3334, about 1600.
    const float x = column * columnWidth;
    const float y = static_cast<float>(row) * rowHeight;
    View& v = view();
    // With a sink set, all text goes to it and the bitmap font gets nothing.
    if (v.sink)
        v.sink(text, x, y, colour, v.alpha);
    else
        Alphabet::getInstance().drawText(text, x, y, colour, v.alpha, 1);
}

class ToggleConsoleHierarchy : public ConsoleCommand {
public:
    ToggleConsoleHierarchy() : ConsoleCommand("toggleconsolehierarchy") {}
    std::string run(const Tokens& tokens) override
    {
        // Only the bare command name is accepted; any argument returns the help text instead of
        // toggling.
        if (tokens.size() != 1)
            return help();
        setConsoleDebug(!getConsoleDebug());
        return "Console debug hierarchy toggled.";
    }
    std::string help() override
    {
        return "ToggleConsoleHierarchy: Draws a tree of the console modes and components (for debugging).\n";
    }
};

} // namespace

void setConsoleDebug(bool on) { view().debug = on; }
bool getConsoleDebug() { return view().debug; }
void setConsoleHierarchyAlpha(float alpha) { view().alpha = alpha; }
float getConsoleHierarchyAlpha() { return view().alpha; }
void setHierarchyTextSink(HierarchyTextSink sink) { view().sink = std::move(sink); }

void drawConsoleHierarchy()
{
    if (!view().debug)
        return;
    if (RCPtr<ScreenRegion> root = ComponentTree::getInstance().getCurrentRoot())
        drawHierarchyRegion(root, 0, 0);
}

int drawHierarchyRegion(const RCPtr<ScreenRegion>& region, int row, int level)
{
    const std::vector<RCPtr<RegionMode>>& modes = region->getModes();
    for (std::size_t i = 0; i < modes.size(); ++i)
        row = drawHierarchyMode(modes[i], row, level, static_cast<int>(i) == region->getCurrentModeIndex());
    return row;
}

int drawHierarchyMode(const RCPtr<RegionMode>& mode, int row, int level, bool isCurrent)
{
    const int firstRow = row;
    float column = static_cast<float>(level);
    // The current mode uses palette index 8 and every other mode uses 11, so the active one stands
    // out.
    drawAt(mode->getName(), column, row, Color(isCurrent ? 8 : 11));
    ++row;
    const std::vector<RCPtr<ConsoleComponent>>& components = mode->getComponents();
    if (!components.empty()) {
        // Components are indented a fifth of a level under their mode's name.
        column += 0.2f;
        for (const RCPtr<ConsoleComponent>& component : components) {
            drawAt(component->getName(), column, row, Color(15));
            ++row;
        }
    }
    // The nested region's modes start on this mode's row, one level further right.
    if (RCPtr<ScreenRegion> nested = mode->getSubRegion())
        row = std::max(row, drawHierarchyRegion(nested, firstRow, level + 1));
    // Example: a mode at row 0 with two components reaches row 3, and its nested region of five
    // modes started at row 0 returns 5. The max gives 5, so the next sibling starts below both.
    return row;
}

// The static local builds the command once, however often this is called, and keeps it alive until
// the process ends.
void registerToggleConsoleHierarchy() { static ToggleConsoleHierarchy command; }
