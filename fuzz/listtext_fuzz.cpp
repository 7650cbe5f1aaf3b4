// List text of arbitrary bytes: read as a data file through a file-system path and through
// the asset tree, which must agree; what reads is printed in both forms, read back and
// printed again, and must come out the same.

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "macro/List.h"
#include "macro/Printer.h"

namespace {

std::string pretty(Zumbrelo::Object* value)
{
    std::ostringstream out;
    Zumbrelo::printPretty(out, value, 0);
    return out.str();
}

// Reads text back and compares its printing.
void expectRoundTrip(const std::string& path, const std::string& text, bool prettyForm)
{
    fuzz::writeFile(path, text);
    Zumbrelo::List back;
    std::ostringstream messages;
    back.readFile(path, messages);
    const std::string again = prettyForm ? pretty(back.head()) : Zumbrelo::compactText(back.head());
    if (again != text) {
        std::fprintf(stderr, "list text changed on the way back:\n%s\n---- read back as:\n%s\n---- messages:\n%s\n",
                     text.c_str(), again.c_str(), messages.str().c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    const std::string path = fuzz::workDirectory() + "/data.wst";
    fuzz::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    Zumbrelo::List list;
    std::ostringstream messages;
    const bool read = list.readFile(path, messages);
    const std::string gamePath = "fuzz/data.wst";
    fuzz::writeFile(fuzz::programDirectory() + "/" + gamePath, std::string_view(reinterpret_cast<const char*>(data), size));
    Zumbrelo::List throughTree;
    std::ostringstream treeMessages;
    const bool treeRead = throughTree.readFile(gamePath, treeMessages);
    if (read != treeRead || Zumbrelo::compactText(list.head()) != Zumbrelo::compactText(throughTree.head())) {
        std::fprintf(stderr, "the asset tree reads %s, the file system %s\n",
                     Zumbrelo::compactText(throughTree.head()).c_str(), Zumbrelo::compactText(list.head()).c_str());
        std::abort();
    }
    if (read) {
        expectRoundTrip(path, pretty(list.head()), true);
        expectRoundTrip(path, Zumbrelo::compactText(list.head()), false);
    }
    fuzz::clearDirectory(fuzz::workDirectory());
    return 0;
}
