/*
 * Checks when tweens start, advance, loop, pause, complete and die, by ticking a world a given
 * number of frames and looking at values and callback counts. TweenTest supplies the world and
 * FloatTo(), which tweens a local float through its address, so that float has to outlive the
 * ticking. With 60 frames to the second, a time of 0.5 s is 30 frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tween_test_support.h"

using namespace engine;

namespace {

TEST_F(TweenTest, LinearAndOutQuadAtHalfTime) {
    float linear = 0, outQuad = 0;
    FloatTo(linear, 10, 1)->SetEase(Ease::Linear);
    FloatTo(outQuad, 10, 1);  // the default ease
    Frames(30);
    EXPECT_NEAR(linear, 5, 1e-3);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75 of the way to 10.
    EXPECT_NEAR(outQuad, 7.5, 1e-3);
    Frames(30);
    EXPECT_FLOAT_EQ(linear, 10);
    EXPECT_FLOAT_EQ(outQuad, 10);
}

TEST_F(TweenTest, CompleteFiresOnceOnTheEndFrame) {
    float v = 0;
    std::vector<uint64_t> completedAt;
    int killed = 0;
    TweenPtr t = FloatTo(v, 1, 0.5f)
                     ->OnComplete([&] { completedAt.push_back(world.frameCount()); })
                     ->OnKill([&] { ++killed; });
    // One frame short of the 30 that 0.5 s takes, so an early completion would be caught.
    Frames(29);
    EXPECT_TRUE(completedAt.empty());
    EXPECT_TRUE(t->IsPlaying());
    Frames(10);
    EXPECT_EQ(completedAt, std::vector<uint64_t>{30});
    // Running to its end also fires OnKill, once, and takes the tween out of the manager.
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayHoldsTheStartValueAndOnStart) {
    float v = 2;
    int started = 0;
    uint64_t doneFrame = 0;
    FloatTo(v, 4, 0.5f)->SetDelay(0.25f)->SetEase(Ease::Linear)->OnStart([&] { ++started; })->OnComplete([&] {
        doneFrame = world.frameCount();
    });
    // The delay is 15 frames, so the tween is still waiting here.
    Frames(14);
    EXPECT_EQ(started, 0);
    EXPECT_FLOAT_EQ(v, 2);
    v = 0;  // the start value is read when the delay is over
    Frames(16);
    EXPECT_EQ(started, 1);
    // Frame 30 is 15 frames into a 30 frame run from 0 to 4, hence 2. Had the old start value of 2
    // been kept, this would read 3.
    EXPECT_NEAR(v, 2, 1e-3);
    Frames(30);
    EXPECT_EQ(doneFrame, 45u);
}

TEST_F(TweenTest, UnscaledTimeIgnoresTimeScale) {
    float game = 0, real = 0;
    FloatTo(game, 1, 1)->SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time, so 60 frames finish it while the other has
    // had half a second.
    FloatTo(real, 1, 1)->SetEase(Ease::Linear)->SetUpdate(true);
    world.SetTimeScale(0.5f);
    Frames(60);
    EXPECT_NEAR(game, 0.5, 1e-3);
    EXPECT_FLOAT_EQ(real, 1);
    world.SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(game, 0.5, 1e-3);
}

struct LoopCase {
    LoopType type;
    // Both types read 0.5 here, since a pass going forward and one coming back cross in the
    // middle; the end values are 1 for both because the third Yoyo pass goes forward again.
    float expectedAt075;  // 1.5 passes of 0.5 s
    float expectedAtEnd;  // after three passes
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PassesRunInTurnAndCompleteOnce) {
    float v = 0;
    int steps = 0, completes = 0;
    FloatTo(v, 1, 0.5f)
        ->SetEase(Ease::Linear)
        ->SetLoops(3, GetParam().type)
        ->OnStepComplete([&] { ++steps; })
        ->OnComplete([&] { ++completes; });
    Frames(45);
    EXPECT_NEAR(v, GetParam().expectedAt075, 1e-3);
    EXPECT_EQ(steps, 1);
    Frames(45);
    EXPECT_FLOAT_EQ(v, GetParam().expectedAtEnd);
    // The last pass counts as a step too, so there are three steps but one completion.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    Frames(30);
    EXPECT_EQ(completes, 1);
}

INSTANTIATE_TEST_SUITE_P(TweenLoopTypes, TweenLoops,
                         ::testing::Values(LoopCase{LoopType::Restart, 0.5f, 1}, LoopCase{LoopType::Yoyo, 0.5f, 1}));

TEST_F(TweenTest, YoyoComesBackAndEndlessLoopsRunUntilKilled) {
    float v = 0;
    TweenPtr t = FloatTo(v, 1, 0.5f)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
    Frames(60);  // two passes: out and back
    EXPECT_NEAR(v, 0, 1e-3);
    Frames(600);
    EXPECT_TRUE(t->IsActive());
    // 660 frames at 30 a pass make 22 passes. An even number brings the value back to 0, where the
    // kill then leaves it.
    EXPECT_EQ(t->CompletedLoops(), 22);
    t->Kill();
    Frames(15);
    EXPECT_NEAR(v, 0, 1e-3);
}

TEST_F(TweenTest, SpeedBasedDurationFollowsDistance) {
    GameObject* go = GameObject::Create("Mover");
    // Speed based, the last argument is units per second and not a duration: 300 units at 100 a
    // second take 3 s. The frame ticked before the check lets the tween start first.
    TweenPtr t = Tweens::DOMoveX(go->transform(), 300, 100)->SetSpeedBased()->SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(t->Duration(), 3);
    Frames(89);
    EXPECT_NEAR(go->transform().position().x, 150, 0.01);
    Frames(90);
    EXPECT_FALSE(t->IsActive());
    EXPECT_FLOAT_EQ(go->transform().position().x, 300);
}

TEST_F(TweenTest, RelativeAndFrom) {
    GameObject* go = GameObject::Create("Thing");
    go->transform().SetLocalPosition({50, 10, 0});
    // Relative adds the target to the start position: 50 + 100 gives 150, and y stays at 10.
    Tweens::DOLocalMove(go->transform(), {100, 0, 0}, 0.5f)->SetRelative();
    // From swaps the ends: the scale runs from the given 0 up to the value the object had, 1.
    Tweens::DOScale(go->transform(), 0.f, 0.5f)->From();
    EXPECT_EQ(go->transform().localScale(), (Vec3{0, 0, 0}));  // From jumps at once
    Frames(30);
    EXPECT_EQ(go->transform().localPosition(), (Vec3{150, 10, 0}));
    EXPECT_EQ(go->transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    float v = 0;
    TweenPtr t = FloatTo(v, 1, 1)->SetEase(Ease::Linear);
    Frames(30);
    t->Pause();
    // The paused second must not count, so half a second is still left after Play.
    Frames(60);
    EXPECT_NEAR(v, 0.5, 1e-3);
    EXPECT_FALSE(t->IsPlaying());
    t->Play();
    Frames(30);
    EXPECT_FLOAT_EQ(v, 1);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTarget) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    int completes = 0, kills = 0;
    Tweens::DOMoveX(a->transform(), 100, 1)->OnComplete([&] { ++completes; })->OnKill([&] { ++kills; });
    Tweens::DOScale(a->transform(), 2.f, 1)->OnComplete([&] { ++completes; })->OnKill([&] { ++kills; });
    Tweens::DOMoveX(b->transform(), 100, 1);
    Frames(30);
    float frozen = a->transform().position().x;
    EXPECT_TRUE(Tweens::IsTweening(*a));
    // Both tweens on a are stopped and counted, while the one on b runs on. OnKill fires for each
    // and OnComplete for neither.
    EXPECT_EQ(Tweens::Kill(a->transform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(*a));
    Frames(30);
    EXPECT_FLOAT_EQ(a->transform().position().x, frozen);
    EXPECT_FLOAT_EQ(b->transform().position().x, 100);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 2);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    float v = 0;
    int completes = 0;
    TweenPtr t = FloatTo(v, 8, 1)->OnComplete([&] { ++completes; });
    Frames(10);
    // Kill(true) writes the end value and fires OnComplete within the call, without another tick.
    t->Kill(true);
    EXPECT_FLOAT_EQ(v, 8);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    GameObject* go = GameObject::Create("Doomed");
    int callbacks = 0;
    TweenPtr t = Tweens::DOMoveX(go->transform(), 100, 1)
                     ->OnUpdate([&] { ++callbacks; })
                     ->OnComplete([&] { ++callbacks; })
                     ->OnKill([&] { ++callbacks; });
    world.MarkDestroy(go);
    Frames(1);  // destruction takes effect at the end of the frame
    // The object is still there during the frame above, so callbacks from it are allowed and
    // forgotten here. From then on not even OnKill may run.
    callbacks = 0;
    Frames(120);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
}

TEST_F(TweenTest, LinkedOwnerEndsTheTweenToo) {
    struct Owner : Component {
        int done = 0;
    };
    auto* owner = GameObject::Create("Owner")->AddComponent<Owner>();
    GameObject* moved = GameObject::Create("Moved");
    // The tween moves one object but is linked to a component of another. OnComplete writes
    // through owner, so the tween has to end with it, even though the moved object lives on.
    TweenPtr t = Tweens::DOMoveX(moved->transform(), 10, 0.5f)->SetLink(owner)->OnComplete([owner] { ++owner->done; });
    world.MarkDestroy(&owner->gameObject());
    Frames(60);
    EXPECT_FALSE(t->IsActive());
    EXPECT_LT(moved->transform().position().x, 10);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    float a = 0, b = 0, c = 0;
    TweenPtr victim = FloatTo(c, 1, 2)->SetEase(Ease::Linear);
    // The order inside this callback matters: KillAll catches the first tween of b, and the one
    // made after it survives. Changing the tween list while the manager is working through it has
    // to be allowed for this.
    FloatTo(a, 1, 0.5f)->OnComplete([&] {
        FloatTo(b, 1, 0.5f)->SetEase(Ease::Linear);
        victim->Kill();
        Tweens::KillAll();  // kills the new one too
        FloatTo(b, 2, 0.5f)->SetEase(Ease::Linear);
    });
    Frames(30);
    EXPECT_FLOAT_EQ(b, 0);  // made during the tween phase: runs from the next frame
    Frames(15);
    // The surviving tween is 15 of its 30 frames in, halfway to 2.
    EXPECT_NEAR(b, 1, 1e-3);
    // Killed at frame 30 of 120, so c stays at a quarter.
    EXPECT_NEAR(c, 0.25, 1e-3);
    EXPECT_FALSE(victim->IsActive());
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelay) {
    std::vector<uint64_t> frames;
    Tweens::DelayedCall(0.5f, [&] { frames.push_back(world.frameCount()); });
    Frames(90);
    EXPECT_EQ(frames, std::vector<uint64_t>{30});
}

TEST_F(TweenTest, RunsAfterUpdateAndBeforeLateUpdate) {
    struct Recorder : Component {
        std::vector<std::string>* log = nullptr;
        void Update() override { log->push_back("Update"); }
        void LateUpdate() override { log->push_back("LateUpdate"); }
    };
    std::vector<std::string> log;
    // The log pointer is set before the first tick because Update writes through it unchecked.
    GameObject::Create("Recorder")->AddComponent<Recorder>()->log = &log;
    float v = 0;
    // A tween of zero duration completes in its first frame, which puts the tween phase between
    // the two recorded calls.
    FloatTo(v, 1, 0)->OnComplete([&] { log.push_back("Complete"); });
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "Complete", "LateUpdate"}));
}

TEST(TweenWorlds, EachWorldHasItsOwnTweens) {
    float v = 0;
    for (int round = 0; round < 3; ++round) {
        // Built anew in each round and destroyed at its end, so the 10 s tween left over from one
        // round must be gone when the next one counts.
        World world;
        EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
        float* p = &v;
        v = 0;
        Tweens::To<float>([p] { return *p; }, [p](const float& x) { *p = x; }, 1, 0.5f);
        for (int i = 0; i < 30; ++i) world.Tick(1.0 / 60);
        EXPECT_FLOAT_EQ(v, 1);
        Tweens::To<float>([p] { return *p; }, [p](const float& x) { *p = x; }, 5, 10);  // left running
    }
}

}  // namespace
