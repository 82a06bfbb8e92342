#pragma once

namespace engine {

// How a keyframe's value travels to the next keyframe's value: straight, held until the
// next key, or along a cubic bezier easing whose control points (cx1, cy1) and (cx2, cy2)
// live in the unit square of (time fraction, value fraction), as in CSS cubic-bezier().
class Curve {
public:
    enum class Kind { Linear, Stepped, Bezier };

    static Curve Linear() { return Curve(Kind::Linear); }
    static Curve Stepped() { return Curve(Kind::Stepped); }
    // cx1 and cx2 must lie in [0, 1] so that time only moves forward along the curve.
    static Curve Bezier(float cx1, float cy1, float cx2, float cy2);

    Kind kind() const { return kind_; }
    // The value fraction reached at the given time fraction (both 0..1).
    float Evaluate(float timeFraction) const;

private:
    explicit Curve(Kind kind) : kind_(kind) {}
    float BezierX(float t) const;
    float BezierY(float t) const;
    float BezierSlopeX(float t) const;
    float SolveBezierParameter(float x) const;

    Kind kind_ = Kind::Linear;
    float cx1_ = 0, cy1_ = 0, cx2_ = 1, cy2_ = 1;
};

}  // namespace engine
