/*
 * Reads the event log piece by piece for the upload and remembers how far it has come. A position
 * pairs a line number with the byte after that line, so Read can seek straight to the next line
 * and go on counting from there. Acknowledged turns a confirmed line number back into such a
 * position, which Store keeps for a later Load.
 */
#include "game/services/AnalyticsBatch.h"

#include <fstream>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"

namespace {

constexpr std::size_t kPositionFileLimit = 1024;
constexpr std::size_t kLineLimit = 64 * 1024;

}  // namespace

AnalyticsPosition AnalyticsPosition::Load(const std::filesystem::path& file) {
    const auto text = engine::AtomicFile::Read(file, kPositionFileLimit);
    if (!text) return {};
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    // The unsigned test also refuses negative numbers, and the null default makes a missing key
    // fail it in the same way.
    if (!root.is_object() || !root.value("seq", nlohmann::json()).is_number_unsigned() ||
        !root.value("offset", nlohmann::json()).is_number_unsigned()) {
        engine::Log::Warning("Analytics: the upload position in {} is not readable; uploading from the start", file.string());
        return {};
    }
    return {root["seq"].get<std::int64_t>(), root["offset"].get<std::uintmax_t>()};
}

bool AnalyticsPosition::Store(const std::filesystem::path& file) const {
    const std::string error = engine::AtomicFile::Write(file, nlohmann::json{{"seq", seq}, {"offset", offset}}.dump());
    if (!error.empty()) engine::Log::Warning("Analytics: upload position not stored: {}", error);
    return error.empty();
}

AnalyticsBatch AnalyticsBatch::Read(const std::filesystem::path& file, AnalyticsPosition position) {
    AnalyticsBatch batch;
    batch.from = batch.end = position;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return batch;
    if (size < position.offset) {
        engine::Log::Warning("Analytics: {} is shorter than its upload position; reading it from the start", file.string());
        // Line number and offset go back together, or the lines would be numbered wrongly.
        batch.end = {};
    }
    // Binary mode keeps the bytes as they are in the file, which the offset sum below needs.
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(batch.end.offset));
    std::size_t bytes = 0;
    std::string line;
    // The limits are tested before a line is read, so the last one may carry the total past
    // kMaxBytes.
    while (batch.sent.size() < kMaxEvents && bytes < kMaxBytes && std::getline(in, line)) {
        // A line without its end is still being written.
        if (in.eof()) break;
        // Counted before the line is judged, so a line that is passed over keeps its number. From
        // offset 100, a line of 20 bytes leads to 121, its newline included.
        batch.end.seq += 1;
        batch.end.offset += line.size() + 1;
        bytes += line.size();
        nlohmann::json object = line.size() <= kLineLimit ? nlohmann::json::parse(line, nullptr, false) : nlohmann::json();
        if (!object.is_object()) {
            engine::Log::Warning("Analytics: line {} of {} is not an event; not sent", batch.end.seq, file.string());
            continue;
        }
        batch.events.push_back({{"seq", batch.end.seq}, {"line", std::move(object)}});
        batch.sent.push_back({batch.end.seq, batch.end});
    }
    return batch;
}

std::optional<AnalyticsPosition> AnalyticsBatch::Acknowledged(std::int64_t upTo) const {
    if (sent.empty() || upTo < sent.front().seq || upTo > sent.back().seq) return std::nullopt;
    // The end also covers lines passed over after the last event: if 5 and 6 are events and 7 is
    // not, 6 gives the position after 7, while 5 gives the one just after 5.
    if (upTo == sent.back().seq) return end;
    for (const Event& event : sent) {
        if (event.seq == upTo) return event.after;
    }
    return std::nullopt;
}
