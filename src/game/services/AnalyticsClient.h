#pragma once
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

// Analytics events and user properties, appended one JSON object a line to analytics.jsonl in
// the player's data directory: {"event": name, "params": {...}, "time": unix seconds} or
// {"user_property": name, "value": text, "time": unix seconds}. Appends never interleave; the
// data directory is looked up on the main thread, so log from there.
class AnalyticsClient {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    static void LogEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object());
    static void SetUserProperty(const std::string& name, const std::string& value);
    // Where the lines go: the data directory's analytics.jsonl unless a test chose a file.
    static std::filesystem::path File();
    static void UseFile(const std::filesystem::path& file);

private:
    static void Append(nlohmann::json line);
    static bool EndsInsideALine(const std::filesystem::path& file);
    static std::mutex& lock();
    static std::filesystem::path& chosenFile();
};
