// Fuzz harness: parses arbitrary bytes as a Qel source with a fresh compilation state;
// a source without errors that declares the class Run is also generated and written.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "language/CodeStream.h"
#include "language/SymbolTable.h"

#include "language/CompilerError.h"
#include "language/QelParser.h"
#include "language/parser/QelYaccClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QelParser::reset();
    {
        QelYaccClass parser(std::string(reinterpret_cast<const char*>(data), size));
        try {
            parser.parse();
        } catch (const CompilerError&) {
        }
    }
    QelParser& compilation = QelParser::getInstance();
    ClassSymbol* run = compilation.getClassTable().findClass("Run");
    if (compilation.getErrorCount() == 0 && run != nullptr) {
        CodeStream code;
        if (compilation.generate(code)) {
            std::ostringstream out;
            code.writeVMF(out, *run, compilation.getClassTable(), compilation.getSearchPath());
        }
    }
    QelParser::reset();
    return 0;
}
