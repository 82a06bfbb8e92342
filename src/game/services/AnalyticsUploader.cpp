/*
 * Uploads the event log in batches, driven by Tick. A cycle reads a batch on a worker thread,
 * posts it on a later Tick and moves acknowledged_ forward when the answer names a line of that
 * batch. Reading and posting do not overlap: sending_ holds Tick back during a post, a valid
 * reading_ during a read. acknowledged_ may run ahead of stored_, the position known to the file;
 * the next read or the destructor writes the difference.
 */
#include "game/services/AnalyticsUploader.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/Log.h"

AnalyticsUploader::AnalyticsUploader(ServicesConnection& connection, std::filesystem::path analyticsFile,
                                     std::filesystem::path positionFile, std::function<void()> onUnauthorized)
    : connection_(connection),
      analyticsFile_(std::move(analyticsFile)),
      positionFile_(std::move(positionFile)),
      onUnauthorized_(std::move(onUnauthorized)) {}

AnalyticsUploader::~AnalyticsUploader() {
    // The worker only reads and stores the position; the last acknowledgement is kept.
    if (reading_.valid()) reading_.wait();
    // Comes after the wait, so that the worker and this call do not write the position file at the
    // same time.
    if (!(acknowledged_ == stored_)) acknowledged_.Store(positionFile_);
}

void AnalyticsUploader::Tick(double now, const std::string& token) {
    now_ = now;
    if (sending_ || token.empty()) return;
    if (reading_.valid()) {
        // A wait of zero just asks whether the read is done, so Tick does not block on the file.
        if (reading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        // Taking the result leaves reading_ invalid, which lets a later Tick start the next read.
        Send(reading_.get(), token);
        return;
    }
    if (now >= nextLookAt_) StartReading();
}

void AnalyticsUploader::StartReading() {
    // The first read loads the position from its file, on the worker as well; later reads go on
    // from the acknowledged one.
    const bool first = !loaded_;
    loaded_ = true;
    // The worker gets copies and touches no member, so these fields need no lock.
    const AnalyticsPosition acknowledged = acknowledged_, stored = stored_;
    // The worker stores what was acknowledged before it reads on from there.
    reading_ = std::async(std::launch::async, [first, acknowledged, stored, analytics = analyticsFile_,
                                               positions = positionFile_] {
        AnalyticsPosition from = first ? AnalyticsPosition::Load(positions) : acknowledged;
        if (!first && !(acknowledged == stored)) acknowledged.Store(positions);
        return AnalyticsBatch::Read(analytics, from);
    });
}

void AnalyticsUploader::Send(AnalyticsBatch batch, const std::string& token) {
    // The worker has just loaded or stored the position it read from.
    acknowledged_ = stored_ = batch.from;
    if (batch.Empty()) {
        // Only lines that are not events, or nothing new: nothing to send.
        acknowledged_ = batch.end;
        nextLookAt_ = now_ + kIdleSpacing;
        return;
    }
    sending_ = true;
    // The batch has to live until the answer comes, because the acknowledgement is matched against
    // its lines.
    auto shared = std::make_shared<AnalyticsBatch>(std::move(batch));
    connection_.Post("/analytics", {{"events", shared->events}}, token,
                     [this, shared](const engine::WebResponse& response) { OnAnswer(response, *shared); });
}

void AnalyticsUploader::OnAnswer(const engine::WebResponse& response, const AnalyticsBatch& batch) {
    sending_ = false;
    // A 401 also takes the failure path below, so the lines are tried again after the wait.
    if (response.statusCode == 401 && onUnauthorized_) onUnauthorized_();
    const nlohmann::json answer = response.statusCode == 200 ? nlohmann::json::parse(response.body, nullptr, false)
                                                             : nlohmann::json();
    const nlohmann::json upTo = answer.is_object() ? answer.value("upTo", nlohmann::json()) : nlohmann::json();
    const auto position = upTo.is_number_integer() ? batch.Acknowledged(upTo.get<std::int64_t>()) : std::nullopt;
    // Covers a failed request, an unreadable body and a line number that is not in this batch.
    // acknowledged_ stays where it was, so the next read starts from the same line.
    if (!position) {
        engine::Log::Warning("Analytics: upload of lines {}..{} failed ({}); trying again in {} s", batch.sent.front().seq,
                             batch.sent.back().seq,
                             response.statusCode == 200 ? "not an analytics answer" : ServicesConnection::Failure(response),
                             retry_);
        Retry();
        return;
    }
    engine::Log::Info("Analytics: {} events stored, {} already there, up to line {}", answer.value("stored", 0),
                      answer.value("duplicates", 0), upTo.get<std::int64_t>());
    // May lie before the end of the batch: if lines up to 300 of 500 are confirmed, the next read
    // begins at 301.
    acknowledged_ = *position;
    retry_ = kFirstRetry;
    // A full batch means more lines are waiting: read on at once.
    nextLookAt_ = batch.sent.size() >= AnalyticsBatch::kMaxEvents ? now_ : now_ + kIdleSpacing;
}

// Waits the present retry_ and doubles it for the next failure, up to kLongestRetry; an accepted
// answer sets it back to kFirstRetry.
void AnalyticsUploader::Retry() {
    nextLookAt_ = now_ + retry_;
    retry_ = std::min(retry_ * 2, kLongestRetry);
}
