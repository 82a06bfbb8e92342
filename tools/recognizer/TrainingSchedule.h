#pragma once

namespace trainer {

// The learning rate over a run: a linear warm-up to the peak, then a cosine
// decay to zero. The run's length is its epochs, or with a time budget the
// wall time: on a machine shared with builds a step takes anywhere from a
// fraction of a second to several seconds, and a run stopped halfway down its
// cosine is a poor model, so the budgeted schedule always ends annealed.
class TrainingSchedule {
public:
    // `budgetMinutes` <= 0: the run is `epochs` epochs of `stepsPerEpoch` steps,
    // warmed up over the first epoch; else it is that much wall time, warmed up
    // over its first 5 %.
    TrainingSchedule(double peak, int epochs, long stepsPerEpoch, double budgetMinutes);

    // How far the run is, 0 to 1, before `step` (counted from 0) is taken
    // `elapsedSeconds` after the start.
    double Progress(long step, double elapsedSeconds) const;
    bool Over(long step, double elapsedSeconds) const { return Progress(step, elapsedSeconds) >= 1.0; }
    double LearningRate(long step, double elapsedSeconds) const;

private:
    double peak_;
    long totalSteps_;
    double warmupShare_;
    double budgetSeconds_;
};

}  // namespace trainer
