// Key translation: the editing keys, their numeric pad twins and the clipboard chords.

#include <gtest/gtest.h>

#include "KeyCodes.h"
#include "consoleui/TranslateKey.h"
#include "event/Event.h"

namespace {

using namespace keys;

// One table row: a scan code and modifier bits passed to translateKey, and the code it must
// return; an expected value equal to the scan code means the key passes through untouched.
struct KeyCase {
    int32_t scanCode;
    int32_t modifiers;
    int32_t expected;
};

} // namespace

// The rows pin the chord rules: on 210 shift alone gives Paste while control, with or without
// shift, gives Copy; on 211 shift gives Cut but control stays Delete; grey keys ignore kNum, while
// the pad twins translate only without it.
TEST(TranslateKeyTest, TableOfKeysAndChords)
{
    const KeyCase cases[] = {
        // Clipboard letters need control; shift alone or caps lock leave them letters.
        {45, 0, 45}, {45, kCtrl, editkey::Cut}, {45, kShift, 45},
        {46, 0, 46}, {46, kCtrl, editkey::Copy}, {46, kCtrl | kShift, editkey::Copy},
        {47, 0, 47}, {47, kCtrl, editkey::Paste}, {47, event::ModCapsLock, 47},
        // Grey keys, whatever the num lock.
        {199, 0, editkey::Home}, {199, kNum, editkey::Home},
        {200, 0, editkey::Up}, {201, 0, editkey::PageUp}, {203, 0, editkey::Left},
        {205, kNum, editkey::Right}, {207, 0, editkey::End}, {208, 0, editkey::Down},
        {209, kNum | kShift, editkey::PageDown},
        {210, 0, editkey::Insert}, {210, kShift, editkey::Paste}, {210, kCtrl, editkey::Copy},
        {210, kCtrl | kShift, editkey::Copy}, {210, kNum | kShift, editkey::Paste},
        {211, 0, editkey::Delete}, {211, kShift, editkey::Cut}, {211, kCtrl, editkey::Delete},
        {211, kNum | kShift, editkey::Cut},
        {28, 0, editkey::Enter}, {28, kNum, editkey::Enter},
        // Pad keys without num lock are their grey twins, chords included.
        {71, 0, editkey::Home}, {72, 0, editkey::Up}, {73, 0, editkey::PageUp},
        {75, 0, editkey::Left}, {77, 0, editkey::Right}, {79, 0, editkey::End},
        {80, 0, editkey::Down}, {81, 0, editkey::PageDown}, {82, 0, editkey::Insert},
        {82, kShift, editkey::Paste}, {82, kCtrl | kShift, editkey::Copy}, {83, 0, editkey::Delete},
        {83, kShift, editkey::Cut}, {156, 0, editkey::Enter},
        // Pad keys without a grey twin stay themselves.
        {74, 0, 74}, {76, 0, 76}, {78, 0, 78},
        // Anything else passes unchanged.
        {1, 0, 1}, {15, kCtrl, 15}, {30, kCtrl | kShift, 30}, {0, 0, 0}, {255, kCtrl, 255}, {4096, 0, 4096},
        {-1, 0, -1},
    };
    // EXPECT rather than ASSERT keeps the loop going, so one run lists every failing row, each
    // tagged with its scan code and modifiers.
    for (const KeyCase& c : cases)
        EXPECT_EQ(translateKey(c.scanCode, c.modifiers), c.expected)
            << "scan code " << c.scanCode << ", modifiers " << c.modifiers;
}

TEST(TranslateKeyTest, NumLockLeavesEveryPadKeyToTypeItsCharacter)
{
    // Every pad code from 71 to 83, including 74, 76 and 78, must come back unchanged under num
    // lock with any mix of shift and control.
    for (int32_t code = 71; code <= 83; ++code)
        for (int32_t mods : {kNum, kNum | kShift, kNum | kCtrl, kNum | kCtrl | kShift})
            EXPECT_EQ(translateKey(code, mods), code) << code << " with modifiers " << mods;
    EXPECT_EQ(translateKey(156, kNum), 156);
    EXPECT_EQ(translateKey(156, kNum | kCtrl), 156);
}

TEST(TranslateKeyTest, ModifierKeysAreTheNineLockAndShiftKeys)
{
    int count = 0;
    // Scanning all 256 codes for exactly nine hits, then naming the nine, makes both an extra code
    // and a missing one fail.
    for (int32_t code = 0; code < 256; ++code)
        count += isModifierKey(code) ? 1 : 0;
    EXPECT_EQ(count, 9);
    for (int32_t code : {29, 42, 54, 56, 58, 69, 70, 157, 184})
        EXPECT_TRUE(isModifierKey(code)) << code;
    EXPECT_FALSE(isModifierKey(F2_SCAN_CODE));
}
