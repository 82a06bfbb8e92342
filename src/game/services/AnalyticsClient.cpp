/*
 * Appends events and user properties to a log file. Both public calls end in Append, which adds
 * the time, opens the file anew and writes under one lock shared by the whole process.
 */
#include "game/services/AnalyticsClient.h"

#include <chrono>
#include <fstream>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/Log.h"

void AnalyticsClient::LogEvent(const std::string& name, const nlohmann::json& params) {
    Append({{"event", name}, {"params", params}});
}

void AnalyticsClient::SetUserProperty(const std::string& name, const std::string& value) {
    Append({{"user_property", name}, {"value", value}});
}

std::filesystem::path AnalyticsClient::File() {
    std::lock_guard guard(lock());
    if (!chosenFile().empty()) return chosenFile();
    return engine::DataDirectory::Path() / kFileName;
}

void AnalyticsClient::UseFile(const std::filesystem::path& file) {
    std::lock_guard guard(lock());
    chosenFile() = file;
}

void AnalyticsClient::Append(nlohmann::json line) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    line["time"] = std::chrono::duration<double>(now).count();
    // File takes the same lock, which is not recursive, so it has to be called before the guard
    // below is made.
    const std::filesystem::path file = File();
    std::lock_guard guard(lock());
    // Tested under the lock, so no other Append can write between the look and the new line.
    const bool torn = EndsInsideALine(file);
    std::ofstream out(file, std::ios::app);
    if (!out) {
        engine::Log::Warning("Analytics: cannot append to {}", file.string());
        return;
    }
    // A line cut short when the game was stopped stays alone; the new one starts on its own line.
    if (torn) out << '\n';
    out << line.dump() << '\n';
}

bool AnalyticsClient::EndsInsideALine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // The file is opened at its end, so tellg gives its size. A missing or empty file has no line
    // to close, and no last byte to seek to.
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    return in.get() != '\n';
}

std::mutex& AnalyticsClient::lock() {
    static std::mutex mutex;
    return mutex;
}

std::filesystem::path& AnalyticsClient::chosenFile() {
    static std::filesystem::path file;
    return file;
}
