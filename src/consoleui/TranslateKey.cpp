/*
 * Maps a scan code and modifier bits to an editing key code in two stages. Numeric pad keys first
 * either return untouched when num lock is set or are rewritten to the grey key they stand for.
 * The grey keys, Enter and the Control or Shift clipboard chords then become editkey codes. Any
 * other code, including X, C and V without Control, comes back as its own scan code.
 */
#include "consoleui/TranslateKey.h"

#include "event/Event.h"

namespace {

// DirectInput codes of the keys the editors use.
constexpr int32_t DIK_RETURN = 28;
constexpr int32_t DIK_X = 45;
constexpr int32_t DIK_C = 46;
constexpr int32_t DIK_V = 47;
constexpr int32_t DIK_NUMPAD7 = 71;
constexpr int32_t DIK_NUMPAD8 = 72;
constexpr int32_t DIK_NUMPAD9 = 73;
constexpr int32_t DIK_NUMPAD4 = 75;
constexpr int32_t DIK_NUMPAD6 = 77;
constexpr int32_t DIK_NUMPAD1 = 79;
constexpr int32_t DIK_NUMPAD2 = 80;
constexpr int32_t DIK_NUMPAD3 = 81;
constexpr int32_t DIK_NUMPAD0 = 82;
constexpr int32_t DIK_DECIMAL = 83;
constexpr int32_t DIK_NUMPADENTER = 156;
constexpr int32_t DIK_HOME = 199;
constexpr int32_t DIK_UP = 200;
constexpr int32_t DIK_PRIOR = 201;
constexpr int32_t DIK_LEFT = 203;
constexpr int32_t DIK_RIGHT = 205;
constexpr int32_t DIK_END = 207;
constexpr int32_t DIK_DOWN = 208;
constexpr int32_t DIK_NEXT = 209;
constexpr int32_t DIK_INSERT = 210;
constexpr int32_t DIK_DELETE = 211;

// The range also takes in 74, 76 and 78, which padToGrey has no case for and so leaves as they
// are.
bool isPadKey(int32_t scanCode)
{
    return (scanCode >= DIK_NUMPAD7 && scanCode <= DIK_DECIMAL) || scanCode == DIK_NUMPADENTER;
}

// The grey key a numeric pad key stands for with num lock off.
int32_t padToGrey(int32_t scanCode)
{
    switch (scanCode) {
    case DIK_NUMPAD7: return DIK_HOME;
    case DIK_NUMPAD8: return DIK_UP;
    case DIK_NUMPAD9: return DIK_PRIOR;
    case DIK_NUMPAD4: return DIK_LEFT;
    case DIK_NUMPAD6: return DIK_RIGHT;
    case DIK_NUMPAD1: return DIK_END;
    case DIK_NUMPAD2: return DIK_DOWN;
    case DIK_NUMPAD3: return DIK_NEXT;
    case DIK_NUMPAD0: return DIK_INSERT;
    case DIK_DECIMAL: return DIK_DELETE;
    case DIK_NUMPADENTER: return DIK_RETURN;
    default: return scanCode;
    }
}

} // namespace

int32_t translateKey(int32_t scanCode, int32_t modifiers)
{
    const bool control = (modifiers & event::ModCtrl) != 0;
    const bool shift = (modifiers & event::ModShift) != 0;
    // With num lock set a pad key returns before the switch, so even Control with pad 0 gives the
    // bare scan code and not Copy.
    if (isPadKey(scanCode)) {
        if ((modifiers & event::ModNumLock) != 0)
            return scanCode;
        // Example: NUMPAD1 (79) without num lock becomes DIK_END (207) and then End in the switch;
        // NUMPADENTER becomes DIK_RETURN and so Enter.
        scanCode = padToGrey(scanCode);
    }

    switch (scanCode) {
    // Without Control these letters come back as their own scan codes, so they can still be typed.
    case DIK_X: return control ? editkey::Cut : scanCode;
    case DIK_C: return control ? editkey::Copy : scanCode;
    case DIK_V: return control ? editkey::Paste : scanCode;
    case DIK_HOME: return editkey::Home;
    case DIK_UP: return editkey::Up;
    case DIK_PRIOR: return editkey::PageUp;
    case DIK_LEFT: return editkey::Left;
    case DIK_RIGHT: return editkey::Right;
    case DIK_END: return editkey::End;
    case DIK_DOWN: return editkey::Down;
    case DIK_NEXT: return editkey::PageDown;
    case DIK_INSERT:
        // Control first: Control+Shift+Insert copies.
        if (control)
            return editkey::Copy;
        // Shift alone gives Paste; Insert with no modifier gives Insert.
        return shift ? editkey::Paste : editkey::Insert;
    // Control is ignored on Delete: Shift, with or without Control, gives Cut, otherwise Delete.
    case DIK_DELETE: return shift ? editkey::Cut : editkey::Delete;
    case DIK_RETURN: return editkey::Enter;
    default: return scanCode;
    }
}

// Takes no modifier bits and does no pad translation: it only checks the raw code against this
// fixed set.
bool isModifierKey(int32_t scanCode)
{
    switch (scanCode) {
    case 29:  // left control
    case 42:  // left shift
    case 54:  // right shift
    case 56:  // left alt
    case 58:  // caps lock
    case 69:  // num lock
    case 70:  // scroll lock
    case 157: // right control
    case 184: // right alt
        return true;
    default:
        return false;
    }
}
