#pragma once
// A display mode and the matching of requested modes against a mode list.

#include <cstdint>
#include <vector>

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;        // colour depth in bits per pixel
    int32_t frequency = 0;   // hertz; 0 means any

    bool operator==(const DisplayMode&) const = default;
};

// The first entry of the list that matches: equal width, height and depth, and equal
// frequency or a frequency of 0 on either side. Today's displays list no 16-bit modes, so
// when no entry has the requested depth (8, 15, 16, 24 or 32), the first entry of
// the same size (and frequency rule) matches at whatever depth it has. Null when nothing matches.
const DisplayMode* findDisplayMode(const std::vector<DisplayMode>& modes, const DisplayMode& request);
