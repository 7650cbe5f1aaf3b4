// Costs of console drawing on the null GL table: 10,000 glyphs queued and flushed per
// frame (the queues keep their capacity, so frames after the first allocate nothing),
// line-drawer strips of 100 points, and drawWith over 500 components. And the list box:
// filling a 1,000-item list, finding its last item by text (each read moves the text
// cursor and back, so the search is quadratic) and drawing a 20-row view of it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ConsoleBench.h"
#include "consoleui/Alphabet.h"
#include "consoleui/Console2D.h"
#include "consoleui/ConsoleComponent.h"
#include "consoleui/GuiDrawer.h"
#include "consoleui/ListBox.h"

namespace {

void prepare() { prepareConsoleBench("ombrix-bench-consoleui", 1024, 768); }

void BM_QueueAndFlushGlyphs(benchmark::State& state)
{
    prepare();
    Alphabet& alphabet = Alphabet::getInstance();
    const std::string line(100, 'W');
    for (auto _ : state) {
        for (int row = 0; row < 100; ++row)
            alphabet.drawTextAtPixel(line, 0, row * 9, Color(8), 1.0f, Alphabet::Small);
        alphabet.flush();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_QueueAndFlushGlyphs);

void BM_GuiDrawerStrip(benchmark::State& state)
{
    prepare();
    std::vector<math::Point> points;
    for (int i = 0; i < 100; ++i)
        points.emplace_back(static_cast<float>(i * 50), 0.0f, static_cast<float>((i % 2) * 80));
    GuiDrawer drawer;
    for (auto _ : state)
        drawer.drawLinesPixelWidth(points, Color(13), false, 3, true, nullptr);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_GuiDrawerStrip);

class Leaf : public ConsoleComponent {
public:
    RCOBJECT_DELETE_SELF()
    void drawSelf() override { benchmark::DoNotOptimize(this); }
    bool handleComponentEvent(const event::Event&) override { return false; }
};

void BM_DrawWithComponents(benchmark::State& state)
{
    prepare();
    std::vector<RCPtr<Leaf>> leaves;
    for (int i = 0; i < 500; ++i) {
        RCPtr<Leaf> leaf(new Leaf);
        leaf->setPosition(CoordFrame(static_cast<float>(i * 10), 0.0f, static_cast<float>(i), math::Vector(1, 0, 0),
                                     math::Vector(0, 0, 1)));
        leaf->setAlpha(1.0f);
        leaves.push_back(leaf);
    }
    for (auto _ : state)
        for (const RCPtr<Leaf>& leaf : leaves)
            leaf->draw();
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_DrawWithComponents);

constexpr int kItems = 1000;

// 20 rows, 40 columns (Large at 1024 x 768).
RCPtr<ListBox> filledList()
{
    RCPtr<ListBox> list(new ListBox(4000.0f, 3000.0f, 40, 20));
    list->setName("List");
    list->setAlpha(1.0f);
    for (int i = 0; i < kItems; ++i)
        list->addItem("key" + std::to_string(i), "Item number " + std::to_string(i));
    return list;
}

void BM_ListFill(benchmark::State& state)
{
    prepare();
    for (auto _ : state) {
        RCPtr<ListBox> list = filledList();
        benchmark::DoNotOptimize(list.get());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ListFill)->Unit(benchmark::kMillisecond);

void BM_ListSelectLastByText(benchmark::State& state)
{
    prepare();
    RCPtr<ListBox> list = filledList();
    const std::string last = "Item number " + std::to_string(kItems - 1);
    for (auto _ : state) {
        list->select(0);
        benchmark::DoNotOptimize(list->selectItemWithText(last));
    }
}
BENCHMARK(BM_ListSelectLastByText)->Unit(benchmark::kMillisecond);

void BM_ListDraw20Rows(benchmark::State& state)
{
    prepare();
    RCPtr<ListBox> list = filledList();
    list->select(500);
    Alphabet& alphabet = Alphabet::getInstance();
    for (auto _ : state) {
        list->draw();
        alphabet.flush();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListDraw20Rows);

} // namespace
