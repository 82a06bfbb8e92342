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
    const std::filesystem::path file = File();
    std::lock_guard guard(lock());
    std::ofstream out(file, std::ios::app);
    if (!out) {
        engine::Log::Warning("Analytics: cannot append to {}", file.string());
        return;
    }
    out << line.dump() << '\n';
}

std::mutex& AnalyticsClient::lock() {
    static std::mutex mutex;
    return mutex;
}

std::filesystem::path& AnalyticsClient::chosenFile() {
    static std::filesystem::path file;
    return file;
}
