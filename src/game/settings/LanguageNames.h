#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/settings/Language.h"

// The names of the interface languages: the English name that is stored and that the
// translations are filed under, and the name each language gives itself on the settings label.
class LanguageNames {
public:
    static constexpr int kCount = 7;

    static std::optional<Language> FromName(std::string_view name);
    static std::string_view Name(Language language);
    // The stored name itself for a name that is no interface language.
    static std::string OwnName(std::string_view storedName);
};
