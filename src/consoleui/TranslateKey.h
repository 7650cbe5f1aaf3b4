#pragma once
// Turns a DirectInput key and the keyboard's modifier bits into the editing key codes the
// text widgets act on; every other key passes through as its scan code.

#include <cstdint>

namespace editkey {
inline constexpr int32_t Home = 4096;
inline constexpr int32_t Up = 4097;
inline constexpr int32_t PageUp = 4098;
inline constexpr int32_t Left = 4099;
inline constexpr int32_t Right = 4100;
inline constexpr int32_t End = 4101;
inline constexpr int32_t Down = 4102;
inline constexpr int32_t PageDown = 4103;
inline constexpr int32_t Insert = 4104;
inline constexpr int32_t Delete = 4105;
inline constexpr int32_t Enter = 4106;
inline constexpr int32_t Copy = 4107;
inline constexpr int32_t Cut = 4108;
inline constexpr int32_t Paste = 4109;
} // namespace editkey

// `modifiers` uses event::ModifierBits (shift 1, control 8, num lock 16). With num lock on,
// the numeric pad keys (71 to 83 and 156) come back unchanged so that they type digits.
int32_t translateKey(int32_t scanCode, int32_t modifiers);

// The keys that only change the modifiers (control, shift and alt on both sides, caps,
// num and scroll lock): the text widgets take them and do nothing.
bool isModifierKey(int32_t scanCode);
// F2, which the text widgets leave unused.
inline constexpr int32_t F2_SCAN_CODE = 60;
