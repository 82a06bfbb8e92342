/*
 * Builds, combines, inverts and takes apart 2x3 maps whose columns (a, b) and (c, d) are the
 * images of the x and y axes.
 */
#include "engine/math/Affine2D.h"

#include <cmath>
#include <numbers>

namespace engine {

// Scales first, then rotates, then moves: 90 degrees with scale (2, 3) sends (1, 0) to (0, 2) + t.
Affine2D Affine2D::Trs(Vec2 t, float rotationDegrees, Vec2 s) {
    float r = rotationDegrees * std::numbers::pi_v<float> / 180.f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// The right-hand map applies first: (m * o).Apply(p) is m.Apply(o.Apply(p)).
Affine2D Affine2D::operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    // A flattened map has no inverse; the identity is returned.
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine2D::RotationDegrees() const {
    return std::atan2(b, a) * 180.f / std::numbers::pi_v<float>;
}

Vec2 Affine2D::Scale() const {
    float sx = std::sqrt(a * a + b * b);
    float det = a * d - b * c;
    // A mirrored map shows as a negative y scale: Trs scale (-2, 3) reads back as (2, -3) with a
    // half-turn.
    return {sx, sx > 1e-12f ? det / sx : 0.f};
}

}  // namespace engine
