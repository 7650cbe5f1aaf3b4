// The component tree on the null GL table, over 500 widgets in five nested levels of
// regions and modes (100 per mode, every level current): a MouseMove through the drag
// helper, the input translator, the quick help and routing to every widget, and one
// console frame of ComponentTree::draw.
#include <benchmark/benchmark.h>

#include <string>

#include "ConsoleBench.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "consoleui/DragHelper.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"

namespace {

class Leaf : public ConsoleComponent {
public:
    RCOBJECT_DELETE_SELF()
    void drawSelf() override { benchmark::DoNotOptimize(this); }
    bool handleComponentEvent(const event::Event&) override { return false; }
};

ComponentTree& prepare()
{
    ComponentTree& tree = ComponentTree::getInstance();
    if (!prepareConsoleBench("ombrix-bench-tree", 800, 600))
        return tree;
    tree.addRoot("Console", true);
    RCPtr<ScreenRegion> region = tree.getCurrentRoot();
    for (int level = 0; level < 5; ++level) {
        // Names appended piece by piece (GCC 12 warns falsely on "literal" + to_string).
        std::string modeName = "Level";
        modeName += std::to_string(level);
        RCPtr<RegionMode> mode = region->setModeNamed(modeName);
        for (int i = 0; i < 100; ++i) {
            RCPtr<Leaf> leaf(new Leaf);
            std::string name = "L";
            name += std::to_string(level);
            name += '_';
            name += std::to_string(i);
            leaf->setName(name);
            // A grid of 10 x 10 cells of 700 x 500 units, each level offset a little.
            leaf->setPosition(CoordFrame(static_cast<float>((i % 10) * 790 + level * 10), 0.0f,
                                         static_cast<float>((i / 10) * 590 + level * 10), math::Vector(1, 0, 0),
                                         math::Vector(0, 0, 1)));
            leaf->setSize(700.0f, 500.0f);
            mode->addComponent(leaf);
        }
        region = mode->getOrCreateSubRegion();
    }
    tree.setAlpha(1.0f);
    tree.prepareForDisplay();
    return tree;
}

void BM_MouseMoveRouting(benchmark::State& state)
{
    prepare();
    DragHelper::getInstance();
    // Over the gaps between widgets on the deepest level: every hit test walks all levels.
    event::Event move(event::MouseMove, {}, {}, 0, 0);
    move.x = 78;
    move.y = 58;
    event::EventQueue::processEvent(move);
    event::EventQueue::processDueEvents();
    for (auto _ : state)
        event::EventQueue::processEvent(move);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MouseMoveRouting);

void BM_ComponentTreeDraw(benchmark::State& state)
{
    ComponentTree& tree = prepare();
    for (auto _ : state)
        tree.draw();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComponentTreeDraw)->Unit(benchmark::kMicrosecond);

} // namespace
