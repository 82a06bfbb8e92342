/*
 * Turns a JSON record into the keyword table; a record that does not fit is reported as a fault
 * text, which loading logs before it hands out the empty table.
 */
#include "game/drawing/LanguageLevelResources.h"

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

LanguageLevelResources LanguageLevelResources::FromJson(const nlohmann::json& json, std::string& fault) {
    LanguageLevelResources resources;
    fault.clear();
    if (json.is_null()) return resources;
    if (!json.is_object()) {
        fault = "must be an object";
        return resources;
    }
    try {
        // The default serves only an absent key; a value of the wrong type throws and is caught
        // below.
        resources.levelResources = json.value("levelResources", std::string());
        resources.listLanguageLevels = json.value("listLanguageLevels", std::vector<LanguageLevel>{});
    } catch (const nlohmann::json::exception& wrong) {
        fault = wrong.what();
        // A fresh table, since levelResources may already be filled when the list fails.
        return {};
    }
    return resources;
}

std::shared_ptr<const LanguageLevelResources> LanguageLevelResources::Load(std::string_view path) {
    std::string fault;
    auto table = std::make_shared<const LanguageLevelResources>(FromJson(engine::Resources::LoadJson(path), fault));
    if (!fault.empty()) engine::Log::Error("{}: {}", path, fault);
    return table;
}
