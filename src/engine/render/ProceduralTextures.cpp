/*
 * Computes a coverage for each pixel and stores it as the alpha of a white picture. Make looks a
 * name up in a cache shared by the process; on a miss MakeNamed picks a coverage function, which
 * Shape samples over a square from -1 to 1, with v growing downwards. Speckled goes over a
 * finished disc once more to roughen it. RoundedPanel stands apart: it measures in pixels, takes
 * its size from the radius and does not use the cache.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <random>

namespace engine {

namespace {

constexpr int kSize = 128;
constexpr std::array<float, ProceduralTextures::kEdgeLevels> kFeathers = {0.02f, 0.05f, 0.1f, 0.18f,
                                                                          0.3f,  0.5f,  0.75f, 1.0f};

// Eases from 0 at edge0 to 1 at edge1, flat at both ends. The two edges must differ, or the
// division is by zero.
float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

uint32_t AlphaByte(float a) { return uint32_t(std::lround(std::clamp(a, 0.f, 1.f) * 255.f)); }

// Fills a square picture from a coverage function of (x, y) in -1..1, supersampled 2x2.
template <class F>
PixelImage Shape(int size, F coverage) {
    PixelImage image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sum = 0;
            for (int sy = 0; sy < 2; ++sy) {
                for (int sx = 0; sx < 2; ++sx) {
                    // Samples sit a quarter and three quarters of the way across the pixel, so the
                    // picture is symmetric about its centre: at size 128 the first is at -0.996
                    // and the last at 0.996.
                    float u = (x + 0.25f + 0.5f * sx) / size * 2 - 1;
                    float v = (y + 0.25f + 0.5f * sy) / size * 2 - 1;
                    sum += coverage(u, v);
                }
            }
            image.at(x, y) = PixelImage::WhiteWithAlpha(AlphaByte(sum / 4));
        }
    }
    return image;
}

float Disc(float u, float v, float feather) {
    float r = std::sqrt(u * u + v * v);
    // With a feather of 0.5 the fade runs from radius 0.5 to 1, so a point at 0.75 is half
    // covered. The square's corners lie beyond 1 and stay clear.
    return 1 - Smooth(1 - feather, 1, r);
}

// Star with `points` tips: radius swings between inner and outer with the angle.
float Star(float u, float v, int points, float inner) {
    float r = std::sqrt(u * u + v * v);
    // The quarter turn puts a tip at the top of the picture, where v is -1.
    float angle = std::atan2(v, u) + std::numbers::pi_v<float> / 2;
    float sector = 2 * std::numbers::pi_v<float> / points;
    // 0 midway between two tips and 1 on a tip. The 100 extra sectors change nothing in the
    // remainder but keep the angle positive, since fmod would give a negative result for a
    // negative one.
    float local = std::fabs(std::fmod(angle + 100 * sector, sector) - sector / 2) / (sector / 2);
    float edge = inner + (0.95f - inner) * std::pow(local, 1.6f);
    return 1 - Smooth(edge - 0.04f, edge + 0.02f, r);
}

float Sparkle(float u, float v) {
    float core = 1 - Smooth(0.0f, 0.35f, std::sqrt(u * u + v * v));
    float ray = std::max(1 - Smooth(0, 0.08f, std::fabs(u)) * 1.0f, 1 - Smooth(0, 0.08f, std::fabs(v)));
    float rayFade = 1 - Smooth(0.2f, 1.0f, std::max(std::fabs(u), std::fabs(v)));
    return std::clamp(core + ray * rayFade, 0.f, 1.f);
}

float Heart(float u, float v) {
    float x = u * 1.2f, y = -v * 1.2f + 0.25f;
    // Zero or less inside the heart. The base is negative near the centre, which pow accepts
    // because the exponent is a whole number.
    float f = std::pow(x * x + y * y - 1, 3.f) - x * x * y * y * y;
    return f <= 0 ? 1.f : 1 - Smooth(0, 0.05f, f);
}

// Disc with speckled holes: every pixel keeps a random share of its coverage.
PixelImage Speckled(float feather, float keep, float minAlpha, unsigned seed) {
    // The fixed seed repeats the same grain at every making. A second number is drawn only for
    // pixels that are kept, so changing `keep` shifts the whole pattern and not just its density.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    PixelImage image = Shape(kSize, [&](float u, float v) { return Disc(u, v, feather); });
    for (uint32_t& p : image.argb) {
        float a = (p >> 24) / 255.f;
        float n = unit(rng);
        float grain = n < keep ? minAlpha + (1 - minAlpha) * unit(rng) : 0.f;
        p = PixelImage::WhiteWithAlpha(AlphaByte(a * grain));
    }
    return image;
}

PixelImage Watercolor() {
    // Pigment gathers at the rim of a wet blot: thin middle, darker edge, soft outside.
    return Shape(kSize, [](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        // Whole multiples of the angle make the wobble meet itself where atan2 jumps from pi to
        // -pi. The two waves add at most 0.1, so the edge never passes 1, the side of the square.
        float wobble = 0.06f * std::sin(5 * std::atan2(v, u)) + 0.04f * std::sin(9 * std::atan2(v, u) + 1.3f);
        float edge = 0.9f + wobble;
        float inside = 1 - Smooth(edge - 0.08f, edge, r);
        float rim = Smooth(edge - 0.35f, edge - 0.05f, r);
        return inside * (0.45f + 0.3f * rim);
    });
}

}  // namespace

float ProceduralTextures::EdgeFeather(int level) { return kFeathers[std::clamp(level, 0, kEdgeLevels - 1)]; }

// Rounds up to the next softer level: 0.12 gives level 3, whose feather is 0.18. Anything above 1
// gets the last level.
int ProceduralTextures::EdgeLevelFor(float feather) {
    for (int i = 0; i < kEdgeLevels; ++i) {
        if (kFeathers[i] >= feather) return i;
    }
    return kEdgeLevels - 1;
}

std::string ProceduralTextures::CircleName(int edgeLevel) {
    return "circle/" + std::to_string(std::clamp(edgeLevel, 0, kEdgeLevels - 1));
}

bool ProceduralTextures::IsKnown(std::string_view name) {
    if (name.starts_with("circle")) return true;
    for (std::string_view known : {"star", "sparkle", "grain", "chalk", "watercolor", "heart"}) {
        if (name == known) return true;
    }
    return false;
}

PixelImage ProceduralTextures::Make(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, PixelImage, std::less<>> made;
    {
        // The lock is not held while a picture is made, so a slow one does not hold up other
        // names. Two threads may then make the same picture; emplace keeps the first and both
        // return a copy of that one.
        std::lock_guard lock(mutex);
        if (auto found = made.find(name); found != made.end()) return found->second;
    }
    PixelImage picture = MakeNamed(name);
    std::lock_guard lock(mutex);
    return made.emplace(std::string(name), std::move(picture)).first->second;
}

PixelImage ProceduralTextures::MakeNamed(std::string_view name) {
    if (name == "star") return Shape(kSize, [](float u, float v) { return Star(u, v, 5, 0.42f); });
    if (name == "sparkle") return Shape(kSize, Sparkle);
    if (name == "heart") return Shape(kSize, Heart);
    if (name == "grain") return Speckled(0.35f, 0.55f, 0.3f, 7);
    if (name == "chalk") return Speckled(0.15f, 0.7f, 0.5f, 11);
    if (name == "watercolor") return Watercolor();
    // Names matched by nothing above, plain "circle" among them, get the disc of level 4, with a
    // feather of 0.5. A number out of range, as in "circle/99", is clamped by EdgeFeather.
    int level = kEdgeLevels / 2;
    if (name.starts_with("circle/")) level = std::atoi(std::string(name.substr(7)).c_str());
    float feather = EdgeFeather(level);
    return Shape(kSize, [feather](float u, float v) { return Disc(u, v, feather); });
}

PixelImage ProceduralTextures::RoundedPanel(int radius, int outlineWidth, bool outlineOnly) {
    radius = std::max(radius, 1);
    // Radius 8 gives a side of 18 with its centre at 9: two middle pixels between corners of 8.
    int size = 2 * radius + 2;
    PixelImage image(size, size);
    float center = size / 2.f;
    // Distance outside the rounded square (negative inside).
    auto distance = [&](float px, float py) {
        float dx = std::max(std::fabs(px - center) - 1.f, 0.f);
        float dy = std::max(std::fabs(py - center) - 1.f, 0.f);
        return std::sqrt(dx * dx + dy * dy) - radius;
    };
    auto inside = [&](float d) { return d <= 0 && (!outlineOnly || d > -float(outlineWidth)); };
    // The samples lie within 0.354 pixels of the pixel's middle, and the distance changes no
    // faster than the position: a pixel that far from every edge is wholly in or out, sampled
    // once (most of a big card's corners).
    constexpr float kSampleReach = 0.36f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float middle = distance(x + 0.5f, y + 0.5f);
            // (An outline is a whole pixel wide or more: wider than the reach both ways.)
            const bool wholly = inside(middle - kSampleReach) == inside(middle + kSampleReach);
            float sum = 0;
            if (wholly) {
                sum = inside(middle) ? 4.f : 0.f;
            } else {
                // For a filled shape of radius 8, the middle of pixel (2, 2) is 0.22 inside the
                // edge, nearer than the reach. Three of its four samples fall inside, so its alpha
                // is 191.
                for (int s = 0; s < 4; ++s) {
                    sum += inside(distance(x + 0.25f + 0.5f * (s & 1), y + 0.25f + 0.5f * (s >> 1))) ? 1.f : 0.f;
                }
            }
            image.at(x, y) = PixelImage::WhiteWithAlpha(AlphaByte(sum / 4));
        }
    }
    return image;
}

}  // namespace engine
