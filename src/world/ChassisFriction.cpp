/*
 * Lazily loads the friction settings that every chassis shares and caches them in one
 * function-local static Settings. Each curve is built on its first request, from the registry
 * entry when one exists and from built-in points when it does not. The wheel rotation factor is
 * read the same way, with 0 marking it as unread. resetFrictionSettings replaces the whole cache,
 * so the next request reads the registry again.
 */
#include "world/ChassisFriction.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <vector>

#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"

namespace chassis {

namespace {

struct Settings {
    std::optional<FrictionCurve> wheelRoll;
    std::optional<FrictionCurve> treadRotation;
    std::optional<FrictionCurve> hover;
    float wheelRotation = 0.0f;
};

Settings& settings()
{
    // Because it is a function-local static, the cache is built on the first call, before any
    // accessor can use it, whatever the static initialization order.
    static Settings s;
    return s;
}

const FrictionCurve& curve(std::optional<FrictionCurve>& slot, const char* path,
                           std::initializer_list<FrictionCurve::CurvePoint> defaults)
{
    // An engaged optional means the curve is already built. References handed out earlier are
    // destroyed when resetFrictionSettings empties the optionals, so they must not be kept across
    // a reset.
    if (slot)
        return *slot;
    const util::RegEntry& entry = util::RegistryMap::instance()->get(path);
    if (entry.exists()) {
        // An existing entry fully replaces the defaults, even when every point is skipped and the
        // curve ends up empty.
        slot = parseFrictionCurve(entry.getString());
    } else {
        slot.emplace();
        for (const FrictionCurve::CurvePoint& p : defaults)
            slot->addPoint(p.x, p.y);
    }
    return *slot;
}

} // namespace

FrictionCurve parseFrictionCurve(const std::string& text)
{
    FrictionCurve out;
    std::vector<std::string> points;
    tokenize(text, " ", points);
    std::vector<std::string> parts;
    for (const std::string& point : points) {
        // The parts vector is reused for each point and refilled by tokenize; "1,2,3" gives 3
        // parts and is skipped.
        if (tokenize(point, ",", parts) != 2)
            continue;
        // strtod reads only the leading number, so "1a,2" gives (1, 2) and "a,2" gives (0, 2). The
        // check below tests the float value, so a double such as 1e300 that overflows float is
        // rejected too.
        const double x = std::strtod(parts[0].c_str(), nullptr);
        const double y = std::strtod(parts[1].c_str(), nullptr);
        // A non-number would poison every force computed from the curve.
        if (!std::isfinite(static_cast<float>(x)) || !std::isfinite(static_cast<float>(y))) {
            ErrorLog::warning("Friction curve point '%s' is not a pair of finite numbers; skipped.\n", point.c_str());
            continue;
        }
        out.addPoint(static_cast<float>(x), static_cast<float>(y));
    }
    return out;
}

const FrictionCurve& wheelRollCurve()
{
    return curve(settings().wheelRoll, "user/physics/wheelRollFriction",
                 {{0.0f, 0.1f}, {0.1f, 0.02f}, {0.2f, 0.005f}, {0.5f, 0.05f}, {1.0f, 0.075f}, {1.5f, 0.12f},
                  {2.0f, 0.16f}, {2.5f, 0.23f}, {3.0f, 0.35f}, {3.1f, 0.75f}, {3.5f, 1.0f}});
}

const FrictionCurve& treadRotationCurve()
{
    return curve(settings().treadRotation, "user/physics/treadRotFriction",
                 {{0.0f, 0.85f}, {0.1f, 0.65f}, {0.2f, 0.5f}, {0.5f, 0.35f}, {2.0f, 0.35f}, {4.0f, 0.75f}});
}

const FrictionCurve& hoverCurve()
{
    return curve(settings().hover, "user/physics/hoverFriction",
                 {{0.0f, 0.1f}, {0.1f, 0.02f}, {0.2f, 0.005f}, {2.0f, 0.005f}, {2.5f, 0.01f}, {3.0f, 0.05f},
                  {3.5f, 0.08f}, {4.0f, 0.12f}, {4.5f, 0.5f}, {5.0f, 1.0f}});
}

float wheelRotationFriction()
{
    float& factor = settings().wheelRotation;
    if (factor == 0.0f) {
        const util::RegEntry& entry = util::RegistryMap::instance()->get("user/physics/wheelRotFriction");
        // A missing entry gives 1.0. A stored 0 leaves the sentinel in place, so that value is
        // looked up on every call.
        factor = entry.exists() ? static_cast<float>(entry.getFloat()) : 1.0f;
        if (!std::isfinite(factor)) {
            ErrorLog::warning("The setting user/physics/wheelRotFriction is not a finite number; using 1.0.\n");
            factor = 1.0f;
        }
    }
    return factor;
}

// Assigning a fresh Settings clears all three curves and the factor together.
void resetFrictionSettings() { settings() = Settings(); }

} // namespace chassis
