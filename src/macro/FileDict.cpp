#include "macro/FileDict.h"

#include <algorithm>

#include "macro/Engine.h"
#include "macro/Errors.h"
#include "macro/Machine.h"
#include "util/StringUtil.h"

namespace Zumbrelo {

namespace {

// A variable whose value holds the variable itself (c := (a => c)) is a cycle that the
// counts never free. The variables the template's code names die with the code, so their
// values go first; the engine-wide ones (speclist, globals) live on.
void breakVariables(const CodeChain& chain) noexcept
{
    Engine& engine = Engine::instance();
    for (const Opcode* op = chain.head.get(); op != nullptr; op = op->next.get()) {
        Object* var = op->value.get();
        if (isSymbol(var, SymType::Variable) && var != engine.speclist() && engine.globals().find(var->bytes) != var) {
            setVariable(var, nullptr);
        }
        if (op->subChain) {
            breakVariables(*op->subChain);
        }
    }
}

// Breaks the cycles of recursive functions (the code holds its own function symbol) and
// of the function's variables.
void discardFunctionCode(Object* function) noexcept
{
    if (isSymbol(function, SymType::Function) && function->function) {
        breakVariables(function->function->code);
        function->function->code.clear();
    }
}

void clearFunctions(SymTab* table) noexcept
{
    if (table != nullptr) {
        table->forEach(discardFunctionCode);
    }
}

// Drive, directory, name and extension decide where a template comes from.
std::unique_ptr<TemplateSource> openTemplate(const std::string& path)
{
    std::vector<std::string> parts;
    splitPath(path, parts);
    const std::string drive = parts.size() > 0 ? parts[0] : std::string();
    std::string directory = parts.size() > 1 ? parts[1] : std::string();
    const size_t firstNonDot = directory.find_first_not_of('.');
    directory = firstNonDot == std::string::npos ? std::string() : directory.substr(firstNonDot);
    if (directory.empty()) {
        return nullptr;
    }
    if (drive.empty() && directory[0] != '/' && directory[0] != '\\') {
        return openGamePath(path);
    }
    return openFilesystemPath(path);
}

} // namespace

void FileDict::discardCode() noexcept
{
    breakVariables(mainChain);
    breakVariables(staticChain);
    clearFunctions(functionTable.get());
    clearFunctions(localTable.get());
    for (ObjectRef& f : staticFunctions) {
        discardFunctionCode(f.get());
    }
    staticFunctions.clear();
    mainChain.clear();
    staticChain.clear();
    breakline.release();
    functionTable.reset();
    localTable.reset();
}

FileDictionary::~FileDictionary() { clear(); }

FileDict* FileDictionary::find(const std::string& path) const
{
    for (const auto& entry : mEntries) {
        if (compareNoCase(entry->name, path) == 0) {
            return entry.get();
        }
    }
    return nullptr;
}

FileDict* FileDictionary::open(const std::string& path)
{
    if (FileDict* found = find(path)) {
        return found;
    }
    auto entry = std::make_unique<FileDict>();
    entry->name = path;
    entry->file = openTemplate(path);
    if (!entry->file) {
        warning("unable to open file \"%s\".", {path});
    }
    mEntries.insert(mEntries.begin(), std::move(entry));
    return mEntries.front().get();
}

void FileDictionary::remove(FileDict* entry) noexcept
{
    auto it = std::find_if(mEntries.begin(), mEntries.end(),
                           [entry](const auto& e) { return e.get() == entry; });
    if (it != mEntries.end()) {
        (*it)->discardCode();
        mEntries.erase(it);
    }
}

void FileDictionary::markAllFree() noexcept
{
    for (auto& entry : mEntries) {
        entry->inUse = false;
    }
}

void FileDictionary::clear() noexcept
{
    for (auto& entry : mEntries) {
        entry->discardCode();
    }
    mEntries.clear();
}

} // namespace Zumbrelo
