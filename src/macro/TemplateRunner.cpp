/*
 * Runs a template over a speclist and keeps a registry of cleanup hooks. A hook joins the registry
 * when constructed and leaves it when destroyed, and runAll calls the hooks of one kind. run binds
 * the speclist, streams and trace letters on the engine singleton, then runs the file. On every
 * exit it undoes that binding and runs the per-run hooks. The runner's destructor clears the
 * compiled-template dictionary and runs the per-engine hooks.
 */
#include "macro/TemplateRunner.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "macro/Engine.h"
#include "macro/Interpreter.h"
#include "macro/Machine.h"
#include "macro/Output.h"

namespace Zumbrelo {

namespace {

// The list is a function-local static so that it exists before static hooks such as areaCleaner
// register from their constructors.
std::vector<CleanupHook*>& hooks()
{
    static std::vector<CleanupHook*> list;
    return list;
}

// Every output area goes at the end of each run.
class AreaCleaner : public CleanupHook {
public:
    void run() noexcept override { discardAreas(); }
};

// These are built at static initialization, where areaCleaner registers as a per-run hook.
const TemplateEngineSettings engineSettings;
AreaCleaner areaCleaner;

} // namespace

TemplateEngineSettings::TemplateEngineSettings()
{
    Engine& engine = Engine::instance();
    engine.setMessageStream(nullptr);
    engine.setTraceStream(nullptr);
    Machine::instance();
}

CleanupHook::CleanupHook(When when) : mWhen(when) { hooks().push_back(this); }

CleanupHook::~CleanupHook()
{
    auto& list = hooks();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CleanupHook::runAll(When when) noexcept
{
    // Iterates over a copy, so a hook that creates or destroys hooks during run cannot invalidate
    // the loop.
    const std::vector<CleanupHook*> list = hooks();
    for (CleanupHook* hook : list) {
        if (hook->mWhen == when) {
            hook->run();
        }
    }
}

} // namespace Zumbrelo

TemplateRunner::~TemplateRunner()
{
    Zumbrelo::Engine::instance().dictionary().clear();
    Zumbrelo::CleanupHook::runAll(Zumbrelo::CleanupHook::When::PerEngine);
}

int32_t TemplateRunner::run(const std::string& templatePath, const Zumbrelo::List& speclist, std::ostream& out,
                            std::ostream& messages)
{
    using namespace Zumbrelo;
    Engine& engine = Engine::instance();
    Machine& machine = Machine::instance();
    engine.setTraceLetters(mTraceLetters);
    setVariable(engine.speclist(), speclist.head());
    bindOutputStream(&out);
    resetLastCharacter();
    engine.setMessageStream(&messages);
    machine.resetWarningLevel();
    machine.beginRun();

    // Whatever happens, the run leaves no area, frame, stack entry or stream behind.
    auto cleanUp = [&]() noexcept {
        // Per-run hooks run before endRun and clearStack.
        CleanupHook::runAll(CleanupHook::When::PerRun);
        machine.endRun();
        machine.clearStack();
        setVariable(engine.speclist(), nullptr);
        engine.setTraceLetters("");
        bindOutputStream(nullptr);
        engine.setMessageStream(nullptr);
    };
    int32_t result = -1;
    try {
        result = runTemplateFile(templatePath);
        out.flush();
        messages.flush();
    } catch (const ZumbError&) {
        // A ZumbError resets the run state and answers -1. Any other exception gets the same
        // clean-up and is rethrown.
        resetRunState();
        cleanUp();
        return -1;
    } catch (...) {
        resetRunState();
        cleanUp();
        throw;
    }
    cleanUp();
    return result;
}
