/*
 * Builds the scan-code-to-character table behind KeyCharTable at compile time and holds the
 * DirectInput name list behind DikNameTable. CharTable gives each scan code one eight-column Row,
 * filled by four row builders: letters, keys with a shifted symbol, keypad keys, and keys that
 * type the same in every state. Rows never assigned stay all zero. lookup picks the row by scan
 * code and the column through column(), which maps the three flags onto the column order the
 * builders use. Both name look-ups scan DikNames from the start.
 */
#include "event/KeyTables.h"

#include <array>

namespace event {

namespace {

// DikNames is sized by NAME_COUNT, so adding a key name here also needs NAME_COUNT raised in the
// header.
struct DikName {
    // A scan code in 0..255; codeToName compares it with the low byte of the code it is given.
    int32_t code;
    // A string literal, handed back to callers of codeToName as is.
    const char* name;
};

// The DirectInput key names in code order.
const DikName DikNames[DikNameTable::NAME_COUNT] = {
    {0x01, "DIK_ESCAPE"},
    {0x02, "DIK_1"},
    {0x03, "DIK_2"},
    {0x04, "DIK_3"},
    {0x05, "DIK_4"},
    {0x06, "DIK_5"},
    {0x07, "DIK_6"},
    {0x08, "DIK_7"},
    {0x09, "DIK_8"},
    {0x0A, "DIK_9"},
    {0x0B, "DIK_0"},
    {0x0C, "DIK_MINUS"},
    {0x0D, "DIK_EQUALS"},
    {0x0E, "DIK_BACK"},
    {0x0F, "DIK_TAB"},
    {0x10, "DIK_Q"},
    {0x11, "DIK_W"},
    {0x12, "DIK_E"},
    {0x13, "DIK_R"},
    {0x14, "DIK_T"},
    {0x15, "DIK_Y"},
    {0x16, "DIK_U"},
    {0x17, "DIK_I"},
    {0x18, "DIK_O"},
    {0x19, "DIK_P"},
    {0x1A, "DIK_LBRACKET"},
    {0x1B, "DIK_RBRACKET"},
    {0x1C, "DIK_RETURN"},
    {0x1D, "DIK_LCONTROL"},
    {0x1E, "DIK_A"},
    {0x1F, "DIK_S"},
    {0x20, "DIK_D"},
    {0x21, "DIK_F"},
    {0x22, "DIK_G"},
    {0x23, "DIK_H"},
    {0x24, "DIK_J"},
    {0x25, "DIK_K"},
    {0x26, "DIK_L"},
    {0x27, "DIK_SEMICOLON"},
    {0x28, "DIK_APOSTROPHE"},
    {0x29, "DIK_GRAVE"},
    {0x2A, "DIK_LSHIFT"},
    {0x2B, "DIK_BACKSLASH"},
    {0x2C, "DIK_Z"},
    {0x2D, "DIK_X"},
    {0x2E, "DIK_C"},
    {0x2F, "DIK_V"},
    {0x30, "DIK_B"},
    {0x31, "DIK_N"},
    {0x32, "DIK_M"},
    {0x33, "DIK_COMMA"},
    {0x34, "DIK_PERIOD"},
    {0x35, "DIK_SLASH"},
    {0x36, "DIK_RSHIFT"},
    {0x37, "DIK_MULTIPLY"},
    {0x38, "DIK_LMENU"},
    {0x39, "DIK_SPACE"},
    {0x3A, "DIK_CAPITAL"},
    {0x3B, "DIK_F1"},
    {0x3C, "DIK_F2"},
    {0x3D, "DIK_F3"},
    {0x3E, "DIK_F4"},
    {0x3F, "DIK_F5"},
    {0x40, "DIK_F6"},
    {0x41, "DIK_F7"},
    {0x42, "DIK_F8"},
    {0x43, "DIK_F9"},
    {0x44, "DIK_F10"},
    {0x45, "DIK_NUMLOCK"},
    {0x46, "DIK_SCROLL"},
    {0x47, "DIK_NUMPAD7"},
    {0x48, "DIK_NUMPAD8"},
    {0x49, "DIK_NUMPAD9"},
    {0x4A, "DIK_SUBTRACT"},
    {0x4B, "DIK_NUMPAD4"},
    {0x4C, "DIK_NUMPAD5"},
    {0x4D, "DIK_NUMPAD6"},
    {0x4E, "DIK_ADD"},
    {0x4F, "DIK_NUMPAD1"},
    {0x50, "DIK_NUMPAD2"},
    {0x51, "DIK_NUMPAD3"},
    {0x52, "DIK_NUMPAD0"},
    {0x53, "DIK_DECIMAL"},
    {0x57, "DIK_F11"},
    {0x58, "DIK_F12"},
    {0x64, "DIK_F13"},
    {0x65, "DIK_F14"},
    {0x66, "DIK_F15"},
    {0x70, "DIK_KANA"},
    {0x79, "DIK_CONVERT"},
    {0x7B, "DIK_NOCONVERT"},
    {0x7D, "DIK_YEN"},
    {0x8D, "DIK_NUMPADEQUALS"},
    {0x90, "DIK_CIRCUMFLEX"},
    {0x91, "DIK_AT"},
    {0x92, "DIK_COLON"},
    {0x93, "DIK_UNDERLINE"},
    {0x94, "DIK_KANJI"},
    {0x95, "DIK_STOP"},
    {0x96, "DIK_AX"},
    {0x97, "DIK_UNLABELED"},
    {0x9C, "DIK_NUMPADENTER"},
    {0x9D, "DIK_RCONTROL"},
    {0xB3, "DIK_NUMPADCOMMA"},
    {0xB5, "DIK_DIVIDE"},
    {0xB7, "DIK_SYSRQ"},
    {0xB8, "DIK_RMENU"},
    {0xC5, "DIK_PAUSE"},
    {0xC7, "DIK_HOME"},
    {0xC8, "DIK_UP"},
    {0xC9, "DIK_PRIOR"},
    {0xCB, "DIK_LEFT"},
    {0xCD, "DIK_RIGHT"},
    {0xCF, "DIK_END"},
    {0xD0, "DIK_DOWN"},
    {0xD1, "DIK_NEXT"},
    {0xD2, "DIK_INSERT"},
    {0xD3, "DIK_DELETE"},
    {0xDB, "DIK_LWIN"},
    {0xDC, "DIK_RWIN"},
    {0xDD, "DIK_APPS"},
};

using Row = std::array<char, 8>;

// Four kinds of rows, each one rule over the eight columns.
constexpr Row letterRow(char lower)
{
    // Expects a lowercase ASCII letter: 'q' gives 'Q'.
    const char upper = static_cast<char>(lower - 'a' + 'A');
    // Upper case exactly when one of shift and caps lock is on; num lock never matters. For 'q',
    // shift alone (column 2) gives 'Q' and caps plus shift (column 6) gives 'q'.
    return {lower, lower, upper, upper, upper, upper, lower, lower};
}

constexpr Row shiftedRow(char plain, char shifted)
{
    // The shifted symbol follows shift alone, and caps lock is ignored: '1' gives '!' in columns
    // 2, 4, 6 and 7 and '1' everywhere else.
    return {plain, plain, shifted, plain, shifted, plain, shifted, shifted};
}

constexpr Row keypadRow(char c)
{
    // Types only with num lock on and shift off (columns 1 and 5); with num lock and shift
    // together, keypad 7 types nothing.
    return {0, c, 0, 0, 0, c, 0, 0};
}

constexpr Row sameRow(char c)
{
    return {c, c, c, c, c, c, c, c};
}

// A literal type so that KeyChars can be constexpr; rows{} zero-fills all 256 rows before the
// constructor assigns any.
struct CharTable {
    std::array<Row, 256> rows{};

    constexpr CharTable()
    {
        // Each letter row's scan codes run consecutively: q..p from 0x10, a..l from 0x1E, z..m
        // from 0x2C. Each loop bound equals its string's length, without the terminator.
        const char* const letters = "qwertyuiop";
        for (int k = 0; k < 10; ++k)
            rows[0x10 + k] = letterRow(letters[k]);
        const char* const middle = "asdfghjkl";
        for (int k = 0; k < 9; ++k)
            rows[0x1E + k] = letterRow(middle[k]);
        const char* const bottom = "zxcvbnm";
        for (int k = 0; k < 7; ++k)
            rows[0x2C + k] = letterRow(bottom[k]);

        // Scan codes 0x02..0x0D are 1 through 0, then minus and equals; digits[k] and
        // digitsShifted[k] pair up, e.g. k = 11 sets 0x0D to '=' and '+'.
        const char* const digits = "1234567890-=";
        const char* const digitsShifted = "!@#$%^&*()_+";
        for (int k = 0; k < 12; ++k)
            rows[0x02 + k] = shiftedRow(digits[k], digitsShifted[k]);
        rows[0x1A] = shiftedRow('[', '{');
        rows[0x1B] = shiftedRow(']', '}');
        rows[0x27] = shiftedRow(';', ':');
        rows[0x28] = shiftedRow('\'', '"');
        rows[0x29] = shiftedRow('`', '~');
        rows[0x2B] = shiftedRow('\\', '|');
        rows[0x33] = shiftedRow(',', '<');
        rows[0x34] = shiftedRow('.', '>');
        rows[0x35] = shiftedRow('/', '?');

        // The keypad codes are not contiguous: 0x4A and 0x4E, keypad minus and plus, sit among
        // them and get sameRow below.
        rows[0x47] = keypadRow('7');
        rows[0x48] = keypadRow('8');
        rows[0x49] = keypadRow('9');
        rows[0x4B] = keypadRow('4');
        rows[0x4C] = keypadRow('5');
        rows[0x4D] = keypadRow('6');
        rows[0x4F] = keypadRow('1');
        rows[0x50] = keypadRow('2');
        rows[0x51] = keypadRow('3');
        rows[0x52] = keypadRow('0');
        rows[0x53] = keypadRow('.');

        // 27 is the ASCII escape character, so Escape types it in every state.
        rows[0x01] = sameRow(27);
        rows[0x37] = sameRow('*');
        rows[0x4A] = sameRow('-');
        rows[0x4E] = sameRow('+');
        rows[0x39] = sameRow(' ');
        // The keypad divide key (DIK_DIVIDE); the main slash at 0x35 is a shifted row above.
        rows[0xB5] = sameRow('/');
    }
};

// Constant-initialised, so lookup can read it even during other static initialisation.
constexpr CharTable KeyChars;

} // namespace

int KeyCharTable::column(bool numLock, bool capsLock, bool shift)
{
    // Indexed by num lock + 2 * caps lock + 4 * shift.
    static constexpr int Columns[8] = {0, 1, 3, 5, 2, 4, 6, 7};
    // The flags form a three-bit index, which Columns maps to the builders' column order: shift
    // alone is index 4, column 2; caps lock alone is index 2, column 3.
    return Columns[(numLock ? 1 : 0) + (capsLock ? 2 : 0) + (shift ? 4 : 0)];
}

char KeyCharTable::lookup(int32_t scanCode, bool numLock, bool capsLock, bool shift)
{
    // Keeps the row index inside the 256 rows; a negative or larger code types nothing.
    if (scanCode < 0 || scanCode > 255)
        return 0;
    return KeyChars.rows[static_cast<std::size_t>(scanCode)][static_cast<std::size_t>(column(numLock, capsLock, shift))];
}

const char* DikNameTable::codeToName(int32_t code)
{
    // Only the low byte is compared, so 0x11E is named like 0x1E, "DIK_A". A code whose low byte
    // is missing from the list, such as 0x54, falls through to the fixed text.
    const int32_t low = code & 0xff;
    for (const DikName& entry : DikNames)
        if (entry.code == low)
            return entry.name;
    return "UNKNOWN DirectInput Key";
}

bool DikNameTable::nameToCode(const std::string& name, int32_t& code)
{
    // Returns on the first entry whose name matches, writing its code.
    for (const DikName& entry : DikNames) {
        if (name == entry.name) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

} // namespace event
