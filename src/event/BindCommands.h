#pragma once
// The developer console commands "bind" and "unbind", which attach console command lines
// to keys named by their DirectInput names without the "DIK_" prefix ("bind f1 exec x").

#include <string>

namespace event {

// Registers both commands (idempotent). Keyboard::getInstance calls it.
void registerKeyBindingCommands();

// "DIK_" + the upper-cased argument: the table name a key argument stands for.
std::string keyNameFromArgument(const std::string& argument);

} // namespace event
