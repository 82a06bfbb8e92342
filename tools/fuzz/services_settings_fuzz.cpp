// Feeds arbitrary text to the game's reading of its services settings file
// (data/Settings/services.json, or the file --services names). Whatever the file holds, the
// game starts with settings: text that is no JSON object gives the defaults, and a key the
// file does not hold, or holds wrongly, keeps its default.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "game/services/ServicesSettings.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ServicesSettings settings = ServicesSettings::FromJsonText(text);
    const ServicesSettings defaults;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object() || !root.contains("servicesUrl")) Require(settings.servicesUrl == defaults.servicesUrl);
    // Each key is read on its own: a text address is taken whatever else the file gets wrong.
    if (root.is_object() && root.contains("servicesUrl") && root["servicesUrl"].is_string())
        Require(settings.servicesUrl == root["servicesUrl"].get<std::string>());
    if (!root.is_object() || !root.contains("messagesWaitSeconds"))
        Require(settings.messagesWaitSeconds == defaults.messagesWaitSeconds);
    if (!root.is_object() || !root.contains("appId")) Require(settings.appId == defaults.appId);
    return 0;
}
