#pragma once
// What the player sees when the program meets a condition it cannot go on from: the
// report on standard error and in a message box when a display shows one, then the end of
// the process. Mailing the report is not offered: its button is disabled.

#include <string>

// The report text shown for a failed assertion or reported error (file may be null).
std::string buildAssertReport(const char* file, int line, const char* text);
// The report hook of the error log: closes the game window, shows the report and ends the
// process with exit code -1.
[[noreturn]] void displayAssert(const char* file, int line, const char* text);
// The virtual machine's abort callback: posts "VMBrokenUI" once for each new abort text.
void statusMessageHook(const std::string& text);
// Forgets the last abort text (tests).
void resetStatusMessageHook();
