#pragma once
// Reading command scripts: game files of one console command line per line.

#include <functional>
#include <string>
#include <vector>

// Reads a whole game file by game path; false when there is no such file.
using GameFileReader = std::function<bool(const std::string& gamePath, std::string& contents)>;

// The reader that "exec" uses; returns the previous one. Tests put an in-memory reader
// in place.
GameFileReader setGameFileReader(GameFileReader reader);
bool readGameFile(const std::string& gamePath, std::string& contents);

// Script lines are read in pieces of at most this many characters.
constexpr std::size_t MAX_SCRIPT_LINE = 255;

// Splits script text into command lines: each piece runs up to and including a line feed
// but at most MAX_SCRIPT_LINE characters, and is cut at its first carriage return, then
// at its first line feed. Empty lines are kept.
std::vector<std::string> splitScriptLines(const std::string& text);
