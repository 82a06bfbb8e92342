/*
 * Checks a manager that keeps a numbered list of particle effects as hidden copies under its own
 * object. The fixture creates the manager and runs one frame, then the tests fetch effects by
 * number, play, stop and hide them, and count live particles. The last test goes around the
 * manager and builds an effect straight from a JSON recipe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_world.h"
#include "engine/graphics/ParticleSystem.h"
#include "game/ui/ParticleEffectTemplates.h"
#include "game/ui/ParticleManager.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

class ParticleManagerTest : public GameWorldTest {
protected:
    ParticleManagerTest() {
        manager = GameObject::Create("ParticleManager")->AddComponent<ParticleManager>();
        Frame();
    }

    // The first test calls this on effects it has just found inactive and still expects emitters,
    // so the search has to reach hidden objects too.
    static std::vector<ParticleSystem*> Emitters(GameObject* effect) {
        return effect->GetComponentsInChildren<ParticleSystem>(true);
    }
    static int Particles(GameObject* effect) {
        int count = 0;
        for (ParticleSystem* emitter : Emitters(effect)) count += emitter->particleCount();
        return count;
    }

    ParticleManager* manager = nullptr;
};

TEST_F(ParticleManagerTest, StartingMakesOneHiddenQuietCopyOfEachEffectOfTheList) {
    // The order is part of the contract: a name's position is the number the other tests use, so 1
    // is CoinBurst and 3 is Confetti. Adding an effect also moves the first invalid number, 6,
    // used further down.
    const std::vector<std::string> names{"PrizeSparkle", "CoinBurst", "HintStars", "Confetti", "ChestGlow", "PenRibbons"};
    ASSERT_EQ(manager->listEffect.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        GameObject* effect = manager->Effect(static_cast<int>(i));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->name(), names[i]);
        EXPECT_FALSE(effect->activeSelf()) << names[i];
        EXPECT_EQ(&effect->transform().parent()->gameObject(), &manager->gameObject());
        ASSERT_FALSE(Emitters(effect).empty()) << names[i];
        for (ParticleSystem* emitter : Emitters(effect)) EXPECT_FALSE(emitter->isPlaying()) << names[i];
    }
    EXPECT_TRUE(manager->gameObject().persistent());
}

TEST_F(ParticleManagerTest, AnEffectPlaysWhereItIsSentAndStopsAndHidesByNumber) {
    for (int number : {0, 3, 4}) {
        manager->PlayEffectAt(number, {300, 900, 0});
        GameObject* effect = manager->Effect(number);
        EXPECT_TRUE(effect->activeSelf()) << number;
        EXPECT_FLOAT_EQ(effect->transform().position().x, 300) << number;
        EXPECT_FLOAT_EQ(effect->transform().position().y, 900) << number;
        Frame(6);
        EXPECT_GT(Particles(effect), 0) << number;
        // Stopping has to clear the particles at once, as no frame runs before the count, and it
        // leaves the object active. Hiding is a separate step.
        manager->StopEffect(number);
        EXPECT_EQ(Particles(effect), 0) << number;
        EXPECT_TRUE(effect->activeSelf()) << number;
        manager->HideEffect(number);
        EXPECT_FALSE(effect->activeSelf()) << number;
    }
}

TEST_F(ParticleManagerTest, ReplayingAnEffectStartsItAfresh) {
    manager->PlayEffect(1);
    Frame(20);
    manager->PlayEffect(1);
    Frame();
    for (ParticleSystem* emitter : Emitters(manager->Effect(1))) {
        // One frame after the replay only the first burst may be alive. Particles left from the 20
        // frames before would raise the count. Each emitter of this effect needs at least one
        // burst for front() to be valid.
        EXPECT_EQ(emitter->particleCount(), emitter->bursts.front().count);
    }
}

TEST_F(ParticleManagerTest, NumbersOutsideTheListAreIgnored) {
    EXPECT_EQ(manager->Effect(-1), nullptr);
    // Six effects take the numbers 0 to 5, so 6 is the first one past the end. The calls below
    // have no expectation of their own: they pass by returning normally.
    EXPECT_EQ(manager->Effect(6), nullptr);
    manager->PlayEffectAt(6, {1, 2, 0});
    manager->StopEffect(-1);
    manager->HideEffect(99);
    manager->ShowEffect(99);
}

TEST_F(ParticleManagerTest, AnEffectRecordLayersItsEmittersAndLeavesOutUnknownFields) {
    // A size may be a pair or a single number: [3, 4] gives a maximum of 4, and 7 alone gives a
    // minimum of 7. The key "sparkle" stands for a field the reader does not know.
    auto recipe = ParticleEffectTemplates::FromJson(nlohmann::json::parse(R"({
        "name": "Test",
        "emitters": [
            { "rateOverTime": 5, "startSize": [3, 4], "shape": "cone", "additive": true, "sparkle": 1 },
            { "startSize": 7, "bursts": [ { "time": 0.2, "count": 9 } ] }
        ] })"));
    GameObject* effect = engine::Instantiate(recipe);
    std::vector<ParticleSystem*> emitters = Emitters(effect);
    ASSERT_EQ(emitters.size(), 2u);
    EXPECT_FLOAT_EQ(emitters[0]->rateOverTime, 5);
    EXPECT_FLOAT_EQ(emitters[0]->startSize.max, 4);
    EXPECT_EQ(emitters[0]->shape, ParticleSystem::Shape::Cone);
    EXPECT_EQ(emitters[0]->blend, engine::BlendMode::Additive);
    EXPECT_FLOAT_EQ(emitters[1]->startSize.min, 7);
    ASSERT_EQ(emitters[1]->bursts.size(), 1u);
    EXPECT_EQ(emitters[1]->bursts[0].count, 9);
    EXPECT_FALSE(emitters[0]->playOnAwake);
}

}  // namespace
