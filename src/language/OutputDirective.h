#pragma once
// The one directive of a Qel source: a line whose first word is "output" names the folder
// of the class file. The preprocessor takes the folder from it and the scanner passes the
// line over, so both ask this one test; any other line is Qel.

#include <string>
#include <string_view>

// The folder word of a directive line, or an empty string when the line is no directive.
// A directive has at least 9 characters (a carriage return at its end not counted); its
// words are separated by blanks, tabs, "#", "<" and ">"; the first is "output", exactly,
// and the second can name a folder. Lines such as "output as integer" or "output = 3"
// are Qel, so a member or variable named output can be declared and used.
std::string outputDirectiveFolder(std::string_view line);
