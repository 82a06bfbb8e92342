/*
 * Walks a parsed answer down to its list of guesses one index at a time, giving up at the first
 * step that is missing.
 */
#include "game/drawing/RecognizerAnswer.h"

#include <nlohmann/json.hpp>

namespace {

// Null for a value that is not an array or is too short, which lets the lookups in Read be
// chained.
const nlohmann::json* Element(const nlohmann::json& array, size_t index) {
    return array.is_array() && array.size() > index ? &array[index] : nullptr;
}

}  // namespace

std::vector<std::string> RecognizerAnswer::Guesses(const std::string& body) {
    return Read(body).value_or(std::vector<std::string>{});
}

std::optional<std::vector<std::string>> RecognizerAnswer::Read(const std::string& body) {
    // With exceptions off, bad JSON becomes a discarded value, which is not an array, so the first
    // Element call returns null.
    const nlohmann::json root = nlohmann::json::parse(body, nullptr, false);
    const nlohmann::json* answers = Element(root, 1);
    const nlohmann::json* first = answers ? Element(*answers, 0) : nullptr;
    const nlohmann::json* names = first ? Element(*first, 1) : nullptr;
    if (!names || !names->is_array()) return std::nullopt;
    std::vector<std::string> guesses;
    for (const nlohmann::json& name : *names) {
        if (name.is_string()) guesses.push_back(name.get<std::string>());
    }
    return guesses;
}
