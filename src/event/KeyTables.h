#pragma once
// The meaning of DirectInput scan codes: the character a key types in each lock and shift
// state, and the DirectInput key names ("DIK_A") with their codes.

#include <cstdint>
#include <string>

namespace event {

// The key-character table: one row of eight characters per scan code, one column per
// combination of num lock, caps lock and shift. 0: the key types nothing in that state.
class KeyCharTable {
public:
    // The column of the three flags (0: none; 1 num; 2 shift; 3 caps; 4 num+shift;
    // 5 num+caps; 6 caps+shift; 7 all).
    static int column(bool numLock, bool capsLock, bool shift);
    static char lookup(int32_t scanCode, bool numLock, bool capsLock, bool shift);
};

class DikNameTable {
public:
    static constexpr int32_t NAME_COUNT = 121;

    // The name of the low byte of the code; "UNKNOWN DirectInput Key" for a code without one.
    static const char* codeToName(int32_t code);
    // Exact, case-sensitive; leaves `code` alone when the name is not in the table.
    static bool nameToCode(const std::string& name, int32_t& code);
};

} // namespace event
