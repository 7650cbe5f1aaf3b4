#pragma once
// The DirectInput scan codes and the modifier bits that the console tests press.

#include <cstdint>

#include "event/Event.h"

namespace keys {

inline constexpr int32_t kEscape = 1, kBackspace = 14, kTab = 15, kEnter = 28, kA = 30, kLeftShift = 42, kX = 45,
                         kC = 46, kV = 47, kComma = 51, kSpace = 57, kF1 = 59, kF2 = 60, kHome = 199, kUp = 200,
                         kPageUp = 201, kLeft = 203, kRight = 205, kEnd = 207, kDown = 208, kPageDown = 209,
                         kInsert = 210, kDelete = 211;
inline constexpr int32_t kShift = event::ModShift, kCtrl = event::ModCtrl, kNum = event::ModNumLock;

} // namespace keys
