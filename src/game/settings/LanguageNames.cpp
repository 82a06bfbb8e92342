/*
 * Translates between stored English names, Language values and the languages' own names through
 * one table.
 */
#include "game/settings/LanguageNames.h"

#include <array>

namespace {

struct Names {
    std::string_view english;
    std::string_view own;
};

// Rows must follow the order of the Language values, because the lookups cast between row index
// and enum: Thai is 5, the sixth row.
constexpr std::array<Names, LanguageNames::kCount> kNames{{
    {"English", "English"},
    {"Vietnamese", "Tiếng việt"},
    {"Portuguese", "Portuguese"},
    {"Russian", "Русский"},
    {"Spanish", "Español"},
    {"Thai", "ไทย"},
    {"Japanese", "日本語"},
}};

}  // namespace

std::optional<Language> LanguageNames::FromName(std::string_view name) {
    for (int i = 0; i < kCount; ++i) {
        if (kNames[i].english == name) return static_cast<Language>(i);
    }
    return std::nullopt;
}

std::string_view LanguageNames::Name(Language language) { return kNames[static_cast<int>(language)].english; }

std::string LanguageNames::OwnName(std::string_view storedName) {
    const auto language = FromName(storedName);
    return std::string(language ? kNames[static_cast<int>(*language)].own : storedName);
}
