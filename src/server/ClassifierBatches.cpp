/*
 * Lets the calling threads do the classifying themselves: each caller queues its drawing, and one
 * that gets a place runs a batch for itself and others while their threads sleep. mutex_ guards
 * the queue, the flags, busy_ and the tally; the classifying itself runs outside it.
 */
#include "server/ClassifierBatches.h"

#include <algorithm>

namespace server {

ClassifierBatches::ClassifierBatches(ClassifyBatch classify, size_t running, size_t batchSize)
    : classify_(std::move(classify)), running_(std::max<size_t>(running, 1)), batchSize_(std::max<size_t>(batchSize, 1)) {}

std::vector<float> ClassifierBatches::Classify(const std::vector<double>& inputVector) {
    // The queue holds pointers to this local, which stays in place because the caller sleeps here
    // until its batch is done.
    Drawing self{&inputVector, {}, {}};
    std::unique_lock lock(mutex_);
    waiting_.push_back(&self);
    // A drawing taken into another's batch must sleep on until done, even when a place frees, or
    // it would be classified twice.
    changed_.wait(lock, [&] { return self.done || (!self.taken && busy_ < running_); });
    if (!self.done) {
        const std::vector<Drawing*> batch = TakeBatch(self);
        ++busy_;
        lock.unlock();
        Run(batch);
        lock.lock();
        --busy_;
        done_.drawings += batch.size();
        if (batch.size() > 1) done_.together += batch.size();
        for (Drawing* drawing : batch) drawing->done = true;
        changed_.notify_all();
    }
    if (self.failure) std::rethrow_exception(self.failure);
    return std::move(self.probabilities);
}

size_t ClassifierBatches::Waiting() const {
    const std::lock_guard lock(mutex_);
    return waiting_.size();
}

ClassifierBatches::Tally ClassifierBatches::Done() const {
    const std::lock_guard lock(mutex_);
    return done_;
}

std::vector<ClassifierBatches::Drawing*> ClassifierBatches::TakeBatch(Drawing& self) {
    std::vector<Drawing*> batch;
    batch.reserve(batchSize_);  // nothing below can fail once the queue is changed
    waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &self));
    batch.push_back(&self);
    while (batch.size() < batchSize_ && !waiting_.empty()) {
        batch.push_back(waiting_.front());
        waiting_.pop_front();
    }
    for (Drawing* drawing : batch) drawing->taken = true;
    return batch;
}

void ClassifierBatches::Run(const std::vector<Drawing*>& batch) const {
    try {
        Vectors vectors;
        for (const Drawing* drawing : batch) vectors.push_back(*drawing->vector);
        Probabilities probabilities = classify_(vectors);
        // at() throws when too few results come back, and the catch then fails the whole batch.
        for (size_t i = 0; i < batch.size(); ++i) batch[i]->probabilities = std::move(probabilities.at(i));
    } catch (...) {
        for (Drawing* drawing : batch) drawing->failure = std::current_exception();
    }
}

}  // namespace server
