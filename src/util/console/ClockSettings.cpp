// The clock's settings, read once when the clock is created.
#include "util/RegistryMap.h"
#include "util/console/SlowableClock.h"

namespace {

// Returns no value when the entry is unset, so callers can tell it apart from a stored 0.
std::optional<float> readFloatSetting(const char* path)
{
    const util::RegEntry& entry = util::RegistryMap::instance()->get(path);
    if (!entry.exists())
        return std::nullopt;
    return static_cast<float>(entry.getFloat());
}

} // namespace

ClockSettings readClockSettings()
{
    ClockSettings settings;
    // Each field stays empty when its setting is absent.
    settings.physicsRate = readFloatSetting("user/daruzeviv/world/PhysicsRate");
    settings.physicsThrottle = readFloatSetting("user/daruzeviv/world/PhysicsThrottle");
    return settings;
}
