/*
 * Finds the Qel source and reads its "output" directive before the parse. When the given path does
 * not exist, the source is looked for again in the program directory's include folder, and failure
 * either way throws PreprocessorError after logging. Every line goes through
 * outputDirectiveFolder; each accepted folder is passed to the parser singleton, so when several
 * directive lines exist the last accepted one is kept. Folders that could leave the program
 * directory are logged and skipped rather than failing the compilation.
 */
#include "language/Preprocessor.h"

#include <fstream>
#include <sys/stat.h>
#include <vector>

#include "language/OutputDirective.h"
#include "language/QelParser.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/assets/AssetTree.h"
#include "util/assets/DiskPath.h"

namespace {

// The output folder is put below the program directory: a path that would leave it is
// refused.
bool isSafeOutputDirectory(const std::string& directory)
{
    // Empty folders are refused, and so are absolute paths starting with either slash.
    if (directory.empty() || directory[0] == '/' || directory[0] == '\\')
        return false;
    // A second character ':' marks a drive-qualified path such as "C:out", which is refused as
    // absolute.
    if (directory.size() >= 2 && directory[1] == ':')
        return false;
    return !assets::hasParentComponent(directory);
}

} // namespace

bool fileExists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

std::string preprocess(const char* sourcePath)
{
    std::string path = sourcePath != nullptr ? sourcePath : "";
    if (!fileExists(path)) {
        std::vector<std::string> parts;
        splitPath(path, parts);
        std::string base = AssetTree::getInstance().getBaseDirectory();
        // The trailing slash is dropped so the joined path has exactly one slash before "include".
        if (!base.empty() && base.back() == '/')
            base.pop_back();
        // Name and extension are taken from the split path, so "vehicles/car.qel" becomes
        // <base>/include/car.qel.
        path = base + "/include/" + parts[2] + parts[3];
        if (!fileExists(path)) {
            ErrorLog::error("Preprocessor couldn't find '%s'\n", path.c_str());
            throw PreprocessorError(path);
        }
    }
    std::ifstream in(path);
    if (!in || in.eof()) {
        ErrorLog::error("Preprocessor couldn't find '%s'\n", path.c_str());
        throw PreprocessorError(path);
    }
    for (std::string line; std::getline(in, line);) {
        const std::string folder = outputDirectiveFolder(line);
        if (folder.empty())
            continue;
        // A refused folder leaves any earlier accepted folder in place.
        if (!isSafeOutputDirectory(folder)) {
            ErrorLog::error("Preprocessor: output folder '%s' in '%s' leaves the program directory; ignored\n",
                            folder.c_str(), path.c_str());
            continue;
        }
        QelParser::getInstance().setOutputDirectory(folder);
    }
    return path;
}
