// Feeds arbitrary bytes to the game's reading of the backend's configuration answer. A parsed
// answer must hold exactly the text values of the document's "values" object, and an accepted
// "adduration" must be the decimal text of a spacing within 1..3600 seconds.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "game/services/RemoteConfigAnswer.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto values = RemoteConfigAnswer::Parse(body);
    if (values) {
        const nlohmann::json root = nlohmann::json::parse(body);
        Require(root["values"].size() == values->size());
        for (const auto& [key, value] : *values) Require(root["values"][key].get<std::string>() == value);
    }
    if (const auto seconds = RemoteConfigAnswer::AdDurationSeconds(body)) {
        Require(*seconds >= RemoteConfigAnswer::kMinAdDuration && *seconds <= RemoteConfigAnswer::kMaxAdDuration);
        Require(std::to_string(*seconds) == body || body.front() == '0');
    }
    return 0;
}
