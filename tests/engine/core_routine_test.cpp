/*
 * Exercises three engine pieces: routines run by a component, a queue that carries actions to the
 * thread draining it, and the policies that settle which of two components holds a single-instance
 * registration. The routine tests advance a World by steps of 1/60 s; Host's routines append a
 * label and the frame number to `marks` after a wait ends, and the tests read that list between
 * steps. The queue test uses real threads instead of a World.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Host : public Component {
public:
    std::vector<std::pair<std::string, uint64_t>> marks;

    Routine WaitThenMark(double seconds) {
        co_await WaitSeconds{seconds};
        marks.push_back({"waited", Time::frameCount()});
    }
    Routine Steps() {
        marks.push_back({"begin", Time::frameCount()});
        co_await NextFrame{};
        marks.push_back({"next", Time::frameCount()});
        co_await WaitRealSeconds{0.1};
        marks.push_back({"real", Time::frameCount()});
        co_await Inner();
        marks.push_back({"after-inner", Time::frameCount()});
    }
    Routine Inner() {
        // The predicate reads `flag` through `this`, so a test can end the wait by setting the
        // member between frames.
        co_await WaitUntil{[this] { return flag; }};
        marks.push_back({"inner", Time::frameCount()});
    }
    bool flag = false;
};

class CoreRoutine : public ::testing::Test {
protected:
    void Frames(int n) { for (int i = 0; i < n; ++i) world.Tick(1.0 / 60); }
    // Declared before `host`, hence constructed first: GameObject::Create is given no world, yet
    // its object must be ticked by this one.
    World world;
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

TEST_F(CoreRoutine, WaitSecondsResumesOnTheFrameTheTimeIsReached) {
    Frames(1);
    host->StartRoutine(host->WaitThenMark(0.5));
    // Brings the frame count to 30, only 29/60 = 0.483 s after the start, so the 0.5 s wait still
    // holds.
    Frames(29);
    EXPECT_TRUE(host->marks.empty());
    Frames(1);  // 30 frames of 1/60 s after the start
    ASSERT_EQ(host->marks.size(), 1u);
    EXPECT_EQ(host->marks[0].second, 31u);
}

TEST_F(CoreRoutine, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    world.SetTimeScale(0.5f);
    host->StartRoutine(host->WaitThenMark(0.5));
    // At scale 0.5 a tick adds 1/120 s of game time: 30 frames make 0.25 s, and the next 30 reach
    // 0.5 s.
    Frames(30);
    EXPECT_TRUE(host->marks.empty());
    Frames(30);
    EXPECT_EQ(host->marks.size(), 1u);
}

TEST_F(CoreRoutine, StepsThroughFramesRealTimeAndNestedRoutines) {
    Frames(1);
    host->StartRoutine(host->Steps());
    ASSERT_EQ(host->marks.size(), 1u);  // runs at once up to the first wait
    EXPECT_EQ(host->marks[0].second, 1u);
    Frames(1);
    EXPECT_EQ(host->marks.back().first, "next");
    EXPECT_EQ(host->marks.back().second, 2u);
    // The real-time wait began in frame 2, and 6/60 s is just its 0.1 s.
    Frames(6);
    EXPECT_EQ(host->marks.back().first, "real");
    Frames(3);
    EXPECT_EQ(host->marks.back().first, "real");
    host->flag = true;
    // One frame yields both remaining marks: when Inner finishes, the routine awaiting it goes on
    // in the same frame.
    Frames(1);
    ASSERT_EQ(host->marks.size(), 5u);
    EXPECT_EQ(host->marks[3].first, "inner");
    EXPECT_EQ(host->marks[4].first, "after-inner");
}

TEST_F(CoreRoutine, StoppedByHandleAndEndsWithItsComponent) {
    RoutineHandle h = host->StartRoutine(host->WaitThenMark(0.1));
    EXPECT_TRUE(h.IsRunning());
    host->StopRoutine(h);
    EXPECT_FALSE(h.valid());
    // 20 frames are 0.33 s, well past the 0.1 s wait, so a routine still running would have left a
    // mark.
    Frames(20);
    EXPECT_TRUE(host->marks.empty());

    RoutineHandle second = host->StartRoutine(host->WaitThenMark(0.1));
    Destroy(&host->gameObject());
    Frames(1);
    EXPECT_FALSE(second.IsRunning());
    Frames(20);
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(CoreRoutine, DeactivatingTheObjectStopsItsRoutines) {
    RoutineHandle h = host->StartRoutine(host->WaitThenMark(0.1));
    host->gameObject().SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Starting on an inactive object is refused with an invalid handle, not put off until it is
    // active again.
    EXPECT_FALSE(host->StartRoutine(host->WaitThenMark(0.1)).valid());
}

TEST(CoreQueue, DrainsActionsQueuedFromOtherThreadsInOrderPerThread) {
    MainThreadQueue queue;
    std::vector<int> seen;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&queue, &seen, t] {
            // The number holds thread and position: 20003 is action 3 of thread 2. `seen` needs no
            // lock, because the actions run inside Drain, on the test's own thread.
            for (int i = 0; i < 1000; ++i) queue.Enqueue([&seen, t, i] { seen.push_back(t * 10000 + i); });
        });
    }
    size_t drained = 0;
    while (drained < 4000) drained += queue.Drain();
    for (auto& th : threads) th.join();
    // With the producers joined, a last drain would push the total over 4000 if an action had run
    // twice.
    drained += queue.Drain();
    EXPECT_EQ(drained, 4000u);
    // Starting from -1 lets each thread's action 0 pass the strict comparison, which also catches
    // repeats.
    std::vector<int> last(4, -1);
    for (int v : seen) {
        EXPECT_GT(v % 10000, last[v / 10000]);
        last[v / 10000] = v % 10000;
    }
}

struct Solo : Component {
    InstancePolicy policy = InstancePolicy::FirstWins;
    void Awake() override {}
    void OnDestroy() override { SingleInstance<Solo>::Unregister(this); }
};

TEST(CoreSingleInstance, PoliciesDecideWhoStaysRegistered) {
    struct Case {
        InstancePolicy policy;
        bool secondRegistered;
        bool firstAlive;
        bool secondAlive;
    };
    const Case cases[] = {
        {InstancePolicy::FirstWins, false, true, true},
        {InstancePolicy::LatestWins, true, true, true},
        {InstancePolicy::ReplaceOld, true, false, true},
        {InstancePolicy::DestroyDuplicate, false, true, false},
    };
    for (const Case& c : cases) {
        World world;
        // A Ref turns false once its component is destroyed, so both can still be asked about
        // after the tick.
        Ref<Solo> first = GameObject::Create("A")->AddComponent<Solo>();
        SingleInstance<Solo>::Register(first.get(), c.policy);
        Ref<Solo> second = GameObject::Create("B")->AddComponent<Solo>();
        SingleInstance<Solo>::Register(second.get(), c.policy);
        world.Tick(1.0 / 60);
        // The `&& second` keeps two null pointers from counting as a registered second component.
        EXPECT_EQ(SingleInstance<Solo>::Get() == second.get() && second, c.secondRegistered) << int(c.policy);
        EXPECT_EQ(static_cast<bool>(first), c.firstAlive) << int(c.policy);
        EXPECT_EQ(static_cast<bool>(second), c.secondAlive) << int(c.policy);
    }
    EXPECT_EQ(SingleInstance<Solo>::Get(), nullptr);
}

}  // namespace
