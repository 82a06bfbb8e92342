/*
 * Samples colour gradients and number curves and converts both to and from JSON. Both Evaluate
 * methods look for the first key at or after t and blend from the key before it, so keys must be
 * in rising order of t; FromJson sorts them, but code that fills keys directly must do so itself.
 */
#include "engine/graphics/ColorGradient.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

std::string ColorToHex(Color c) {
    // Channels are clamped, then rounded: 0.5 gives 127.5, which lround takes to 128, printed as
    // 80.
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return text;
}

Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().t) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            float span = keys[i].t - keys[i - 1].t;
            // Two keys at 0.5 make a hard step: t = 0.5 gives the first one's colour, and anything
            // above blends on from the second. The span test avoids dividing by almost zero.
            return Color::Lerp(keys[i - 1].color, keys[i].color, span > 1e-6f ? (t - keys[i - 1].t) / span : 1.f);
        }
    }
    return keys.back().color;
}

ColorGradient ColorGradient::FromJson(const nlohmann::json& json) {
    ColorGradient g;
    if (!json.is_array()) return g;
    for (const auto& k : json) {
        g.keys.push_back({k.value("t", 0.f), Color::FromHex(k.value("color", std::string("#FFFFFF")).c_str())});
    }
    std::sort(g.keys.begin(), g.keys.end(), [](const Key& a, const Key& b) { return a.t < b.t; });
    return g;
}

nlohmann::json ColorGradient::ToJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const Key& k : keys) out.push_back({{"t", k.t}, {"color", ColorToHex(k.color)}});
    return out;
}

Color ColorGradient::FromHsv(float hue, float s, float v) {
    float h = (hue - std::floor(hue)) * 6;
    // The remainder catches a tiny negative hue whose wrapped value rounds to 1, giving h = 6. A
    // hue of -0.25 wraps to 0.75, so h = 4.5: halfway through sector 4, which at full s and v is
    // (0.5, 0, 1).
    int sector = int(h) % 6;
    float f = h - std::floor(h);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

float FloatCurve::Evaluate(float t, float fallback) const {
    if (keys.empty()) return fallback;
    if (t <= keys.front().t) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            float span = keys[i].t - keys[i - 1].t;
            float f = span > 1e-6f ? (t - keys[i - 1].t) / span : 1.f;
            // Keys (0, 1) and (0.5, 3) at t = 0.25 give f = 0.5 and the value 2.
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * f;
        }
    }
    return keys.back().value;
}

FloatCurve FloatCurve::FromJson(const nlohmann::json& json) {
    FloatCurve c;
    if (!json.is_array()) return c;
    for (const auto& k : json) c.keys.push_back({k.value("t", 0.f), k.value("value", 1.f)});
    std::sort(c.keys.begin(), c.keys.end(), [](const Key& a, const Key& b) { return a.t < b.t; });
    return c;
}

nlohmann::json FloatCurve::ToJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const Key& k : keys) out.push_back({{"t", k.t}, {"value", k.value}});
    return out;
}

}  // namespace engine
