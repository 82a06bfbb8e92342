#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace server {

// Drawings classified together when they come faster than the cores classify them. At most
// `running` batches are classified at once; a drawing that finds a place free is classified at
// once, alone, so that none waits for companions. One that finds every place taken waits, and
// the first waiting drawing to get a place takes the others waiting with it, up to `batchSize`
// in all: the networks then read their weights once for the whole batch. The batch function
// must give each drawing what it gives that drawing alone.
class ClassifierBatches {
public:
    using Vectors = std::vector<std::vector<double>>;
    using Probabilities = std::vector<std::vector<float>>;
    using ClassifyBatch = std::function<Probabilities(const Vectors&)>;

    ClassifierBatches(ClassifyBatch classify, size_t running, size_t batchSize);

    // The probabilities of one drawing's input vector, from a batch of one or more.
    std::vector<float> Classify(const std::vector<double>& inputVector);

    // Drawings waiting for a place (for tests).
    size_t Waiting() const;

    // Drawings classified so far, and how many of them in a batch of more than one.
    struct Tally {
        uint64_t drawings = 0;
        uint64_t together = 0;
    };
    Tally Done() const;

private:
    struct Drawing {
        const std::vector<double>* vector;
        std::vector<float> probabilities;
        std::exception_ptr failure;
        bool taken = false;
        bool done = false;
    };

    // `self` and the longest waiting others, taken off the queue.
    std::vector<Drawing*> TakeBatch(Drawing& self);
    void Run(const std::vector<Drawing*>& batch) const;

    const ClassifyBatch classify_;
    const size_t running_;
    const size_t batchSize_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Drawing*> waiting_;
    size_t busy_ = 0;
    Tally done_;
};

}  // namespace server
