#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// How often one install may submit scores: a bucket per install that holds a minute's
// allowance and refills evenly, so a burst of a minute's worth passes and a steady stream
// beyond it is refused. Kept per server process.
class SubmitRate {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit SubmitRate(int perMinute, Clock clock = std::chrono::steady_clock::now);

    // Takes one submission from the install's allowance; false when none is left.
    bool Allow(const std::string& installId);

    size_t TrackedInstalls() const;

    // Installs tracked before the full buckets (which say nothing) are dropped.
    static constexpr size_t kTrackedInstalls = 100000;

private:
    struct Bucket {
        double left;
        std::chrono::steady_clock::time_point filled;
    };
    double Refilled(const Bucket& bucket, std::chrono::steady_clock::time_point now) const;
    void ForgetFullBuckets(std::chrono::steady_clock::time_point now);

    double perMinute_;
    Clock clock_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server
