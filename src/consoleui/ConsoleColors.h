#pragma once
// The palette of console text: the 16 standard colours, then white for every index with
// the selection bit (16) set, which the text-box engine ORs into selected characters.

#include <cstdint>
#include <vector>

#include "util/Color.h"

class ConsoleColors {
public:
    // Created on first use; hands the selection bit to the text-box engine.
    static ConsoleColors& getInstance();

    const std::vector<Color>& getPalette() const { return mPalette; }
    // The entry of a code; codes past the palette give green, as coloured text does.
    Color colorAt(int index) const;
    static uint8_t whiteIndex() { return 8; }
    static uint8_t yellowIndex() { return 15; }
    static uint8_t greenIndex() { return 13; }

private:
    ConsoleColors();

    std::vector<Color> mPalette;
};
