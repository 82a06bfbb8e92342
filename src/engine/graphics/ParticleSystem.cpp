/*
 * Emits, moves and draws short-lived particles. Update passes the frame time to Simulate, which
 * ages and moves the living, removes the expired and, while playing, emits through bursts and a
 * steady rate. Both routes go through Emit to SpawnOne, which takes its random numbers from rng_
 * in a fixed order, so one seed repeats the same effect. Render turns each visible particle into a
 * textured quad.
 */
#include "engine/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ImageRasterizer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180;
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Seeds on the first step of a play, so that fields set right after AddComponent count.
void ParticleSystem::SeedIfDue() {
    if (!seedDue_) return;
    seedDue_ = false;
    rng_.seed(randomSeed ? randomSeed : unsigned(Random::Range(1, 1 << 30)));
    // FireDueBursts walks the list with a single index and stops at the first burst not yet due,
    // so the times must ascend.
    std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

// Restarts the clock, the bursts and the seeding but leaves living particles in place; Clear
// removes those.
void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
    seedDue_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Works without Play too, since seedDue_ starts out true and the generator is seeded here if
// needed.
void ParticleSystem::Emit(int count) {
    SeedIfDue();
    for (int i = 0; i < count; ++i) SpawnOne();
}

float ParticleSystem::Pick(Range r) {
    // A fixed range uses no random number, so giving it a spread shifts the values drawn after it
    // for the same seed.
    if (r.max <= r.min) return r.min;
    return std::uniform_real_distribution<float>(r.min, r.max)(rng_);
}

void ParticleSystem::SpawnOne() {
    // At the limit the spawn is dropped, not postponed, and draws no random numbers.
    if (int(particles_.size()) >= maxParticles) return;
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    Particle p;
    float speed = Pick(startSpeed);
    Vec2 direction;
    switch (shape) {
        case Shape::Point: {
            float a = unit(rng_) * 2 * std::numbers::pi_v<float>;
            direction = {std::cos(a), std::sin(a)};
            break;
        }
        case Shape::Circle: {
            float a = unit(rng_) * 2 * std::numbers::pi_v<float>;
            direction = {std::cos(a), std::sin(a)};
            // The square root spreads births evenly over the area: a draw of 0.25 lands at half
            // the radius, which encloses a quarter of the disc. Without it they would crowd the
            // centre.
            p.position = direction * (radius * std::sqrt(unit(rng_)));
            break;
        }
        case Shape::Cone: {
            float a = (coneDirection + coneAngle * (unit(rng_) * 2 - 1)) * kDegrees;
            direction = {std::cos(a), std::sin(a)};
            // Births lie on a line across the cone's direction, reaching radius to either side;
            // for direction 90 that line is horizontal.
            Vec2 across{-std::sin(coneDirection * kDegrees), std::cos(coneDirection * kDegrees)};
            p.position = across * (radius * (unit(rng_) * 2 - 1));
            break;
        }
    }
    p.velocity = direction * speed;
    // Converted once, at birth, so later moves of the emitter do not carry the particle along.
    if (simulateInWorldSpace) {
        const Transform& t = transform();
        p.position = t.TransformPoint(p.position);
        p.velocity = t.LocalToWorldMatrix().ApplyVector(p.velocity);
    }
    // The floor keeps Render's division of age by lifetime valid.
    p.lifetime = std::max(Pick(startLifetime), 1e-3f);
    p.size = Pick(startSize);
    p.rotation = Pick(startRotation);
    p.angularVelocity = Pick(angularVelocity);
    p.color = Color::Lerp(startColorA, startColorB, unit(rng_));
    particles_.push_back(p);
}

// Living particles keep their size and speed; only gravity reaches them at the next step.
void ParticleSystem::ScaleLengths(float factor) {
    radius *= factor;
    for (Range* range : {&startSpeed, &startSize}) {
        range->min *= factor;
        range->max *= factor;
    }
    gravity = gravity * factor;
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        // Clamped so that a long step stops the particle instead of reversing it: drag 5 over 0.5
        // seconds would give a factor of -1.5.
        if (drag > 0) p.velocity *= std::max(0.f, 1 - drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Done before emission, which frees places under maxParticles for the newborn.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // After Stop the living still move and age out; only emission ends.
    if (!playing_) return;

    SeedIfDue();
    playTime_ += dt;
    FireDueBursts();
    // The fraction carries over between steps. At a rate of 10 and steps of 0.016 the debt grows
    // by 0.16, so the seventh step reaches 1.12, emits one particle and keeps 0.12.
    emitDebt_ += rateOverTime * dt;
    int due = int(emitDebt_);
    emitDebt_ -= float(due);
    Emit(due);
    if (playTime_ < duration) return;
    if (!loop) {
        playing_ = false;
        return;
    }
    // The overshoot is kept so that loops hold their rhythm: with duration 1, a time of 1.05
    // becomes 0.05, and bursts due by then fire in this same step. The floor avoids a remainder by
    // zero.
    playTime_ = std::fmod(playTime_, std::max(duration, 1e-3f));
    nextBurst_ = 0;
    FireDueBursts();
}

void ParticleSystem::FireDueBursts() {
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_) Emit(bursts[nextBurst_++].count);
}

void ParticleSystem::Render(DrawContext& context) {
    // About to play: its picture is asked for ahead.
    if (particles_.empty() && !context.prefetching()) return;
    Affine2D m = simulateInWorldSpace ? context.spaceToPixels() : context.ObjectToPixels(transform());
    float ppu = DrawContext::PixelsPerUnit(m);
    TextureRef tex = ProceduralTextures::IsKnown(texture)
                         ? context.renderer().Procedural(texture)
                         : context.renderer().Sprite(ImageRasterizer::Resolve(texture), int(startSize.max * ppu) + 1,
                                                     int(startSize.max * ppu) + 1);
    // Comes after the texture request, so a prefetch with no particles still asks for the picture.
    if (particles_.empty()) return;
    vertices_.clear();
    indices_.clear();
    float groupAlpha = CanvasGroup::GroupAlpha(gameObject());
    for (const Particle& p : particles_) {
        // Stays below 1, because Simulate removes a particle once its age reaches its lifetime.
        float life = p.age / p.lifetime;
        float half = p.size * sizeOverLifetime.Evaluate(life) / 2;
        Color c = colorOverLifetime.empty() ? p.color : p.color * colorOverLifetime.Evaluate(life);
        c.a *= groupAlpha;
        SDL_Color sc = DrawContext::ToSdl(c);
        if (sc.a == 0 || half <= 0) continue;
        float cs = std::cos(p.rotation * kDegrees) * half, sn = std::sin(p.rotation * kDegrees) * half;
        // Half-size vectors along the quad's own axes: at rotation 90, right is (0, half) and up
        // is (-half, 0).
        Vec2 right{cs, sn}, up{-sn, cs};
        // Taken before the corners are added, so a second quad gets base 4 and indices 4, 5, 6, 4,
        // 6, 7.
        int base = int(vertices_.size());
        const Vec2 corners[4] = {p.position - right + up, p.position + right + up, p.position + right - up,
                                 p.position - right - up};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            Vec2 q = m.Apply(corners[k]);
            vertices_.push_back({{q.x, q.y}, sc, uv[k]});
        }
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    context.DrawTriangles(tex, vertices_, indices_, blend);
}

void ParticleSystem::WriteState(nlohmann::json& out) const {
    out["isPlaying"] = playing_;
    out["particleCount"] = particleCount();
}

}  // namespace engine
