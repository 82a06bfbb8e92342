/*
 * Keeps a steady load on the services with one thread and one connection per client. Each thread
 * repeats the request and adds to its own tally, while the owner reads sums of the tallies and of
 * the threads' CPU clocks at any moment. The destructor raises the stop flag and joins.
 */
#include "ClientCrowd.h"

#include <pthread.h>
#include <time.h>

#include <chrono>

ClientCrowd::ClientCrowd(int port, int clients, Request request)
    : request_(std::move(request)), tallies_(new Tally[static_cast<size_t>(clients)]) {
    // Every connection exists before the first thread starts, because Run indexes this vector and
    // a later push_back could move its storage.
    for (int c = 0; c < clients; ++c) connections_.push_back(std::make_unique<LoopbackConnection>(port));
    for (size_t c = 0; c < connections_.size(); ++c) {
        threads_.emplace_back([this, c] { Run(c); });
        clockid_t clock;
        if (pthread_getcpuclockid(threads_.back().native_handle(), &clock) == 0) cpuClocks_.push_back(clock);
    }
}

ClientCrowd::~ClientCrowd() {
    // Run looks at the flag only between requests, so the join waits for the request under way.
    stopping_ = true;
    for (std::thread& thread : threads_) thread.join();
}

void ClientCrowd::Run(size_t client) {
    Tally& tally = tallies_[client];
    while (!stopping_.load(std::memory_order_relaxed)) {
        if (request_(*connections_[client])) tally.answered.fetch_add(1, std::memory_order_relaxed);
        else tally.failed.fetch_add(1, std::memory_order_relaxed);
    }
}

void ClientCrowd::WarmUp(uint64_t requests) const {
    // Failures count too, so requests that fail cannot keep this waiting forever.
    for (size_t c = 0; c < threads_.size(); ++c)
        while (tallies_[c].answered + tallies_[c].failed < requests)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

uint64_t ClientCrowd::Answered() const {
    uint64_t answered = 0;
    for (size_t c = 0; c < threads_.size(); ++c) answered += tallies_[c].answered;
    return answered;
}

uint64_t ClientCrowd::Failed() const {
    uint64_t failed = 0;
    for (size_t c = 0; c < threads_.size(); ++c) failed += tallies_[c].failed;
    return failed;
}

double ClientCrowd::CpuSeconds() const {
    double seconds = 0.0;
    for (const clockid_t clock : cpuClocks_) {
        timespec used{};
        if (clock_gettime(clock, &used) == 0)
            seconds += static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
    }
    return seconds;
}
