#include "platforms/DisplayMode.h"

namespace {

bool sameSizeAndFrequency(const DisplayMode& entry, const DisplayMode& request)
{
    return entry.width == request.width && entry.height == request.height &&
           (entry.frequency == request.frequency || entry.frequency == 0 || request.frequency == 0);
}

} // namespace

const DisplayMode* findDisplayMode(const std::vector<DisplayMode>& modes, const DisplayMode& request)
{
    for (const DisplayMode& entry : modes) {
        if (sameSizeAndFrequency(entry, request) && entry.bits == request.bits)
            return &entry;
    }
    for (const DisplayMode& entry : modes) {
        if (sameSizeAndFrequency(entry, request))
            return &entry;
    }
    return nullptr;
}
