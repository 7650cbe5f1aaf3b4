#pragma once
// What the machine knows of the native system objects: one script-callable native function,
// and the registry that answers which classes are system classes and which native table
// belongs to an access mask. The registry itself lives with the native objects; the class
// manager is handed one (VmCodeManager::setNativeRegistry), so this module never links
// against them.

#include <cstdint>
#include <string>
#include <vector>

class VirtualMachine;

struct SystemFunction {
    // Pops the object and then its arguments, pushes its result.
    using Handler = void (*)(VirtualMachine& machine);

    std::string name; // matched byte for byte against method names
    std::string params;
    std::string result;
    std::string description;
    Handler handler = nullptr;
    uint32_t access = 0;
};

// The natives of one system class; an entry's position is the one-byte INVOKENATIVE operand.
using SystemFunctionTable = std::vector<SystemFunction>;

class NativeRegistry {
public:
    virtual ~NativeRegistry() = default;
    // True for a system class name (ignoring case) other than "GeneralSystemObject".
    virtual bool isNativeBaseClass(const std::string& name) const = 0;
    // The system class's access bit, 0 for any other name.
    virtual uint32_t accessSpecifierForClass(const std::string& name) const = 0;
    // The table of the system class whose bit is the mask's highest; null when none.
    virtual const SystemFunctionTable* getFunctionTable(uint32_t accessSpecifier) const = 0;
};
