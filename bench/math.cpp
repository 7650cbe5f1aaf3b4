// Costs of the math types on the hot paths: per-object transforms every tick,
// keyframe interpolation and vector work in physics.
#include <benchmark/benchmark.h>

#include "util/math/CoordFrame.h"
#include "util/math/Matrix.h"
#include "util/math/Quaternion.h"
#include "util/math/Vector.h"

namespace {

// A frame at (3, -4, 5) built from two vectors and then rolled by 0.3. Several benchmarks share it
// so they work on the same non-identity transform.
CoordFrame sampleFrame()
{
    CoordFrame frame(math::Point(3, -4, 5), math::Vector(1, 2, 0.5f), math::Vector(0, 0, 1));
    frame.roll(0.3f);
    return frame;
}

// The product accumulates from one iteration to the next. Whenever hasScale reports true, m goes
// back to identity.
void BM_Matrix4PreMultiply(benchmark::State& state)
{
    const Matrix4 other(sampleFrame());
    Matrix4 m;
    for (auto _ : state) {
        m.preMultiply(other);
        benchmark::DoNotOptimize(m);
        if (m.hasScale()) {
            m.setIdentity();
        }
    }
}
BENCHMARK(BM_Matrix4PreMultiply);

void BM_Matrix4Invert(benchmark::State& state)
{
    Matrix4 m(sampleFrame());
    // Scaling by (2, 0.5, 3) makes invert handle unequal scales. Each iteration inverts the
    // previous result, so m alternates between the matrix and its inverse.
    m.scale(math::Vector(2, 0.5f, 3));
    for (auto _ : state) {
        m.invert();
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_Matrix4Invert);

void BM_Matrix4FromFrame(benchmark::State& state)
{
    const CoordFrame frame = sampleFrame();
    for (auto _ : state) {
        Matrix4 m(frame);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_Matrix4FromFrame);

void BM_Matrix4TransformPoint(benchmark::State& state)
{
    const Matrix4 m(sampleFrame());
    math::Point p(1, 2, 3);
    for (auto _ : state) {
        m.transformPoint(p);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_Matrix4TransformPoint);

void BM_QuaternionSlerp(benchmark::State& state)
{
    const Quaternion q0{Matrix3(CoordFrame())};
    const Quaternion q1{Matrix3(sampleFrame())};
    float t = 0.0f;
    for (auto _ : state) {
        Quaternion r = q1.slerp(q0, t);
        benchmark::DoNotOptimize(r);
        // t rises by 0.01 from 0 and falls back to 0 once it passes 1, so slerp sees values from 0
        // to just above 1.
        t = t > 1.0f ? 0.0f : t + 0.01f;
    }
}
BENCHMARK(BM_QuaternionSlerp);

void BM_QuaternionFromMatrix(benchmark::State& state)
{
    const Matrix3 m(sampleFrame());
    for (auto _ : state) {
        Quaternion q(m);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_QuaternionFromMatrix);

void BM_VectorNormalizeCross(benchmark::State& state)
{
    math::Vector a(1, 2, 3);
    const math::Vector b(-0.5f, 0.25f, 2);
    // a is computed from its own previous value, so each iteration depends on the last one.
    for (auto _ : state) {
        a = math::cross(a, b);
        a.normalizeSafe();
        benchmark::DoNotOptimize(math::dot(a, b));
        a += math::Vector(0.1f, 0.2f, 0.3f);
    }
}
BENCHMARK(BM_VectorNormalizeCross);

void BM_VectorRotateVector(benchmark::State& state)
{
    const math::Vector axis(0.3f, 0.4f, 1.0f);
    math::Vector v(1, 0, 0);
    // v is turned by 0.01 about the same axis every iteration, so the rotations accumulate.
    for (auto _ : state) {
        axis.rotateVector(v, 0.01f);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_VectorRotateVector);

void BM_VectorRotateAngles(benchmark::State& state)
{
    math::Vector v(1, 2, 3);
    for (auto _ : state) {
        v.rotateAngles(0.01f, 0.02f);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_VectorRotateAngles);

} // namespace
