/*
 * Builds sequences out of tweens, intervals, callbacks and other sequences, ticks the world at 60
 * frames per second and checks on which frame each part finishes. The fixture's Logged() tweens
 * write their name and the frame number into a shared log, so one comparison covers both order and
 * timing. Expected frames are the time on the sequence's timeline multiplied by 60.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tween_test_support.h"

using namespace engine;

namespace {

class TweenSequence : public TweenTest {
protected:
    // A tween of a scratch value that logs "name@frame" when it completes.
    TweenPtr Logged(const std::string& name, float duration) {
        values.push_back(0);
        size_t index = values.size() - 1;
        // The lambdas hold an index and not an address, so they stay right however the vector
        // grows.
        return Tweens::To<float>([this, index] { return values[index]; },
                                 [this, index](const float& x) { values[index] = x; }, 1, duration)
            ->OnComplete([this, name] { log.push_back(name + "@" + std::to_string(world.frameCount())); });
    }
    TweenSequence() { values.reserve(16); }
    std::vector<float> values;
    std::vector<std::string> log;
};

TEST_F(TweenSequence, AppendJoinInsertPlaceTweensOnOneTimeline) {
    SequencePtr seq = Tweens::NewSequence();
    // Join starts b together with a, the last appended tween, while Insert takes an absolute time.
    // So a runs from 0 to 0.5 s, b from 0 to 0.25, c from 0.5 to 1.0 and d from 0.1 to 0.3, which
    // ends them on frames 30, 15, 60 and 18.
    seq->Append(Logged("a", 0.5f))
        ->Join(Logged("b", 0.25f))
        ->Append(Logged("c", 0.5f))
        ->Insert(0.1f, Logged("d", 0.2f));
    seq->OnComplete([this] { log.push_back("seq@" + std::to_string(world.frameCount())); });
    EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);
    Frames(90);
    EXPECT_EQ(log, (std::vector<std::string>{"b@15", "d@18", "a@30", "c@60", "seq@60"}));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenSequence, IntervalsAndCallbacksKeepTheirPlace) {
    SequencePtr seq = Tweens::NewSequence();
    auto mark = [this](const std::string& what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(world.frameCount())); };
    };
    // The prepended half second shifts everything already placed, including the inserted callback:
    // 0.1 s becomes 0.6 s, frame 36, and the second mark moves from 0.25 s to 0.75 s, frame 45.
    seq->AppendCallback(mark("first"))
        ->AppendInterval(0.25f)
        ->AppendCallback(mark("second"))
        ->Append(Logged("move", 0.25f))
        ->InsertCallback(0.1f, mark("inserted"))
        ->PrependInterval(0.5f);
    Frames(120);
    EXPECT_EQ(log, (std::vector<std::string>{"first@30", "inserted@36", "second@45", "move@60"}));
}

TEST_F(TweenSequence, AppendedTweenStartsFromWhereThePreviousEnded) {
    // The coin pulse: to 0.9 in 0.1 s, then to 0.8 in 0.1 s.
    GameObject* coin = GameObject::Create("Coin");
    SequencePtr seq = Tweens::NewSequence();
    seq->Append(Tweens::DOScale(coin->transform(), 0.9f, 0.1f)->SetEase(Ease::Linear))
        ->Append(Tweens::DOScale(coin->transform(), Vec3{0.8f, 0.8f, 1}, 0.1f)->SetEase(Ease::Linear));
    Frames(6);
    EXPECT_NEAR(coin->transform().localScale().x, 0.9f, 1e-4);
    Frames(3);
    // Halfway from 0.9 to 0.8. A start value read when the tween was made would be 1 and give 0.9
    // here; z tells the same, going from 0.9 back up to 1.
    EXPECT_NEAR(coin->transform().localScale().x, 0.85f, 1e-4);
    EXPECT_NEAR(coin->transform().localScale().z, 0.95f, 1e-4);
    Frames(3);
    EXPECT_EQ(coin->transform().localScale(), (Vec3{0.8f, 0.8f, 1}));
}

TEST_F(TweenSequence, RestartLoopsRewindAndCallAgain) {
    SequencePtr seq = Tweens::NewSequence();
    seq->Append(Logged("a", 0.25f))->AppendCallback([this] { log.push_back("cb"); })->SetLoops(2);
    Frames(20);
    // The second pass must start from 0 again. Reading the start value anew would find the 1 left
    // by the first pass, and nothing would move.
    EXPECT_NEAR(values[0], 5.f / 9, 1e-3);  // second pass, OutQuad at 1/3 of 0.25 s
    Frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"a@15", "cb", "a@30", "cb"}));
    EXPECT_FLOAT_EQ(values[0], 1);
}

TEST_F(TweenSequence, YoyoSequencePlaysBackwards) {
    // A border swinging back and forth: rotate to 0 and back, several times.
    GameObject* border = GameObject::Create("Border");
    border->transform().SetLocalRotation(20);
    SequencePtr seq = Tweens::NewSequence();
    // Passes alternate 20 to 0 and 0 to 20, so an even count ends where it began.
    seq->Append(Tweens::DOLocalRotate(border->transform(), 0, 0.5f)->SetEase(Ease::Linear))->SetLoops(4, LoopType::Yoyo);
    Frames(30);
    EXPECT_NEAR(border->transform().localRotation(), 0, 1e-3);
    Frames(15);
    EXPECT_NEAR(border->transform().localRotation(), 10, 1e-3);
    Frames(15);
    EXPECT_NEAR(border->transform().localRotation(), 20, 1e-3);
    Frames(60);
    EXPECT_NEAR(border->transform().localRotation(), 20, 1e-3);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenSequence, NestedSequenceRunsInsideItsParent) {
    SequencePtr inner = Tweens::NewSequence();
    inner->Append(Logged("x", 0.25f))->Append(Logged("y", 0.25f));
    SequencePtr outer = Tweens::NewSequence();
    // The inner sequence loses its own clock and starts at 0.25 s, so x ends at 0.5 s and not at
    // 0.25 s. Join lines z up with the start of the whole inner sequence: 0.25 + 0.1 s is frame
    // 21.
    outer->AppendInterval(0.25f)->Append(inner)->Join(Logged("z", 0.1f));
    Frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"z@21", "x@30", "y@45"}));
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
}

TEST_F(TweenSequence, KilledSequenceStopsItsTweens) {
    SequencePtr seq = Tweens::NewSequence();
    seq->Append(Logged("a", 0.5f))->Append(Logged("b", 0.5f));
    Frames(10);
    // A plain kill neither completes the running tween nor lets the next one start.
    seq->Kill();
    Frames(60);
    EXPECT_TRUE(log.empty());
    EXPECT_LT(values[0], 1);
}

TEST_F(TweenSequence, DestroyedTargetInsideASequenceIsSkipped) {
    GameObject* go = GameObject::Create("Gone");
    SequencePtr seq = Tweens::NewSequence();
    seq->Append(Tweens::DOMoveX(go->transform(), 10, 0.25f))->Append(Logged("after", 0.25f));
    Frames(5);
    world.MarkDestroy(go);
    Frames(40);
    // The dead tween keeps its 0.25 s slot, so the next one still ends at 0.5 s, frame 30, and is
    // not pulled forward.
    EXPECT_EQ(log, (std::vector<std::string>{"after@30"}));
}

}  // namespace
