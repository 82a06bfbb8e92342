#pragma once
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/Component.h"
#include "engine/graphics/ColorGradient.h"
#include "engine/math/Color.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Renderable.h"

namespace engine {

// Sparks, confetti and puffs: particles emitted in bursts or continuously from a point, a
// circle or a cone, moving under gravity, changing colour and size over their life. Runs on
// the game clock; the same seed gives the same particles. Lengths are in the units of the
// space it lives in (world units, or reference pixels on a canvas).
class ParticleSystem : public Component, public Renderable {
public:
    enum class Shape { Point, Circle, Cone };
    struct Range {
        float min = 0, max = 0;
    };
    struct Burst {
        float time = 0;
        int count = 10;
    };
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1;
        float size = 1, rotation = 0, angularVelocity = 0;
        Color color;
    };

    // Emission.
    float duration = 1;
    bool loop = true;
    bool playOnAwake = true;
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    int maxParticles = 500;
    Shape shape = Shape::Point;
    float radius = 0.5f;      // circle and cone
    float coneAngle = 25;     // degrees either side of the direction
    float coneDirection = 90; // degrees, 90 = up
    // Each particle at birth.
    Range startLifetime{1, 1};
    Range startSpeed{1, 2};
    Range startSize{0.2f, 0.3f};
    Range startRotation{0, 0};
    Range angularVelocity{0, 0};  // degrees per second
    Color startColorA = Color::White(), startColorB = Color::White();
    // Over life.
    Vec2 gravity{0, 0};
    float drag = 0;
    ColorGradient colorOverLifetime;  // multiplies the start colour
    FloatCurve sizeOverLifetime;      // multiplies the start size
    // Look and clock.
    std::string texture = "circle/6";  // a procedural picture ("star", "sparkle", ...) or a sprite path
    BlendMode blend = BlendMode::Normal;
    bool simulateInWorldSpace = false;  // true: particles stay behind when the emitter moves
    bool useUnscaledTime = false;
    int sortingOrder = 0;
    unsigned randomSeed = 0;  // 0 draws a seed from the game's random source when playing starts

    void Play();
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Multiplies every length (emitter radius, speeds, sizes, gravity) by `factor`: the same
    // effect moved from world units into a canvas of reference pixels.
    void ScaleLengths(float factor);
    // Advances the effect by dt seconds (Update does this with the frame time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void Render(DrawContext& context) override;
    int SortingOrder() const override { return sortingOrder; }
    void WriteState(nlohmann::json& out) const override;

private:
    void SpawnOne();
    void SeedIfDue();
    void FireDueBursts();
    float Pick(Range r);

    std::mt19937 rng_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool seedDue_ = true;
    float playTime_ = 0;
    float emitDebt_ = 0;
    size_t nextBurst_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
