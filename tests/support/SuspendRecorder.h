#pragma once
// Records the assertion reports made while it lives instead of showing them.

#include <string>
#include <vector>

#include "util/ErrorLog.h"

class SuspendRecorder {
public:
    SuspendRecorder()
    {
        reports().clear();
        ErrorLog::setSuspendHook([](const char* file, int line, const char* text) {
            reports().push_back(std::string(file ? file : "") + ":" + std::to_string(line) + ":" + text);
        });
    }
    ~SuspendRecorder() { ErrorLog::setSuspendHook(defaultSuspendHook); }

    static std::vector<std::string>& reports()
    {
        static std::vector<std::string> made;
        return made;
    }
};
