#pragma once
// Reading a data file of list text: the whole file is one constant expression.

#include <string>

#include "macro/Value.h"

namespace Zumbrelo {

// The constant read, or nil after the messages of a failed reading ("Can't read file").
ObjectRef readDataFile(const std::string& path);

} // namespace Zumbrelo
