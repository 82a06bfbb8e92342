#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// Colours at positions 0..1, blended linearly between keys (held before the first and after the last).
struct ColorGradient {
    struct Key {
        float t = 0;
        Color color;
    };
    std::vector<Key> keys;

    bool empty() const { return keys.empty(); }
    Color Evaluate(float t) const;
    // [{"t": 0, "color": "#RRGGBBAA"}, ...]
    static ColorGradient FromJson(const nlohmann::json& json);
    nlohmann::json ToJson() const;
    // Hue 0..1 (wrapping), saturation and value 0..1.
    static Color FromHsv(float hue, float saturation, float value);
};

// Numbers at positions 0..1, blended linearly (size over a particle's life, and so on).
struct FloatCurve {
    struct Key {
        float t = 0;
        float value = 1;
    };
    std::vector<Key> keys;

    float Evaluate(float t, float fallback = 1) const;
    static FloatCurve FromJson(const nlohmann::json& json);
    nlohmann::json ToJson() const;
};

std::string ColorToHex(Color color);

}  // namespace engine
