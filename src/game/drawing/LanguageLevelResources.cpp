#include "game/drawing/LanguageLevelResources.h"

#include "engine/platform/Resources.h"

LanguageLevelResources LanguageLevelResources::FromJson(const nlohmann::json& json) {
    LanguageLevelResources resources;
    if (!json.is_object()) return resources;
    resources.levelResources = json.value("levelResources", std::string());
    resources.listLanguageLevels = json.value("listLanguageLevels", std::vector<LanguageLevel>{});
    return resources;
}

std::shared_ptr<const LanguageLevelResources> LanguageLevelResources::Load(std::string_view path) {
    return std::make_shared<const LanguageLevelResources>(FromJson(engine::Resources::LoadJson(path)));
}
