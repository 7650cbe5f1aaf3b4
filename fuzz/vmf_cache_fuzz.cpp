// Fuzz harness: reads arbitrary bytes as the class file of "Fuzz" through the compiler's
// interface cache and turns what it read into symbols.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "language/SymbolTable.h"
#include "language/Types.h"
#include "language/VMFCache.h"
#include "vm/NameTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TypeList::instance().reset();
    {
        VMFCache cache;
        ClassSymbolTable classes(&cache);
        std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
        try {
            RCPtr<VMFClass> cls = cache.lookupClass("Fuzz", stream, "Fuzz.vmf", classes);
            if (cls)
                cls->makeSymbol(TypeList::instance(), classes);
        } catch (const nametableKeyNotFound&) {
        } catch (const nametableIndexRange&) {
        }
    }
    TypeList::instance().reset();
    return 0;
}
