#pragma once
// Byte-wise string helpers used for names, paths, settings, message files and scripts.

#include <string>
#include <vector>

int tokenize(const std::string& text, const std::string& delimiters,
             std::vector<std::string>& tokens, char quote = 0);
int splitLines(const std::string& text, std::vector<std::string>& lines, bool terminateLast);
bool splitKeyValue(const std::string& text, std::string& key, std::string& value);
std::string joinStrings(const std::vector<std::string>& parts, char separator);
// Drive, directory (with trailing separator), file name, extension (with its dot).
void splitPath(const std::string& path, std::vector<std::string>& parts);
int strcmpNoCase(const char* a, const char* b);
int compareNoCase(const std::string& a, const std::string& b);
void toLowerCase(std::string& text);
void toUpperCase(std::string& text);
void trimTrailingWhitespace(std::string& text);
void replaceChar(std::string& text, char from, char to);
void removeChars(std::string& text, const std::string& chars);
void removeChar(std::string& text, char c);
