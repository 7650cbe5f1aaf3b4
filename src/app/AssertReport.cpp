#include "app/AssertReport.h"

#include <cstdio>
#include <cstdlib>

#include "event/EventTypes.h"
#include "app/Services.h"
#include "util/ErrorLog.h"

namespace {

std::string& lastAbortText()
{
    static std::string text;
    return text;
}

// The report as a terminal shows it: line ends without their carriage returns.
std::string withoutCarriageReturns(const std::string& text)
{
    std::string plain;
    for (char c : text)
        if (c != '\r')
            plain += c;
    return plain;
}

} // namespace

std::string buildAssertReport(const char* file, int line, const char* text)
{
    std::string report = file != nullptr
                             ? "File: " + std::string(file) + "\r\nLine: " + std::to_string(line) + "\r\n"
                             : std::string("Ombrix error:\r\n");
    report += text != nullptr ? text : "";
    if (!report.empty() && report.back() == '\n')
        report.pop_back();
    return report;
}

void displayAssert(const char* file, int line, const char* text)
{
    const std::string report = buildAssertReport(file, line, text);
    app::DisplayPort* display = app::services().display;
    if (ErrorLog::isEnabled('V'))
        ErrorLog::writeLine("displayAssert: calling GLD::destroyWindow(true)");
    if (display != nullptr)
        display->destroyWindow(true);
    ErrorLog::flush();
    // Standard error always has the report, also when a box shows it: a box on a display
    // that nobody watches is not the only record.
    std::fprintf(stderr, "Ombrix ASSERT failed\n%s\n", withoutCarriageReturns(report).c_str());
    std::fflush(stderr);
    if (display != nullptr)
        display->showReport("Ombrix ASSERT failed", report);
    std::exit(-1);
}

void statusMessageHook(const std::string& text)
{
    if (text == lastAbortText())
        return;
    app::services().events->post(event::VMBrokenUI, "");
    lastAbortText() = text;
}

void resetStatusMessageHook()
{
    lastAbortText().clear();
}
