#include "engine/skeleton/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Cubic bezier from 0 to 1 through control values p1 and p2, at parameter t.
float CubicFromZeroToOne(float p1, float p2, float t) {
    float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}
}  // namespace

Curve Curve::Bezier(float cx1, float cy1, float cx2, float cy2) {
    Curve curve(Kind::Bezier);
    curve.cx1_ = std::clamp(cx1, 0.f, 1.f);
    curve.cy1_ = cy1;
    curve.cx2_ = std::clamp(cx2, 0.f, 1.f);
    curve.cy2_ = cy2;
    return curve;
}

float Curve::Evaluate(float timeFraction) const {
    float x = std::clamp(timeFraction, 0.f, 1.f);
    switch (kind_) {
        case Kind::Linear: return x;
        case Kind::Stepped: return x >= 1.f ? 1.f : 0.f;
        case Kind::Bezier: return BezierY(SolveBezierParameter(x));
    }
    return x;
}

float Curve::BezierX(float t) const { return CubicFromZeroToOne(cx1_, cx2_, t); }
float Curve::BezierY(float t) const { return CubicFromZeroToOne(cy1_, cy2_, t); }

float Curve::BezierSlopeX(float t) const {
    float u = 1 - t;
    return 3 * u * u * cx1_ + 6 * u * t * (cx2_ - cx1_) + 3 * t * t * (1 - cx2_);
}

// x(t) rises monotonically from 0 to 1 because both control x values lie in [0, 1]:
// Newton's method converges fast where the slope is healthy, bisection covers the rest.
float Curve::SolveBezierParameter(float x) const {
    constexpr float kTolerance = 1e-6f;
    float t = x;
    for (int i = 0; i < 8; ++i) {
        float error = BezierX(t) - x;
        if (std::fabs(error) < kTolerance) return t;
        float slope = BezierSlopeX(t);
        if (std::fabs(slope) < 1e-6f) break;
        float next = t - error / slope;
        if (next < 0.f || next > 1.f) break;
        t = next;
    }
    float low = 0.f, high = 1.f;
    t = x;
    for (int i = 0; i < 40; ++i) {
        float value = BezierX(t);
        if (std::fabs(value - x) < kTolerance) break;
        if (value < x) low = t; else high = t;
        t = (low + high) * 0.5f;
    }
    return t;
}

}  // namespace engine
