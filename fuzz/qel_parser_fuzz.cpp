// Fuzz harness: parses arbitrary bytes as a Qel source with a fresh compilation state.
#include <cstddef>
#include <cstdint>
#include <string>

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
    QelParser::reset();
    return 0;
}
