// Fuzz harness: scans arbitrary bytes as Qel source until the end of input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "language/parser/QelScanner.h"
#include "language/parser/Tokens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QelScanner scanner(std::string(reinterpret_cast<const char*>(data), size));
    for (std::size_t i = 0; i <= size + 1; ++i) {
        if (scanner.next().token == qeltok::EndOfInput)
            break;
    }
    return 0;
}
