/*
 * Gathers, per function name, the time spent in the function itself, the time including the
 * functions it called, and the number of calls, in three maps keyed by the same name. addCall adds
 * to all three maps and reset clears all three, so they hold the same names. report sorts the
 * names by own time, largest first, and logs one line for each.
 */
#include "util/console/FunctionProfiler.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "util/ErrorLog.h"

FunctionProfiler* FunctionProfiler::getInstance()
{
    static FunctionProfiler profiler;
    return &profiler;
}

void FunctionProfiler::addCall(const std::string& name, int32_t ownMilliseconds,
                               int32_t totalMilliseconds)
{
    // operator[] makes a zero entry on a name's first call, so the first call's times start from
    // zero.
    mOwnTime[name] += ownMilliseconds;
    mTotalTime[name] += totalMilliseconds;
    mCalls[name] += 1;
}

void FunctionProfiler::report()
{
    std::vector<std::pair<int32_t, std::string>> byOwnTime;
    for (const auto& [name, ownTime] : mOwnTime)
        byOwnTime.emplace_back(ownTime, name);
    // Stable: equal times keep the order of the names.
    std::stable_sort(byOwnTime.begin(), byOwnTime.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    for (const auto& [ownTime, name] : byOwnTime) {
        // These lookups find the entries that addCall made together with the own-time entry, so
        // they add no new names.
        const int32_t calls = mCalls[name];
        const int32_t totalTime = mTotalTime[name];
        ErrorLog::error("Spent %10.10ld milliseconds (%10.10ld milliseconds counting child times) "
                        "in %ld calls of function %s\n",
                        static_cast<long>(ownTime), static_cast<long>(totalTime),
                        static_cast<long>(calls), name.c_str());
    }
}

void FunctionProfiler::reset()
{
    mOwnTime.clear();
    mTotalTime.clear();
    mCalls.clear();
}
