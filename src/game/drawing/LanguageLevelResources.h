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

    // The table a record holds; an empty table when the record does not fit, with the reason in
    // `fault` (left empty for a fitting record or for none at all).
    static LanguageLevelResources FromJson(const nlohmann::json& json, std::string& fault);
    // The record at a resource path; an empty table when it is missing or does not fit (logged).
    static std::shared_ptr<const LanguageLevelResources> Load(std::string_view path = kResourcePath);
};
