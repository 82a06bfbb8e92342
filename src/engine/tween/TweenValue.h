/*
 * Gives Tweener<T> the same three calls for float, Vec2, Vec3 and Color, so overload choice alone
 * fits it to the type. The float Lerp leaves t unclamped: an eased progress of 1.1 from 0 to 10
 * gives 11.
 */
#pragma once
#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine::tween_value {

// The arithmetic a tweened value type needs: interpolation, offsets, distance (for speed).

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); }
inline Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

inline float Add(float a, float b) { return a + b; }
inline Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

inline float Distance(float a, float b) { return std::fabs(b - a); }
inline float Distance(Vec2 a, Vec2 b) { return Vec2::Distance(a, b); }
inline float Distance(Vec3 a, Vec3 b) { return Vec3::Distance(a, b); }
// Alpha weighs as much as a colour channel. Opaque black to opaque white is sqrt(3), about 1.73,
// so a speed of 1 takes 1.73 seconds.
inline float Distance(Color a, Color b) {
    float r = b.r - a.r, g = b.g - a.g, bl = b.b - a.b, al = b.a - a.a;
    return std::sqrt(r * r + g * g + bl * bl + al * al);
}

}  // namespace engine::tween_value
