#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackConnection.h"

// Clients that keep asking the services, each on a kept-alive connection and a thread of its
// own, from construction until destruction: no client ever waits for another, so a window
// of time counts what the services answer in a steady state, not how fast the slowest client
// of a burst is, nor the cost of making threads.
class ClientCrowd {
public:
    // One request on the client's connection; true when it was answered as it should be.
    using Request = std::function<bool(LoopbackConnection&)>;

    ClientCrowd(int port, int clients, Request request);
    ~ClientCrowd();
    ClientCrowd(const ClientCrowd&) = delete;
    ClientCrowd& operator=(const ClientCrowd&) = delete;

    // Waits until every client has had `requests` answers (connections made, first answers
    // behind them).
    void WarmUp(uint64_t requests) const;

    uint64_t Answered() const;
    uint64_t Failed() const;
    // CPU seconds the clients' threads have used so far.
    double CpuSeconds() const;

private:
    // Each client's counts on a cache line of its own, so that counting costs no sharing.
    struct alignas(64) Tally {
        std::atomic<uint64_t> answered{0};
        std::atomic<uint64_t> failed{0};
    };

    void Run(size_t client);

    Request request_;
    std::vector<std::unique_ptr<LoopbackConnection>> connections_;
    std::unique_ptr<Tally[]> tallies_;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
    std::vector<clockid_t> cpuClocks_;
};
