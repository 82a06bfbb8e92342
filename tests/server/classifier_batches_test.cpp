/*
 * Drives ClassifierBatches from several threads and checks how waiting drawings are grouped and
 * how failures reach the callers. HeldClassifier serves as the batch function of the first test:
 * it blocks inside its first call, so later drawings pile up until the test releases it. The other
 * tests use batch functions that throw or return an empty list, and expect an exception to come
 * out of Classify.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "server/ClassifierBatches.h"

namespace server::testing {
namespace {

// A batch function that answers each drawing with its own first value times ten, records the
// size of every batch, and holds its first batch until the test lets it go.
class HeldClassifier {
public:
    ClassifierBatches::Probabilities operator()(const ClassifierBatches::Vectors& vectors) {
        std::unique_lock lock(mutex_);
        // Recorded before blocking, so that WaitUntilHolding can take a non-empty list as the sign
        // that the first batch has arrived.
        sizes_.push_back(vectors.size());
        if (sizes_.size() == 1) {
            changed_.notify_all();
            // The wait gives up mutex_ while it blocks; otherwise Release could not set the flag.
            changed_.wait(lock, [this] { return released_; });
        }
        ClassifierBatches::Probabilities answers;
        for (const auto& vector : vectors) answers.push_back({static_cast<float>(vector.at(0) * 10)});
        return answers;
    }
    void WaitUntilHolding() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !sizes_.empty(); });
    }
    void Release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    std::vector<size_t> Sizes() {
        const std::lock_guard lock(mutex_);
        return sizes_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<size_t> sizes_;
    bool released_ = false;
};

TEST(ClassifierBatches, ALoneDrawingGoesAtOnceAndWaitingOnesGoTogether) {
    HeldClassifier held;
    ClassifierBatches batches([&held](const ClassifierBatches::Vectors& v) { return held(v); }, 1, 4);
    // Real answers run from 0 to 50, so a slot still at -1 shows a caller that got none. Each
    // thread writes just its own element, which needs no lock.
    std::vector<float> answers(6, -1.0f);
    std::vector<std::thread> callers;
    auto call = [&](int i) {
        callers.emplace_back([&, i] { answers[i] = batches.Classify({static_cast<double>(i)}).at(0); });
    };
    call(0);
    held.WaitUntilHolding();  // the first drawing found the place free and is being classified
    for (int i = 1; i < 6; ++i) call(i);
    while (batches.Waiting() < 5) std::this_thread::yield();
    // Letting go before all five are waiting would make the batch sizes depend on thread timing.
    held.Release();
    for (std::thread& caller : callers) caller.join();
    // With one place and at most four to a batch, the five waiting drawings split into 4 and 1
    // after the lone first one.
    EXPECT_EQ(held.Sizes(), (std::vector<size_t>{1, 4, 1}));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(answers[i], 10.0f * i) << "drawing " << i;
    EXPECT_EQ(batches.Waiting(), 0u);
    EXPECT_EQ(batches.Done().drawings, 6u);
    EXPECT_EQ(batches.Done().together, 4u);
}

TEST(ClassifierBatches, AFailedBatchFailsEveryDrawingInIt) {
    ClassifierBatches batches([](const ClassifierBatches::Vectors&) -> ClassifierBatches::Probabilities {
        throw std::runtime_error("out of memory");
    }, 2, 4);
    // A failed batch has to give its place back. This call is one batch and the eight callers
    // below need at least two more, so with two places kept by failures the third batch would wait
    // for ever.
    EXPECT_THROW(batches.Classify({1.0}), std::runtime_error);
    std::atomic<int> failed{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < 8; ++i)
        callers.emplace_back([&] {
            // An exception that left the thread's function would end the whole process, so it is
            // caught and counted here.
            try {
                batches.Classify({2.0});
            } catch (const std::runtime_error&) {
                ++failed;
            }
        });
    for (std::thread& caller : callers) caller.join();
    EXPECT_EQ(failed.load(), 8);
}

TEST(ClassifierBatches, ABatchFunctionAnsweringTooFewDrawingsFailsThem) {
    ClassifierBatches batches([](const ClassifierBatches::Vectors&) { return ClassifierBatches::Probabilities{}; },
                              1, 4);
    EXPECT_THROW(batches.Classify({1.0}), std::out_of_range);
}

}  // namespace
}  // namespace server::testing
