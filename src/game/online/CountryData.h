#pragma once
#include <optional>
#include <string>
#include <string_view>

// The country lookup's answer: the country's name and its two-letter code.
class CountryData {
public:
    std::string country;
    std::string countryCode;

    // Whether the text is a country code as the game keeps it: two capital letters A-Z.
    static bool IsCountryCode(std::string_view code);
    // The answer's "country" and "countryCode" texts; none for a body that is no JSON object
    // or lacks either text.
    static std::optional<CountryData> FromJsonText(std::string_view body);
};
