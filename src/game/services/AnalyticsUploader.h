#pragma once
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "game/services/AnalyticsBatch.h"
#include "game/services/ServicesConnection.h"

// Sends the lines of analytics.jsonl to the backend in batches, at least once each: the upload
// position is stored after the backend's acknowledgement (the backend keeps each line once, so
// a batch sent again after a crash is harmless), and lines written while offline wait in the
// file. Reading the file and storing the position happen on a worker, never in a frame.
class AnalyticsUploader {
public:
    static constexpr const char* kPositionFileName = "analytics-upload.json";
    static constexpr double kIdleSpacing = 5;     // game seconds between looks at the file
    static constexpr double kFirstRetry = 5;      // game seconds after a failed upload, doubling
    static constexpr double kLongestRetry = 120;

    // `onUnauthorized`: the backend no longer knows the install's token.
    AnalyticsUploader(ServicesConnection& connection, std::filesystem::path analyticsFile,
                      std::filesystem::path positionFile, std::function<void()> onUnauthorized);
    ~AnalyticsUploader();

    // One step of the frame: collects the worker's batch when it is ready and sends it.
    void Tick(double now, const std::string& token);
    const AnalyticsPosition& position() const { return acknowledged_; }
    bool Busy() const { return reading_.valid() || sending_; }

private:
    void StartReading();
    void Send(AnalyticsBatch batch, const std::string& token);
    void OnAnswer(const engine::WebResponse& response, const AnalyticsBatch& batch);
    void Retry();

    ServicesConnection& connection_;
    std::filesystem::path analyticsFile_, positionFile_;
    std::function<void()> onUnauthorized_;
    AnalyticsPosition acknowledged_, stored_;
    std::future<AnalyticsBatch> reading_;
    bool sending_ = false;
    bool loaded_ = false;
    double now_ = 0, nextLookAt_ = 0, retry_ = kFirstRetry;
};
