#pragma once
// The check before a parse: the source must be found and readable; a line whose first
// word is "output" names the folder (below the program directory) of the class file.

#include <string>

class PreprocessorError {
public:
    explicit PreprocessorError(std::string path) : mPath(std::move(path)) {}
    const std::string& getPath() const { return mPath; }

private:
    std::string mPath;
};

// Whether the file system holds a file or folder at the path.
bool fileExists(const std::string& path);

// Scans the source (looked for as given, then as include/<name><extension> in the program
// directory) for its "output" directive and answers the path where it was found; throws
// PreprocessorError when it is not found or cannot be read.
std::string preprocess(const char* sourcePath);
