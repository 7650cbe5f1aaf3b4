#pragma once
// Collects what the error log file receives while it lives (every class that is on).

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "util/ErrorLog.h"

class LogCapture {
public:
    LogCapture()
    {
        ErrorLog::flush();
        std::ifstream in(ErrorLog::logPath(), std::ios::binary | std::ios::ate);
        mStart = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    }

    // Everything written to the log file since construction.
    std::string text() const
    {
        ErrorLog::flush();
        std::ifstream in(ErrorLog::logPath(), std::ios::binary);
        in.seekg(mStart);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }
    // True when one whole line of the captured text equals `line`.
    bool containsLine(const std::string& line) const
    {
        return ("\n" + text()).find("\n" + line + "\n") != std::string::npos;
    }

private:
    std::streamoff mStart = 0;
};
