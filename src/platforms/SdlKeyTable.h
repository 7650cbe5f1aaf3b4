#pragma once
// The one fixed table from SDL scan codes to the DirectInput key codes that key
// bindings, the key tables and scripts use.

#include <cstdint>

// The DirectInput code of an SDL scan code; 0 for a key without one.
uint8_t dikFromSdlScancode(int scancode);
