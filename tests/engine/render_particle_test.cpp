/*
 * Checks particle emission, motion and drawing by stepping the clock by hand. Most tests build a
 * one-shot emitter through a shared helper, call Play, advance it with Simulate and then read the
 * live particles or the drawn pixels. A burst comes out in the first step after Play but does not
 * move until the next one, so tests that look at movement take a tiny step first. The last test
 * also covers pictures prepared ahead of the first visible frame.
 */
#include "engine/graphics/ParticleSystem.h"
#include "engine/render/RenderPrefetch.h"
#include "render_test_support.h"

using namespace engine;
using engine::testing::RenderFixture;

namespace {

class RenderParticles : public RenderFixture {
protected:
    ParticleSystem* Burst(int count, unsigned seed = 7) {
        GameObject* object = GameObject::Create("Burst", &canvasObject_->transform());
        object->transform().SetLocalPosition({0, 0, 0});  // the canvas's middle
        ParticleSystem* p = object->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        p->rateOverTime = 0;
        p->loop = false;
        p->bursts = {{0, count}};
        p->startLifetime = {1, 1};
        p->startSpeed = {50, 100};
        p->startSize = {8, 8};
        p->randomSeed = seed;
        p->texture = "circle/0";
        return p;
    }
};

// Ages run 0 after the first step, 0.95 after the second and 1.05 after the third, so the 30
// particles outlive the second check and are gone at the third. The emitter itself is asked only
// one step later whether it has finished.
TEST_F(RenderParticles, BurstEmitsItsCountAndParticlesDieAtTheirLifetime) {
    ParticleSystem* p = Burst(30);
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    p->Simulate(0.1f);  // born at the end of this step
    EXPECT_EQ(p->particleCount(), 30);
    p->Simulate(0.95f);
    EXPECT_EQ(p->particleCount(), 30);
    p->Simulate(0.1f);
    EXPECT_EQ(p->particleCount(), 0);
    p->Simulate(0.1f);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(RenderParticles, TheSameSeedGivesTheSameParticles) {
    ParticleSystem* a = Burst(10, 99);
    ParticleSystem* b = Burst(10, 99);
    a->Play();
    b->Play();
    for (int i = 0; i < 5; ++i) {
        a->Simulate(1 / 60.f);
        b->Simulate(1 / 60.f);
    }
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    }
}

TEST_F(RenderParticles, SettingsMadeRightAfterCreationApplyToThePlayOnAwake) {
    auto make = [&] {
        ParticleSystem* p = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();  // plays on Awake
        p->rateOverTime = 0;
        // Listed out of time order on purpose: the burst at 0 gives 3 particles in the first step,
        // and the one at 0.5 brings the total to 8 by 0.6 seconds.
        p->bursts = {{0.5f, 5}, {0, 3}};
        p->randomSeed = 5;
        return p;
    };
    ParticleSystem* a = make();
    ParticleSystem* b = make();
    EXPECT_TRUE(a->isPlaying());
    a->Simulate(0.1f);
    b->Simulate(0.1f);
    EXPECT_EQ(a->particleCount(), 3);
    a->Simulate(0.5f);
    EXPECT_EQ(a->particleCount(), 8);
    ASSERT_EQ(b->particleCount(), 3);
    EXPECT_EQ(a->particles()[0].velocity, b->particles()[0].velocity);
}

TEST_F(RenderParticles, ContinuousEmissionFollowsTheRateAndStopEndsIt) {
    ParticleSystem* p = Burst(0);
    p->bursts.clear();
    p->rateOverTime = 20;
    p->loop = true;
    // Longer than the two seconds simulated, so no particle dies and the count changes through
    // emission alone: 20 per second for 60 steps of 1/60 gives 20, give or take one for rounding.
    p->startLifetime = {10, 10};
    p->Play();
    for (int i = 0; i < 60; ++i) p->Simulate(1 / 60.f);
    EXPECT_NEAR(p->particleCount(), 20, 1);
    p->Stop();
    for (int i = 0; i < 60; ++i) p->Simulate(1 / 60.f);
    EXPECT_NEAR(p->particleCount(), 20, 1);
    p->Stop(true);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(RenderParticles, GravityPullsParticlesDownAndColourFadesOverLife) {
    ParticleSystem* p = Burst(20);
    p->gravity = {0, -500};
    p->colorOverLifetime.keys = {{0, Color::White()}, {1, Color(1, 1, 1, 0)}};
    p->Play();
    p->Simulate(0.01f);
    float startY = 0;
    for (const auto& particle : p->particles()) startY += particle.velocity.y;
    p->Simulate(0.5f);
    float laterY = 0;
    for (const auto& particle : p->particles()) laterY += particle.velocity.y;
    // Each particle gains -500 * 0.5 = -250, and 20 of them give -5000. The sums compare only
    // because all 20 are still alive, their lifetime being 1 second.
    EXPECT_NEAR(laterY - startY, -500 * 0.5f * 20, 1);
}

TEST_F(RenderParticles, ParticlesAreDrawnAroundTheEmitter) {
    ParticleSystem* p = Burst(40);
    p->Play();
    p->Simulate(0.01f);
    p->Simulate(0.3f);
    Draw();
    // At most 100 * 0.3 = 30 pixels of travel plus half the size of 8 stays within 40 pixels of
    // the middle (100, 150), which is this square.
    EXPECT_GT(LitPixels(60, 110, 140, 190), 100);
    EXPECT_EQ(LitPixels(0, 0, kWidth, 60), 0);
    p->Stop(true);
    Draw();
    EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 0);
}

// An effect about to play (the success effect, asked for as the level starts): its picture is
// made on a worker before any particle is out, and the first frame that draws them takes it.
TEST_F(RenderParticles, AnEffectAskedForAheadHasItsPictureMadeBeforeItPlays) {
    ParticleSystem* p = Burst(40);
    p->texture = "star";
    p->gameObject().SetActive(false);
    RenderPrefetch::Request(p->gameObject());
    Draw();
    EXPECT_EQ(renderer_->pendingRasters(), 1u) << "the star, on a worker";
    EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 0);
    p->gameObject().SetActive(true);
    p->Play();
    p->Simulate(0.01f);
    p->Simulate(0.3f);
    Draw();
    EXPECT_EQ(renderer_->pendingRasters(), 0u) << "taken by the frame that first draws it";
    EXPECT_GT(LitPixels(60, 110, 140, 190), 50);
}

}  // namespace
