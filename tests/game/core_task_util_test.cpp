/*
 * Checks that a delayed action fires once, in scaled game time, and not at all when its routine is
 * stopped or its owner destroyed.
 */
#include <gtest/gtest.h>

#include "core_test_world.h"
#include "engine/core/Template.h"
#include "game/core/TaskUtil.h"

namespace {

struct Panel : engine::Component {};

class TaskUtilTest : public GameWorldTest {
protected:
    Panel* panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
    int fired = 0;
};

TEST_F(TaskUtilTest, ActionRunsOnceAfterTheDelayInGameSeconds) {
    TaskUtil::Delay(*panel, [this] { ++fired; }, 0.5);
    // 27 frames of 1/60 second, then 6 more below: the delay of 0.5 seconds is reached at frame
    // 30.
    Seconds(0.45);
    EXPECT_EQ(fired, 0);
    Seconds(0.1);
    EXPECT_EQ(fired, 1);
    Seconds(2);
    EXPECT_EQ(fired, 1);
}

TEST_F(TaskUtilTest, GameTimeScaleStretchesTheDelay) {
    world().SetTimeScale(0.5f);
    TaskUtil::Delay(*panel, [this] { ++fired; }, 0.5);
    // 54 frames at half speed are 0.45 game seconds; the next 12 bring them to 0.55.
    Seconds(0.9);
    EXPECT_EQ(fired, 0);
    Seconds(0.2);
    EXPECT_EQ(fired, 1);
}

TEST_F(TaskUtilTest, AStoppedOrOrphanedDelayNeverFires) {
    auto handle = TaskUtil::Delay(*panel, [this] { ++fired; }, 0.2);
    panel->StopRoutine(handle);
    TaskUtil::Delay(*panel, nullptr, 0.1);  // no action: nothing to run
    auto* other = engine::GameObject::Create("Other")->AddComponent<Panel>();
    TaskUtil::Delay(*other, [this] { ++fired; }, 0.2);
    engine::Destroy(&other->gameObject());
    Seconds(1);
    EXPECT_EQ(fired, 0);
}

}  // namespace
