#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The country of the five national name lists.
enum class Country : std::int32_t { US = 0, JP = 1, KR = 2, DE = 3, RU = 4 };

constexpr std::array<std::string_view, 5> kCountryCodes = {"US", "JP", "KR", "DE", "RU"};

constexpr std::string_view CountryCode(Country country) {
    const auto index = static_cast<std::size_t>(country);
    return index < kCountryCodes.size() ? kCountryCodes[index] : std::string_view();
}

// The member named by a code; none for any other code.
constexpr std::optional<Country> CountryFromCode(std::string_view code) {
    for (std::size_t i = 0; i < kCountryCodes.size(); ++i) {
        if (kCountryCodes[i] == code) return static_cast<Country>(i);
    }
    return std::nullopt;
}
