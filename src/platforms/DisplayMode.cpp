/*
 * Finds a requested mode in a mode list in two passes: first an entry with the exact depth, then,
 * but only when the requested depth is a real colour depth, any entry of the same size under the
 * same frequency rule.
 */
#include "platforms/DisplayMode.h"

namespace {

bool sameSizeAndFrequency(const DisplayMode& entry, const DisplayMode& request)
{
    // A frequency of 0 on either side means any, so a request for 1024x768 at 0 Hz matches a
    // listed 1024x768 at 60 Hz.
    return entry.width == request.width && entry.height == request.height &&
           (entry.frequency == request.frequency || entry.frequency == 0 || request.frequency == 0);
}

// Depths a display can have; anything else (a misread setting) matches nothing.
bool isColourDepth(int32_t bits)
{
    return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

const DisplayMode* findDisplayMode(const std::vector<DisplayMode>& modes, const DisplayMode& request)
{
    for (const DisplayMode& entry : modes) {
        if (sameSizeAndFrequency(entry, request) && entry.bits == request.bits)
            return &entry;
    }
    if (!isColourDepth(request.bits))
        return nullptr;
    for (const DisplayMode& entry : modes) {
        if (sameSizeAndFrequency(entry, request))
            return &entry;
    }
    return nullptr;
}
