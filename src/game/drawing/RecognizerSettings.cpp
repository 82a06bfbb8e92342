/*
 * Holds the process-wide choice of recognizer and the service address, and joins that address with
 * the request path.
 */
#include "game/drawing/RecognizerSettings.h"

#include <atomic>

namespace {
std::atomic<bool> g_offline{true};
std::string& StoredUrl() {
    static std::string url(RecognizerSettings::kDefaultUrl);
    return url;
}
}  // namespace

bool RecognizerSettings::UseOfflineModel() { return g_offline; }

void RecognizerSettings::SetUseOfflineModel(bool offline) { g_offline = offline; }

const std::string& RecognizerSettings::Url() { return StoredUrl(); }

// Every trailing slash goes, because kRequestPath brings its own: "host//" is stored as "host".
void RecognizerSettings::SetUrl(std::string_view url) {
    while (!url.empty() && url.back() == '/') url.remove_suffix(1);
    // Url() hands out a reference to this same string, so a reference taken earlier reads the new
    // address.
    StoredUrl() = url;
}

std::string RecognizerSettings::RequestUrl() { return Url() + std::string(kRequestPath); }

bool RecognizerSettings::Configure(std::string_view recognizer, std::string_view url) {
    if (recognizer != "offline" && recognizer != "web") return false;
    SetUseOfflineModel(recognizer == "offline");
    if (!url.empty()) SetUrl(url);
    return true;
}
