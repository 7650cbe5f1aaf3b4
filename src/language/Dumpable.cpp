/*
 * Keeps the shared dump indentation in a function-local static and turns an object's runtime type
 * into a readable name for dumpClassName.
 */
#include "language/Dumpable.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

std::string& dumpIndent()
{
    static std::string indent;
    return indent;
}

std::string dumpTypeName(const Dumpable& object)
{
    const char* mangled = typeid(object).name();
    int status = 0;
    // The demangler allocates with malloc, so std::free releases the result. On failure the
    // mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

void Dumpable::dumpClassName() const
{
    DumpLevel level;
    debugstream << level.outer() << dumpTypeName(*this) << std::endl;
}
