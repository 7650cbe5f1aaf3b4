#pragma once
// Running compiled templates: entering templates, executing code chains, calling template
// functions.

#include <cstdint>
#include <string>

namespace Zumbrelo {

struct CodeChain;
struct Object;

// Enters the template and flushes the output areas; any error becomes the fatal error
// "Code generation aborted.". Answers the highest warning level.
int32_t runTemplateFile(const std::string& path);
void enterTemplate(const std::string& path);
void execute(const CodeChain& chain);
// The argument list is on the operand stack; the result is left there.
void callFunction(Object* function);
// After a failed run or reading: no frame, stack entry, include entry or in-use mark left.
void resetRunState() noexcept;

} // namespace Zumbrelo
