#include "system/HudLines.h"

#include <climits>

namespace SystemGeneral {

HudLines& HudLines::getInstance()
{
    static HudLines hud;
    return hud;
}

int32_t HudLines::addItem(const std::string& text, Color color)
{
    if (mLines.size() >= kLineCount)
        return 0;
    // Skip 0 and -1 (the natives' answers for a full HUD and an unknown ID) after wrapping.
    do {
        mLastID = mLastID == INT32_MAX ? 1 : mLastID + 1;
    } while (mLines.count(mLastID) != 0);
    mLines[mLastID] = {text, color};
    return mLastID;
}

bool HudLines::removeItem(int32_t id) { return mLines.erase(id) != 0; }

HudLine* HudLines::find(int32_t id)
{
    const auto found = mLines.find(id);
    return found == mLines.end() ? nullptr : &found->second;
}

} // namespace SystemGeneral
