#pragma once
// Running one template file over a speclist, and the engine's start-up and clean-up hooks.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "macro/Errors.h"
#include "macro/List.h"

namespace Zumbrelo {

// The engine's start-up: null streams, the speclist variable, the global table, ceol.
class TemplateEngineSettings {
public:
    TemplateEngineSettings();
};

// Work run after every run (per run) or when a runner goes away (per engine).
class CleanupHook {
public:
    enum class When { PerRun, PerEngine };
    explicit CleanupHook(When when = When::PerRun);
    virtual ~CleanupHook();
    CleanupHook(const CleanupHook&) = delete;
    CleanupHook& operator=(const CleanupHook&) = delete;

    virtual void run() noexcept = 0;
    static void runAll(When when) noexcept;

private:
    When mWhen;
};

} // namespace Zumbrelo

class TemplateRunner {
public:
    TemplateRunner() = default;
    // Every compiled template is discarded: the next run compiles again.
    ~TemplateRunner();
    TemplateRunner(const TemplateRunner&) = delete;
    TemplateRunner& operator=(const TemplateRunner&) = delete;

    void setTraceLetters(const std::string& letters) { mTraceLetters = letters; }
    const std::string& traceLetters() const { return mTraceLetters; }

    // The generated text goes to out, messages to messages. Answers the highest warning
    // level of the run, or -1 when the run failed.
    int32_t run(const std::string& templatePath, const Zumbrelo::List& speclist, std::ostream& out,
                std::ostream& messages);

private:
    std::string mTraceLetters;
};

using Zumbrelo::ZumbError;
using Zumbrelo::ZumbPointList;
