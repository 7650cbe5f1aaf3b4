#pragma once
// The game's own Qel classes (data/qel) compiled as the build's qel-bootstrap step does,
// in the order of data/qel/order.txt, into this test process's program directory; then the
// test-only classes of tests/data/qel on top of them. Done once per process.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "KeptFolders.h"
#include "language/QelCompiler.h"
#include "language/QelParser.h"
#include "system/SystemObject.h"
#include "vm/VmCodeManager.h"
#include "vm/loading/LoadingTestSupport.h"

namespace qeltest {

inline std::filesystem::path sourceDirectory() { return OMBRIX_SOURCE_DIR; }

// The classes of an order file, as <Folder>/<Class>; blank lines and "#" notes skipped.
inline std::vector<std::string> readOrder(const std::filesystem::path& file)
{
    std::vector<std::string> classes;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            classes.push_back(line);
    return classes;
}

inline std::vector<std::string> shippedOrder() { return readOrder(sourceDirectory() / "data/qel/order.txt"); }

// Copies every source below `from` into the same folder below the program directory.
inline void copySources(const std::filesystem::path& from)
{
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        if (entry.path().extension() != ".qel")
            continue;
        const fs::path target = fs::path(vmtest::programDirectory()) / fs::relative(entry.path(), from);
        fs::create_directories(target.parent_path());
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
}

// The error text of each class compiled, by <Folder>/<Class>; empty when it compiled.
inline const std::map<std::string, std::string>& compiledClasses()
{
    static const std::map<std::string, std::string> errorsByClass = [] {
        namespace fs = std::filesystem;
        const fs::path program = vmtest::programDirectory();
        fs::create_directories(program / "text");
        for (const char* text : {"english.txt", "reservedWords.txt"})
            fs::copy_file(sourceDirectory() / "data/text" / text, program / "text" / text,
                          fs::copy_options::overwrite_existing);
        copySources(sourceDirectory() / "data/qel");
        copySources(sourceDirectory() / "tests/data/qel");
        SystemObject* registry = SystemObject::getInstance();
        registry->generateHeaders((program / "Include").string());
        VmCodeManager::getInstance()->setNativeRegistry(registry);

        std::vector<std::string> order = shippedOrder();
        for (const std::string& extra : readOrder(sourceDirectory() / "tests/data/qel/order.txt"))
            order.push_back(extra);
        std::map<std::string, std::string> errors;
        for (const std::string& name : order) {
            std::string text;
            QelCompiler compiler;
            if (!compiler.compile((program / (name + ".qel")).string(), text) && text.empty())
                text = "failed without an error text";
            errors[name] = text;
            QelParser::reset();
        }
        testsupport::keepFolder(program.string()); // each test starts from the compiled classes
        return errors;
    }();
    return errorsByClass;
}

} // namespace qeltest
