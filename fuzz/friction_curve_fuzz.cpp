// Fuzz harness of the chassis friction settings ("user/physics/...Friction"): any text must
// give a curve of finite points, sorted by speed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "util/ErrorLog.h"
#include "world/ChassisFriction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (ErrorLog::setFilter(""), true);
    (void)quiet;
    const FrictionCurve curve = chassis::parseFrictionCurve(std::string(reinterpret_cast<const char*>(data), size));
    float last = -INFINITY;
    for (const FrictionCurve::CurvePoint& p : curve.getPoints()) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < last) {
            std::fprintf(stderr, "friction curve point (%g, %g) after %g\n", p.x, p.y, last);
            std::abort();
        }
        last = p.x;
    }
    return 0;
}
