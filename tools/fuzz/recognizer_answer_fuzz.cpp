// Feeds arbitrary bytes to the board's reading of the recognition service's answer. Whatever
// comes back must be exactly the strings found at [1][0][1] of the document, in order, and
// nothing for a body that is not JSON.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "game/drawing/RecognizerAnswer.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> guesses = RecognizerAnswer::Guesses(body);
    const nlohmann::json root = nlohmann::json::parse(body, nullptr, false);
    if (root.is_discarded()) {
        Require(guesses.empty());
        return 0;
    }
    std::vector<std::string> expected;
    if (root.is_array() && root.size() > 1 && root[1].is_array() && !root[1].empty() &&
        root[1][0].is_array() && root[1][0].size() > 1 && root[1][0][1].is_array()) {
        for (const auto& name : root[1][0][1]) {
            if (name.is_string()) expected.push_back(name.get<std::string>());
        }
    }
    Require(guesses == expected);
    return 0;
}
