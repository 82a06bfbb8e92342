#pragma once
#include "engine/math/Vec2.h"

namespace engine {

// 2x3 affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). Objects rotate only about the z axis.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2D Trs(Vec2 t, float rotationDegrees, Vec2 s);
    Affine2D operator*(const Affine2D& o) const;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D Inverse() const;
    float RotationDegrees() const;
    Vec2 Scale() const;
};

}  // namespace engine
