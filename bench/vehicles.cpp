// The chassis physics of one vehicle per physics tick (force and friction passes, the
// chassis' own motion or free integration, the commit), in vehicle ticks per second: a
// four-wheel vehicle on a circle and driving straight, a tracked one turning, a hovercraft.
#include <benchmark/benchmark.h>

#include "graphics/GraphicsDebug.h"
#include "util/ErrorLog.h"
#include "world/FourWheel.h"
#include "world/Treads.h"
#include "world/Vehicle.h"

namespace {

void drive(benchmark::State& state, int32_t type, float steering)
{
    ErrorLog::setFilter("");
    Vehicle vehicle;
    vehicle.setChassis(type);
    vehicle.setCoordFrame(CoordFrame(math::Point(0, 0, 0), math::X_AXIS, math::Z_AXIS));
    if (auto* wheels = dynamic_cast<FourWheel*>(vehicle.getChassis())) {
        wheels->setMaxAcceleration(1.0f);
        wheels->setThrottle(100.0f);
        wheels->setSteeringAngle(steering);
    } else if (auto* treads = dynamic_cast<Treads*>(vehicle.getChassis())) {
        treads->setLeftTreadThrottle(30.0f);
        treads->setRightTreadThrottle(60.0f);
    } else {
        vehicle.getKinematics().current().VLinear = math::Vector(3.0f, 1.0f, 0.0f);
        vehicle.getKinematics().commit();
    }
    double time = 0.0;
    for (auto _ : state) {
        time += 0.02;
        vehicle.projectMotion(time);
        vehicle.FinalizeKinematics();
        vehicle.afterFinalize();
        // The frame drawer's part: the chassis' debug vectors live one frame.
        graphics::expireDebugVectors();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FourWheelOnACircle(benchmark::State& state) { drive(state, CHASSIS_FOUR_WHEEL, 20.0f); }
void BM_FourWheelStraight(benchmark::State& state) { drive(state, CHASSIS_FOUR_WHEEL, 0.0f); }
void BM_TreadsTurning(benchmark::State& state) { drive(state, CHASSIS_TREADS, 0.0f); }
void BM_Hovercraft(benchmark::State& state) { drive(state, CHASSIS_HOVERCRAFT, 0.0f); }

} // namespace

BENCHMARK(BM_FourWheelOnACircle);
BENCHMARK(BM_FourWheelStraight);
BENCHMARK(BM_TreadsTurning);
BENCHMARK(BM_Hovercraft);
