/*
 * Turns a country lookup's JSON reply into a name and code, and checks the form of a code
 * separately; parsing does not apply that check.
 */
#include "game/online/CountryData.h"

#include <nlohmann/json.hpp>

bool CountryData::IsCountryCode(std::string_view code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

std::optional<CountryData> CountryData::FromJsonText(std::string_view body) {
    // Parsing without exceptions yields a discarded value for malformed text, which the object
    // test below rejects.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto country = json.find("country");
    const auto code = json.find("countryCode");
    if (country == json.end() || code == json.end() || !country->is_string() || !code->is_string()) return std::nullopt;
    return CountryData{country->get<std::string>(), code->get<std::string>()};
}
