/*
 * Limits each install with a bucket that is refilled on demand: no timer runs, and Allow works out
 * from the time passed what has come back.
 */
#include "server/SubmitRate.h"

#include <algorithm>

namespace server {

SubmitRate::SubmitRate(int perMinute, Clock clock) : perMinute_(perMinute), clock_(std::move(clock)) {}

double SubmitRate::Refilled(const Bucket& bucket, std::chrono::steady_clock::time_point now) const {
    // At 6 a minute, an empty bucket holds 10 / 60 * 6 = 1 submission after ten seconds.
    const double minutes = std::chrono::duration<double, std::ratio<60>>(now - bucket.filled).count();
    return std::min(perMinute_, bucket.left + minutes * perMinute_);
}

void SubmitRate::ForgetFullBuckets(std::chrono::steady_clock::time_point now) {
    std::erase_if(buckets_, [&](const auto& entry) { return Refilled(entry.second, now) >= perMinute_; });
}

bool SubmitRate::Allow(const std::string& installId) {
    const auto now = clock_();
    const std::lock_guard<std::mutex> lock(mutex_);
    // Dropping a full bucket loses nothing, since a returning install starts with a full one.
    if (buckets_.size() >= kTrackedInstalls && !buckets_.count(installId)) ForgetFullBuckets(now);
    auto [entry, added] = buckets_.try_emplace(installId, Bucket{perMinute_, now});
    Bucket& bucket = entry->second;
    bucket.left = Refilled(bucket, now);
    // Moved on even when refusing, because the fraction earned so far is already in left.
    bucket.filled = now;
    if (bucket.left < 1.0) return false;
    bucket.left -= 1.0;
    return true;
}

size_t SubmitRate::TrackedInstalls() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return buckets_.size();
}

}  // namespace server
