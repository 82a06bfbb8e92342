#pragma once
#include <nlohmann/json.hpp>
#include <string>

// An English class name and the localisation term that names it in the player's language.
class LanguageLevel {
public:
    std::string terms;
    std::string keyword;
};

inline void from_json(const nlohmann::json& json, LanguageLevel& level) {
    level.terms = json.value("terms", std::string());
    level.keyword = json.value("keyword", std::string());
}
