#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/drawing/LanguageLevel.h"

// The authored keyword-to-term table: {"levelResources": "<record path>", "listLanguageLevels":
// [{"terms": "...", "keyword": "..."}, ...]}; `levelResources` names the level records the
// table was made from.
class LanguageLevelResources {
public:
    static constexpr std::string_view kResourcePath = "LanguageLevelResources";

    std::string levelResources;
    std::vector<LanguageLevel> listLanguageLevels;

    static LanguageLevelResources FromJson(const nlohmann::json& json);
    // The record at a resource path; an empty table when it is missing.
    static std::shared_ptr<const LanguageLevelResources> Load(std::string_view path = kResourcePath);
};
