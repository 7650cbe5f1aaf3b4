// Templates of arbitrary bytes, run over a fixed speclist by a fresh runner. The engine's own
// bounds keep every run finite; files a template writes stay in the scratch folder, which is
// emptied after each input.

#include <sstream>
#include <string>
#include <unistd.h>

#include "FuzzSupport.h"
#include "macro/Engine.h"
#include "macro/Machine.h"
#include "macro/TemplateRunner.h"

namespace {

// The speclist of a small vehicle design.
const Zumbrelo::List& speclist()
{
    static const Zumbrelo::List list = [] {
        Zumbrelo::List wheel;
        wheel.addString("type", "WHEEL");
        wheel.addInt("size", 3);
        Zumbrelo::List parts;
        parts.addList("left", wheel);
        parts.addList("right", wheel);
        parts.addString("gun", "laser");
        Zumbrelo::List design;
        design.addString("name", "Fuzz Buggy");
        design.addInt("count", 2);
        design.addFloat("mass", 12.5);
        design.addBool("armed", true);
        design.addList("parts", parts);
        return design;
    }();
    return list;
}

// Lower than the defaults, so that a runaway input costs milliseconds instead of seconds;
// the bounds work the same way.
Zumbrelo::RunLimits fuzzLimits()
{
    Zumbrelo::RunLimits limits;
    limits.steps = 200'000;
    limits.stringBytes = 1u << 20;
    limits.totalStringBytes = 8u << 20;
    limits.cells = 100'000;
    limits.outputBytes = 2u << 20;
    return limits;
}

bool writesConfined = false;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialise();
    writesConfined = fuzz::confineWrites();
    // Relative file names of a template land in the scratch folder.
    if (::chdir(fuzz::workDirectory().c_str()) != 0)
        return 0;
    Zumbrelo::Machine::instance().setLimits(fuzzLimits());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::nextInput();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Without the kernel's confinement a template could write anywhere it names.
    if (!writesConfined && fuzz::containsNoCase(text, "writelist"))
        return 0;
    const std::string gamePath = "fuzz/t.zmb";
    fuzz::writeFile(fuzz::programDirectory() + "/" + gamePath, text);
    // OPTIONS last for the engine's life; each input starts from the defaults, so that it
    // runs the same way alone as after others.
    Zumbrelo::Engine& engine = Zumbrelo::Engine::instance();
    engine.lexer().options() = Zumbrelo::LexOptions();
    // Globals too keep their values for the engine's life.
    engine.globals().forEach([](Zumbrelo::Object* s) {
        if (Zumbrelo::isSymbol(s, Zumbrelo::SymType::Variable))
            Zumbrelo::setVariable(s, nullptr);
    });
    {
        TemplateRunner runner;
        std::ostringstream out;
        std::ostringstream messages;
        runner.run(gamePath, speclist(), out, messages);
    }
    fuzz::clearDirectory(fuzz::workDirectory());
    return 0;
}
