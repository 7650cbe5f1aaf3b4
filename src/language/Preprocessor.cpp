#include "language/Preprocessor.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <sys/stat.h>
#include <vector>

#include "language/CompilerError.h"
#include "language/QelParser.h"
#include "language/parser/Tokens.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"
#include "util/assets/AssetTree.h"
#include "util/assets/DiskPath.h"

namespace {

// The output folder is put below the program directory: a path that would leave it is
// refused.
bool isSafeOutputDirectory(const std::string& directory)
{
    if (directory.empty() || directory[0] == '/' || directory[0] == '\\')
        return false;
    if (directory.size() >= 2 && directory[1] == ':')
        return false;
    return !assets::hasParentComponent(directory);
}

// A line read as the directive whose folder word cannot name a folder is a Qel line that
// starts with a variable named output ("output as integer", "output = 3"): it must not
// pass silently as a directive, so it is a compile error.
bool isFolderWord(const std::string& word)
{
    if (keywordToken(word.c_str(), word.size()) != qeltok::ID)
        return false;
    for (char c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' && c != '/')
            return false;
    return true;
}

void reportNameClash(const std::string& path, uint32_t line)
{
    QelParser& parser = QelParser::getInstance();
    parser.setSourcePath(path);
    parser.setErrorCount(parser.getErrorCount() + 1);
    CompilerError(line, "output", XMsg("DUPLICATE_NAME", xargHelper<std::string>("name", "output")).str().c_str());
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
        if (!base.empty() && base.back() == '/')
            base.pop_back();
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
    uint32_t lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.size() < 9)
            continue;
        std::vector<std::string> words;
        tokenize(line, " \t#<>", words);
        // A directive without its folder is skipped.
        if (words.size() < 2 || words[0] != "output")
            continue;
        if (!isFolderWord(words[1])) {
            reportNameClash(path, lineNumber);
            continue;
        }
        if (!isSafeOutputDirectory(words[1])) {
            ErrorLog::error("Preprocessor: output folder '%s' in '%s' leaves the program directory; ignored\n",
                            words[1].c_str(), path.c_str());
            continue;
        }
        QelParser::getInstance().setOutputDirectory(words[1]);
    }
    return path;
}
