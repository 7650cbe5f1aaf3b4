#pragma once
// The template file dictionary: one entry per template or data file opened, newest first.

#include <memory>
#include <string>
#include <vector>

#include "macro/Code.h"
#include "macro/SymTab.h"
#include "macro/TemplateSource.h"

namespace Zumbrelo {

struct FileDict {
    std::string name;
    std::unique_ptr<TemplateSource> file;   // stays open: text lines are read again at run time
    std::unique_ptr<SymTab> functionTable;  // FUNCTION definitions, kept after compilation
    std::unique_ptr<SymTab> localTable;     // during compilation only
    CodeChain mainChain;
    CodeChain staticChain;
    ObjectRef breakline;
    std::vector<ObjectRef> staticFunctions; // kept to break their cycles when discarded
    bool breaklineInherited = false;
    bool inUse = false;
    bool compiled = false;
    bool failed = false;
    bool staticRun = false;

    // Empties the compiled code and tables; breaks the cycles of recursive functions.
    void discardCode() noexcept;
};

class FileDictionary {
public:
    FileDictionary() = default;
    ~FileDictionary();
    FileDictionary(const FileDictionary&) = delete;
    FileDictionary& operator=(const FileDictionary&) = delete;

    // Found by name without regard to case, or made (trying to open the file).
    FileDict* open(const std::string& path);
    FileDict* find(const std::string& path) const;
    void remove(FileDict* entry) noexcept;
    void clear() noexcept;
    // After a failure: no entry stays marked in use.
    void markAllFree() noexcept;

private:
    std::vector<std::unique_ptr<FileDict>> mEntries; // newest first
};

} // namespace Zumbrelo
