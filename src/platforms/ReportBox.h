#pragma once
// A modal message box with one "OK" button, for the report of a condition the program cannot
// go on from. Only shown while SDL's video runs on a driver that displays windows.

#include <string>

// False (nothing shown) without such a display, or when the box could not be made.
bool showReportBox(const std::string& title, const std::string& text);
