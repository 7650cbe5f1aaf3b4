#pragma once
// Per-function call counts and times, reported to the error log at shutdown.

#include <cstdint>
#include <map>
#include <string>

class FunctionProfiler {
public:
    // Created on first use and kept for the process, so it still reports after the
    // singletons are torn down.
    static FunctionProfiler* getInstance();

    // Adds one call of `name` that took `ownMilliseconds` itself and `totalMilliseconds`
    // counting the functions it called.
    void addCall(const std::string& name, int32_t ownMilliseconds, int32_t totalMilliseconds);
    // Logs one line per function, largest own time first.
    void report();
    void reset();

private:
    std::map<std::string, int32_t> mOwnTime;
    std::map<std::string, int32_t> mTotalTime;
    std::map<std::string, int32_t> mCalls;
};
