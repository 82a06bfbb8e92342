/*
 * Checks the learning rate and the end of training in both modes: counted in steps when the last
 * constructor argument is 0, and by elapsed seconds when it gives a budget in minutes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TrainingSchedule.h"

namespace trainer {
namespace {

TEST(TrainingScheduleTest, ByStepsWarmsUpOverTheFirstEpochThenDecaysToZero) {
    const TrainingSchedule schedule(0.1, 4, 100, 0.0);
    EXPECT_NEAR(schedule.LearningRate(0, 1e9), 0.001, 1e-12);  // the wall clock plays no part
    // Step 49 is the fiftieth of 100 warm-up steps: 0.1 * 50 / 100 = 0.05.
    EXPECT_NEAR(schedule.LearningRate(49, 0.0), 0.05, 1e-12);
    EXPECT_NEAR(schedule.LearningRate(99, 0.0), 0.1, 1e-12);
    EXPECT_NEAR(schedule.LearningRate(100, 0.0), 0.1, 1e-12);
    // The decay spans steps 100 to 400, so 250 is its middle: 0.05 * (1 + cos(pi / 2)) = 0.05.
    EXPECT_NEAR(schedule.LearningRate(250, 0.0), 0.05, 1e-12);
    EXPECT_NEAR(schedule.LearningRate(399, 0.0), 0.05 * (1.0 + std::cos(std::numbers::pi * 299.0 / 300.0)), 1e-12);
    EXPECT_FALSE(schedule.Over(399, 1e9));
    EXPECT_TRUE(schedule.Over(400, 0.0));
}

TEST(TrainingScheduleTest, WithABudgetFollowsTheWallClockAndEndsAnnealed) {
    const TrainingSchedule schedule(0.04, 60, 240, 10.0);  // 600 s; 60 epochs would never fit
    EXPECT_GT(schedule.LearningRate(0, 0.0), 0.0);
    EXPECT_NEAR(schedule.LearningRate(5, 15.0), 0.02, 1e-12);  // half-way through the first 5 %
    EXPECT_NEAR(schedule.LearningRate(7, 30.0), 0.04, 1e-12);
    // Warm-up takes 30 of the 600 s; half of the remaining 570 is 285, and 30 + 285 = 315.
    EXPECT_NEAR(schedule.LearningRate(9, 315.0), 0.02, 1e-12);  // half-way through the decay
    EXPECT_NEAR(schedule.LearningRate(11, 600.0), 0.0, 1e-12);
    EXPECT_FALSE(schedule.Over(1'000'000, 599.0));
    EXPECT_TRUE(schedule.Over(12, 600.0));
}

}  // namespace
}  // namespace trainer
