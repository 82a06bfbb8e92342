/*
 * Maps a step number or the elapsed time to a share of the run, and that share to a learning rate.
 */
#include "TrainingSchedule.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trainer {

TrainingSchedule::TrainingSchedule(double peak, int epochs, long stepsPerEpoch, double budgetMinutes)
    : peak_(peak),
      totalSteps_(std::max(1L, stepsPerEpoch * std::max(1, epochs))),
      warmupShare_(budgetMinutes > 0.0 ? 0.05 : 1.0 / std::max(1, epochs)),
      budgetSeconds_(std::max(0.0, budgetMinutes * 60.0)) {}

double TrainingSchedule::Progress(long step, double elapsedSeconds) const {
    if (budgetSeconds_ > 0.0) return elapsedSeconds / budgetSeconds_;
    return static_cast<double>(step) / static_cast<double>(totalSteps_);
}

double TrainingSchedule::LearningRate(long step, double elapsedSeconds) const {
    const double at = Progress(step, elapsedSeconds);
    // With 20 epochs of 100 steps the warm-up share is 0.05: step 0 gets 1/100 of the peak and
    // step 99 all of it.
    if (at < warmupShare_) {
        // By steps the warm-up counts the step being taken, so that the first one is not at zero.
        const double warmed = budgetSeconds_ > 0.0 ? std::max(at, 1e-3) : at + 1.0 / static_cast<double>(totalSteps_);
        return peak_ * std::min(1.0, warmed / warmupShare_);
    }
    // Elapsed time can pass the budget; without the cap the cosine would turn and the rate would
    // rise again.
    const double decay = std::min(1.0, (at - warmupShare_) / (1.0 - warmupShare_));
    return peak_ * 0.5 * (1.0 + std::cos(std::numbers::pi * decay));
}

}  // namespace trainer
