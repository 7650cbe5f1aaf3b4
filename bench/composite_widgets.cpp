// The command console on the null GL table: showing a 100-line reply in results that
// already hold their 200 kept rows (the trim above, then the appends), and one frame of
// the open console with full results.
#include <benchmark/benchmark.h>

#include <string>

#include "ConsoleBench.h"
#include "consoleui/Alphabet.h"
#include "consoleui/CommandConsole.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"

namespace {

void prepare() { prepareConsoleBench("ombrix-bench-composite", 1024, 768); }

event::Event show(const std::string& text)
{
    return event::Event(event::DoDisplayConsoleString, "", "", 0, 0, 0, 13, 0.0f, text);
}

// An open console whose results hold their 200 kept rows.
RCPtr<CommandConsole> fullConsole()
{
    RCPtr<CommandConsole> c(new CommandConsole(6000.0f, 4000.0f, 200.0f, 200.0f, 80, 25));
    c->setName("Con");
    c->setParentName("Screen");
    c->setAlpha(1.0f);
    c->setSize(6000.0f, 200.0f);
    c->open();
    for (int n = 0; n < 220; ++n)
        c->handleEvent(show("earlier output line " + std::to_string(n)));
    event::EventQueue::clear();
    return c;
}

void BM_DisplayReplyIntoFullResults(benchmark::State& state)
{
    prepare();
    RCPtr<CommandConsole> c = fullConsole();
    std::string reply;
    for (int n = 0; n < 100; ++n)
        reply += "reply line " + std::to_string(n) + " with some words of a command's answer\n";
    for (auto _ : state) {
        c->handleEvent(show(reply));
        // What the appends announced would go to the console's parent.
        event::EventQueue::clear();
    }
}
BENCHMARK(BM_DisplayReplyIntoFullResults)->Unit(benchmark::kMillisecond);

void BM_OpenConsoleFrame(benchmark::State& state)
{
    prepare();
    RCPtr<CommandConsole> c = fullConsole();
    Alphabet& alphabet = Alphabet::getInstance();
    for (auto _ : state) {
        c->draw();
        alphabet.flush();
    }
    state.SetItemsProcessed(state.iterations()); // frames per second
}
BENCHMARK(BM_OpenConsoleFrame);

} // namespace
