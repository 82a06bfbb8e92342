#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

// Where the upload of analytics.jsonl stands: the last line the backend acknowledged and the
// byte just after it. Kept in the data directory, written whole or not at all.
struct AnalyticsPosition {
    std::int64_t seq = 0;
    std::uintmax_t offset = 0;

    bool operator==(const AnalyticsPosition&) const = default;
    static AnalyticsPosition Load(const std::filesystem::path& file);
    bool Store(const std::filesystem::path& file) const;
};

// The next lines of analytics.jsonl after a position, as the backend takes them: at most 500
// events, each with its line number. Only whole lines are read (one being written is left for
// later); a line that is not a JSON object is passed over, never sent.
class AnalyticsBatch {
public:
    static constexpr std::size_t kMaxEvents = 500;
    static constexpr std::size_t kMaxBytes = 512 * 1024;

    struct Event {
        std::int64_t seq;
        AnalyticsPosition after;  // the position once this event is acknowledged
    };

    // Where the reading started.
    AnalyticsPosition from;
    nlohmann::json events = nlohmann::json::array();
    std::vector<Event> sent;
    // The position after every line read, sent or passed over.
    AnalyticsPosition end;

    static AnalyticsBatch Read(const std::filesystem::path& file, AnalyticsPosition position);
    bool Empty() const { return sent.empty(); }
    // The position once the backend has acknowledged every event up to `upTo`; none when the
    // acknowledgement does not belong to this batch.
    std::optional<AnalyticsPosition> Acknowledged(std::int64_t upTo) const;
};
