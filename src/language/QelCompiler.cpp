/*
 * Runs one compilation from source path to class file. The parser singleton is reset, then the
 * preprocessor finds the source and its output folder, the found file is parsed, and the main
 * class named like the file is checked with InterfaceWalker. Compile errors are counted on the
 * parser and collected in its error stream; any count stops the run before code generation.
 * Otherwise code is generated and the .vmf file written, with separate messages for size limits,
 * internal errors and plain write failures.
 */
#include "language/QelCompiler.h"

#include <filesystem>
#include <vector>

#include "language/CodeStream.h"
#include "language/InternalError.h"
#include "language/Preprocessor.h"
#include "language/QelParser.h"
#include "language/SymbolTable.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"
#include "util/assets/AssetTree.h"

namespace {

// The class file's path: the source's, with the extension ".vmf", in the program
// directory's output folder when the source names one.
std::string outputPath(const std::string& sourcePath, const std::string& outputDirectory)
{
    std::vector<std::string> parts;
    splitPath(sourcePath, parts);
    // The extension is replaced, so "cars/car.qel" maps to "cars/car.vmf".
    parts[3] = ".vmf";
    if (!outputDirectory.empty()) {
        std::string base = AssetTree::getInstance().getBaseDirectory();
        if (!base.empty() && base.back() == '/')
            base.pop_back();
        // With an output folder, the drive and directory of the source are replaced by the folder
        // below the program directory.
        parts[0].clear();
        parts[1] = base + "/" + outputDirectory;
    }
    return parts[0] + parts[1] + parts[2] + parts[3];
}

void writeError(QelParser& parser, const std::string& message)
{
    // Each message raises the error count by one, which later blocks code generation.
    parser.setErrorCount(parser.getErrorCount() + 1);
    parser.getErrorStream() << message << '\n';
}

} // namespace

int InterfaceWalker::enter(ClassSymbol& cls, int kind, bool isPublic)
{
    // Members that are not public expose nothing, so their types are not checked; the start class
    // and base classes are always entered.
    if (kind != Start && kind != Base && !isPublic)
        return Skip;
    // The visited flag stops cycles and checks each class only once; it is set even for a class
    // that then fails.
    if (cls.isVisited())
        return Skip;
    cls.setVisited(true);
    // A base class may be private, but any other class reached through the public interface must
    // be public.
    if (kind == Base || cls.isPublic())
        return Go;
    return Fail;
}

bool QelCompiler::compile(const std::string& sourcePath, std::string& errorText)
{
    CodeStream code;
    bool result = true;
    // The reset gives this compilation a fresh parser and fresh process-wide state.
    QelParser::reset();
    XMsg::loadMessages();
    std::string foundPath;
    try {
        foundPath = preprocess(sourcePath.c_str());
    } catch (const PreprocessorError& error) {
        errorText = "Couldn't open file '" + error.getPath() + "'\n";
        // Resetting again discards what the failed preprocess left on the parser.
        QelParser::reset();
        return false;
    }

    QelParser& parser = QelParser::getInstance();
    // The file the preprocessor found is parsed (it may be the include folder's copy).
    parser.parseFile(foundPath.c_str());

    std::vector<std::string> parts;
    splitPath(sourcePath, parts);
    const std::string& baseName = parts[2];
    // The main class is looked up by the file's base name without extension.
    ClassSymbol* mainClass = parser.getClassTable().findClass(baseName);
    if (mainClass == nullptr) {
        const std::string fileName = parser.getSourceFileName();
        writeError(parser, XMsg("MISSING_CLASS", xargHelper<std::string>("classname", baseName),
                                xargHelper<std::string>("filename", fileName))
                               .str());
    } else {
        // Marking the main class public lets its Start entry pass InterfaceWalker::enter.
        mainClass->setPublic(true);
        InterfaceWalker walker;
        if (!mainClass->walk(walker, ClassWalker::Start, true))
            writeError(parser, XMsg("INTERFACE_USES_PRIVATE_CLASS", xargHelper<std::string>("class", walker.mPath),
                                    xargHelper<std::string>("member", walker.mMember),
                                    xargHelper<std::string>("type", walker.mFailedClass))
                                   .str());
    }

    // Any counted error skips generation, so no class file is written.
    if (parser.getErrorCount() != 0) {
        errorText = parser.getErrorStream().str();
        result = false;
    } else if (!parser.generate(code)) {
        // An internal error: nothing that might be broken is written.
        errorText = "Internal compiler error while generating " + baseName + "\n";
        result = false;
    } else {
        const std::string path = outputPath(sourcePath, parser.getOutputDirectory());
        std::error_code ignored;
        // Directory creation errors are ignored; a failed write is reported below.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        // The count is taken before writing so that internal errors raised by the write can be
        // told apart.
        const uint32_t internalErrors = internalErrorCount();
        if (!code.writeVMFFile(path, *mainClass, parser.getClassTable(), parser.getSearchPath())) {
            const std::string& problem = code.limitProblem();
            if (!problem.empty())
                errorText = "Class " + baseName + " cannot be written: " + problem + "\n";
            else if (internalErrorCount() != internalErrors)
                errorText = "Internal compiler error while writing " + baseName + "\n";
            else
                errorText = "Couldn't write file '" + path + "'\n";
            result = false;
        }
    }
    // Every tree node of this compilation goes now.
    parser.getArena().clear();
    return result;
}
