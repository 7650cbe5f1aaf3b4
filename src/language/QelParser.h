#pragma once
// The state of one compilation: the error count and stream of its compile errors, the
// interface cache of other classes, the class table, the class being declared, the output
// directory, and the owner of every syntax-tree node. QelParser::reset at the start of
// each compilation makes the next one start from a fresh instance.

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "language/SymbolTable.h"
#include "language/TreeArena.h"
#include "language/VMFCache.h"

class CodeStream;

class QelParser {
public:
    // Created on first use.
    static QelParser& getInstance();
    // Deletes the instance if there is one and resets the compiler's process-wide state.
    static void reset();

    ~QelParser();
    QelParser(const QelParser&) = delete;
    QelParser& operator=(const QelParser&) = delete;

    int32_t getErrorCount() const { return mErrorCount; }
    void setErrorCount(int32_t count) { mErrorCount = count; }
    std::ostringstream& getErrorStream() { return mErrorStream; }
    ClassSymbolTable& getClassTable() { return *mClassTable; }
    VMFCache& getClassCache() { return *mClassCache; }
    TreeArena& getArena() { return mArena; }

    // Reports "mCurrentClass" and answers null when no class is being declared.
    ClassSymbol* getCurrentClass() const;
    void setCurrentClass(ClassSymbol* cls) { mCurrentClass = cls; }

    const std::string& getOutputDirectory() const { return mOutputDirectory; }
    void setOutputDirectory(const std::string& directory) { mOutputDirectory = directory; }

    // The interface cache's search path, joined with ";".
    std::string getSearchPath() const;
    // Set by the parse, and earlier by the preprocessor when it reports an error.
    void setSourcePath(const std::string& path) { mSourcePath = path; }
    // The source path with the extension ".qel"; the text is overwritten by the next call.
    const char* getSourceFileName() const;

    // Parses the source: 0 when the parse ran (with or without compile errors), -2 when the
    // source could not be read, the parser itself failed or it gave up after a syntax error
    // (then counted as an error); the reason goes to the log as "parser error '...'".
    int32_t parseFile(const char* sourcePath);
    // Generates the code of every class of the class table; false when an internal error
    // was reported on the way (no class file may then be written).
    bool generate(CodeStream& code);

private:
    QelParser();

    int32_t mErrorCount = 0;
    std::string mSourcePath;
    std::unique_ptr<VMFCache> mClassCache;
    std::unique_ptr<ClassSymbolTable> mClassTable;
    ClassSymbol* mCurrentClass = nullptr;
    std::string mOutputDirectory;
    std::ostringstream mErrorStream;
    TreeArena mArena;
};

// Restarts the label numbering and listing width of the code writer and the type list.
void resetCompilerGlobals();
