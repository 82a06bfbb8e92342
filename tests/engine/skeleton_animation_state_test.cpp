/*
 * Drives AnimationState through the small test data set and checks track times, the current entry
 * and the order of reports. The fixture's state-wide listeners append short lines to a shared log.
 * A test sets or queues animations, steps time with Update, then takes the log and compares it.
 * The expected event lists rest on walk, which lasts one second and has events at 0, 0.25, 0.5 and
 * 1.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "skeleton_test_data.h"

namespace engine {
namespace {

// Records every report of a state as short text: "start walk", "event step", ...
class SkeletonAnimationStateTest : public ::testing::Test {
protected:
    // state_ is built from data_, so data_ has to stay declared before it: members are initialised
    // in declaration order, whatever this list says.
    SkeletonAnimationStateTest() : data_(LoadSkeletonTestData()), state_(data_) {
        AnimationListeners& all = state_.listeners();
        all.onStart.Add([this](TrackEntry& e) { log_.push_back("start " + e.animation().name); });
        all.onEnd.Add([this](TrackEntry& e) { log_.push_back("end " + e.animation().name); });
        all.onComplete.Add([this](TrackEntry& e) { log_.push_back("complete " + e.animation().name); });
        all.onEvent.Add([this](TrackEntry&, const AnimationEvent& ev) { log_.push_back("event " + ev.name); });
    }

    // Leaves the log empty, so each call returns what was reported since the call before.
    std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

    std::shared_ptr<const SkeletonData> data_;
    AnimationState state_;
    std::vector<std::string> log_;
};

using Reports = std::vector<std::string>;

TEST_F(SkeletonAnimationStateTest, OneShotReportsEveryEventOnceInOrderOnALargeStep) {
    state_.SetAnimation(0, "walk", false);
    state_.Update(5);
    // The first step already ran far past the end at 1, so this one adds nothing. No end is
    // expected either: a finished one-shot stays on its track.
    state_.Update(5);
    EXPECT_EQ(TakeLog(), (Reports{"start walk", "event begin", "event step", "event mid", "event land", "complete walk"}));
}

TEST_F(SkeletonAnimationStateTest, LoopReportsEachPassThenItsCompletionWhateverTheStepSize) {
    // 2.6 seconds make two whole passes and 0.6 of a third, which reaches mid at 0.5 but not land
    // at 1. The 0.25 step overshoots to 2.75 and still stops short of that land.
    const Reports expected = {"start walk",    "event begin", "event step",    "event mid",  "event land",
                          "complete walk", "event begin", "event step",    "event mid",  "event land",
                          "complete walk", "event begin", "event step",    "event mid"};
    for (float step : {2.6f, 0.1f, 0.25f, 1.3f}) {
        state_.SetAnimation(0, "walk", true);
        float played = 0;
        while (played < 2.6f - 1e-4f) {
            state_.Update(step);
            played += step;
        }
        // Ends this round's entry, so the next SetAnimation finds an empty track and its log opens
        // with the start report.
        state_.ClearTracks();
        Reports log = TakeLog();
        ASSERT_FALSE(log.empty());
        log.pop_back();  // "end walk" from clearing
        EXPECT_EQ(log, expected) << "step " << step;
    }
}

TEST_F(SkeletonAnimationStateTest, EventsCarryTheirAuthoredPayload) {
    std::vector<AnimationEvent> seen;
    state_.listeners().onEvent.Add([&](TrackEntry&, const AnimationEvent& e) { seen.push_back(e); });
    state_.SetAnimation(0, "walk", false);
    // 0.6 passes begin, step and mid. step is at index 1 although the data lists it first, because
    // events are reported by time.
    state_.Update(0.6f);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].name, "step");
    EXPECT_EQ(seen[1].intValue, 7);
    EXPECT_EQ(seen[1].stringValue, "left");
    EXPECT_FLOAT_EQ(seen[1].time, 0.25f);
    EXPECT_FLOAT_EQ(seen[2].floatValue, 1.5f);
}

TEST_F(SkeletonAnimationStateTest, StartingPartWaySkipsEarlierEventsAndPosesAtOnce) {
    auto entry = state_.SetAnimation(0, "walk", false);
    float markTime = *data_->FindEventTime("walk", "mid");
    entry->SetTrackTime(markTime);
    TakeLog();
    // A step of zero still reports an event lying exactly at the start time, 0.5, while begin and
    // step before it stay silent.
    state_.Update(0);
    EXPECT_EQ(TakeLog(), (Reports{"event mid"}));
    state_.Update(0.6f);
    EXPECT_EQ(TakeLog(), (Reports{"event land", "complete walk"}));
}

TEST_F(SkeletonAnimationStateTest, StateAndEntryTimeScalesMultiply) {
    struct Case { float stateScale; float entryScale; float step; float trackTime; };
    // Track time is the step times both scales, for example 0.4 x 2 x 0.5 = 0.4, and a zero on
    // either side stops it. Each case sets a new entry, so the time starts from 0 again.
    for (Case c : {Case{1, 1, 0.3f, 0.3f}, Case{2, 1, 0.3f, 0.6f}, Case{1, 0.05f, 2, 0.1f}, Case{2, 0.5f, 0.4f, 0.4f},
                   Case{0, 1, 1, 0}, Case{1, 0, 1, 0}}) {
        state_.SetTimeScale(c.stateScale);
        auto entry = state_.SetAnimation(0, "walk", true);
        entry->SetTimeScale(c.entryScale);
        state_.Update(c.step);
        EXPECT_NEAR(entry->trackTime(), c.trackTime, 1e-5f) << c.stateScale << " x " << c.entryScale;
    }
}

TEST_F(SkeletonAnimationStateTest, ListenerStoppingTheEntryAtAMarkHoldsThePose) {
    auto entry = state_.SetAnimation(0, "walk", false);
    entry->listeners().onEvent.Add([](TrackEntry& e, const AnimationEvent& ev) {
        if (ev.name == "mid") e.SetTimeScale(0);
    });
    state_.Update(0.55f);
    // Read back, since the test leaves open whether the entry stands at the mark, 0.5, or at the
    // end of the step, 0.55.
    float stoppedAt = entry->trackTime();
    state_.Update(1);
    EXPECT_FLOAT_EQ(entry->trackTime(), stoppedAt);
    EXPECT_EQ(TakeLog(), (Reports{"start walk", "event begin", "event step", "event mid"}));
}

TEST_F(SkeletonAnimationStateTest, QueuedAnimationStartsWhenTheFirstEndsWithTheLeftoverTime) {
    state_.SetAnimation(0, "walk", false);
    auto queued = state_.AddAnimation(0, "turn", true);
    state_.Update(0.9f);
    EXPECT_EQ(state_.GetCurrent(0)->animation().name, "walk");
    TakeLog();
    // The track runs to 0.9 + 0.35 = 1.25, so walk ends at 1 and turn takes over with the
    // remaining 0.25.
    state_.Update(0.35f);
    EXPECT_EQ(state_.GetCurrent(0), queued);
    EXPECT_NEAR(queued->trackTime(), 0.25f, 1e-5f);
    EXPECT_EQ(TakeLog(), (Reports{"event land", "complete walk", "end walk", "start turn"}));
}

TEST_F(SkeletonAnimationStateTest, QueuedAnimationWaitsForItsDelayAndForTheLoopPassUnderWay) {
    struct Case { bool firstLoops; float playedBefore; float delay; float startsAt; };
    // A one-shot of 1 second plus a delay of 0.5 hands over at 1.5. For a loop the wait runs to
    // the end of the pass playing when the animation was added: after 0.3 that is 1; after 1.2 it
    // is 2, and the delay of 0.1 makes 2.1.
    for (Case c : {Case{false, 0, 0.5f, 1.5f}, Case{true, 0.3f, 0, 1}, Case{true, 1.2f, 0.1f, 2.1f}}) {
        auto first = state_.SetAnimation(0, "walk", c.firstLoops);
        state_.Update(c.playedBefore);
        auto queued = state_.AddAnimation(0, "turn", false, c.delay);
        // Stops 0.01 before the expected start; the next step of 0.02 ends 0.01 after it, so
        // rounding does not decide the result.
        state_.Update(c.startsAt - c.playedBefore - 0.01f);
        EXPECT_EQ(state_.GetCurrent(0), first) << c.startsAt;
        state_.Update(0.02f);
        EXPECT_EQ(state_.GetCurrent(0), queued) << c.startsAt;
    }
}

TEST_F(SkeletonAnimationStateTest, AddingToAnEmptyTrackWaitsForTheDelayBeforePosing) {
    Skeleton skeleton(data_);
    auto entry = state_.AddAnimation(1, "turn", false, 0.5f);
    state_.Update(0.4f);
    EXPECT_FLOAT_EQ(entry->trackTime(), 0);
    // 0.4 + 0.35 less the delay of 0.5 leaves 0.25 of turn, which rotates 90 degrees a second:
    // 22.5 degrees.
    state_.Update(0.35f);
    EXPECT_NEAR(entry->trackTime(), 0.25f, 1e-5f);
    state_.Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 22.5f, 1e-3f);
}

TEST_F(SkeletonAnimationStateTest, CompletionListenerCanPlayTheNextAnimation) {
    auto opening = state_.SetAnimation(0, "walk", false);
    // Replaces the playing entry from inside its own completion report. Entry listeners run before
    // state-wide ones, yet the log must show the completion ahead of the end, so reports caused
    // here have to wait until the completion has reached the state's listener.
    opening->listeners().onComplete.Add([this](TrackEntry&) { state_.SetAnimation(0, "turn", true); });
    state_.Update(1.2f);
    EXPECT_EQ(state_.GetCurrent(0)->animation().name, "turn");
    EXPECT_EQ(TakeLog(), (Reports{"start walk", "event begin", "event step", "event mid", "event land", "complete walk",
                              "end walk", "start turn"}));
}

TEST_F(SkeletonAnimationStateTest, EntryListenerCanBeRemoved) {
    auto entry = state_.SetAnimation(0, "walk", true);
    auto id = entry->listeners().onComplete.Add([this](TrackEntry&) { log_.push_back("entry complete"); });
    state_.Update(1);
    Reports first = TakeLog();
    EXPECT_EQ(std::count(first.begin(), first.end(), "entry complete"), 1);
    ASSERT_TRUE(entry->listeners().onComplete.Remove(id));
    EXPECT_FALSE(entry->listeners().onComplete.Remove(id));
    state_.Update(1);
    Reports log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "entry complete"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete walk"), 1);
}

TEST_F(SkeletonAnimationStateTest, EntryListenerIsCalledBeforeTheStateListener) {
    auto entry = state_.SetAnimation(0, "walk", false);
    entry->listeners().onComplete.Add([this](TrackEntry&) { log_.push_back("entry complete"); });
    TakeLog();
    state_.Update(1);
    Reports log = TakeLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "entry complete");
    EXPECT_EQ(log.back(), "complete walk");
}

TEST_F(SkeletonAnimationStateTest, ClearingEndsEntriesAndDropsTheirQueue) {
    state_.SetAnimation(0, "walk", false);
    state_.AddAnimation(0, "turn", false);
    state_.SetAnimation(1, "blink", true);
    state_.ClearTrack(0);
    EXPECT_EQ(state_.GetCurrent(0), nullptr);
    // Long enough for turn to have started, had it stayed queued behind walk.
    state_.Update(3);
    state_.ClearTracks();
    Reports log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "start turn"), 0);
    EXPECT_EQ(log.back(), "end blink");
    EXPECT_EQ(state_.GetCurrent(1), nullptr);
}

TEST_F(SkeletonAnimationStateTest, UnknownAnimationGivesNoEntry) {
    EXPECT_EQ(state_.SetAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(state_.AddAnimation(0, "fly", true), nullptr);
    // A negative track index is refused like an unknown name, and none of the three calls reports
    // anything.
    EXPECT_EQ(state_.SetAnimation(-1, "walk", true), nullptr);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(SkeletonAnimationStateTest, SwappingTheDataSetEndsTracksAndKeepsListeners) {
    // Read from the same text but a separate object, so a skeleton built on the old set is refused
    // below despite its equal contents.
    auto other = LoadSkeletonTestData();
    state_.SetAnimation(0, "walk", true);
    state_.SetSkeletonData(other);
    EXPECT_EQ(TakeLog(), (Reports{"start walk", "end walk"}));

    Skeleton oldSkeleton(data_);
    EXPECT_FALSE(state_.Apply(oldSkeleton));
    Skeleton newSkeleton(other);
    state_.SetAnimation(0, "turn", false);
    state_.Update(1);
    EXPECT_TRUE(state_.Apply(newSkeleton));
    EXPECT_FLOAT_EQ(newSkeleton.FindBone("arm")->rotation, 90);
    EXPECT_EQ(TakeLog().front(), "start turn");
}

TEST(SkeletonData, FindsEventTimesByAnimationAndName) {
    auto data = LoadSkeletonTestData();
    EXPECT_EQ(data->FindEventTime("walk", "mid"), 0.5f);
    EXPECT_EQ(data->FindEventTime("walk", "land"), 1.f);
    EXPECT_EQ(data->FindEventTime("walk", "jump"), std::nullopt);
    EXPECT_EQ(data->FindEventTime("fly", "mid"), std::nullopt);
    // turn gives no duration in the data, so this 1 comes from the time of its last key.
    EXPECT_FLOAT_EQ(data->FindAnimation("turn")->duration, 1);
}

}  // namespace
}  // namespace engine
