#pragma once
#include <atomic>
#include <string>

// Process-wide ad settings. The unit ids come from the deployment settings file; the
// interstitial gap is overridden by the remote key "adduration", possibly from a service thread.
class GlobalVariable {
public:
    static inline std::string interunit = "house-interstitial";
    static inline std::string rewardedvideo = "house-rewarded";
    static inline std::string bannerunit = "house-banner";
    // Least time in seconds between two interstitials.
    static inline std::atomic<float> timerad{30.0f};
};
