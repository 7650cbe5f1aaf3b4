// Costs of the text-box engine on the console's paths: the rows a text widget draws every
// frame, typing into a wrapped box, and appending a long command reply.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "TextBox/TextBox.h"
#include "TextBox/TextBoxWrapped.h"

namespace {

// Words of 2 to 9 letters separated by blanks, with a line break every `lineLength`
// characters (none when 0).
std::string sampleText(std::size_t size, std::size_t lineLength)
{
    std::string text;
    std::size_t word = 0, column = 0;
    while (text.size() < size) {
        if (lineLength > 0 && column >= lineLength) {
            text += '\n';
            column = 0;
            continue;
        }
        const std::size_t letters = 2 + (word * 7) % 8;
        text.append(letters, static_cast<char>('a' + word % 26));
        text += ' ';
        column += letters + 1;
        ++word;
    }
    text.resize(size);
    return text;
}

// One frame of a 25-row window at the end of a 200-row log: both screen-row calls per
// row. Items are frames; the second run draws with half the window selected.
void BM_ScreenRowsOfScrolledBox(benchmark::State& state)
{
    TextBox box(25, 80);
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += sampleText(60, 0) + '\n';
    box.setText(text);
    box.setCursor(199, 0);
    if (state.range(0) != 0)
        box.setSelectionAnchor(187, 10);
    for (auto _ : state) {
        for (int s = 0; s < 25; ++s) {
            benchmark::DoNotOptimize(box.getScreenRow(s));
            benchmark::DoNotOptimize(box.getScreenRowColors(s));
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScreenRowsOfScrolledBox)->Arg(0)->Arg(1);

// Typing 2,000 characters one by one into a 60-column wrapped box. Items are characters.
void BM_TypeIntoWrappedBox(benchmark::State& state)
{
    const std::string typed = sampleText(2000, 300);
    for (auto _ : state) {
        TextBoxWrapped box(20, 60);
        for (const char c : typed)
            box.insertChar(c);
        benchmark::DoNotOptimize(box.getRowCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(typed.size()));
}
BENCHMARK(BM_TypeIntoWrappedBox)->Unit(benchmark::kMillisecond);

// insertText of a 4 KB, 80-line reply at the end of a console log (plain box, Arg 0) and
// of a wrapped box (Arg 1), which re-flows after every character. Items are characters.
void BM_InsertReply(benchmark::State& state)
{
    const std::string reply = sampleText(4096, 50);
    const std::string log = sampleText(2000, 70);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TextBox> box = state.range(0) != 0 ? std::make_unique<TextBoxWrapped>(25, 80)
                                                            : std::make_unique<TextBox>(25, 80);
        box->setText(log);
        state.ResumeTiming();
        box->insertText(reply);
        benchmark::DoNotOptimize(box->getRowCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}
BENCHMARK(BM_InsertReply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
