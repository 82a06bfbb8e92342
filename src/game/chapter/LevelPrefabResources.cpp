/*
 * Reads the list of picture paths into a shared record; a null document gives an empty list, not a
 * null pointer.
 */
#include "game/chapter/LevelPrefabResources.h"

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

std::shared_ptr<const LevelPrefabResources> LevelPrefabResources::Load(std::string_view path) {
    auto resources = std::make_shared<LevelPrefabResources>();
    const auto& json = engine::Resources::LoadJson(path);
    if (json.is_null()) return resources;
    try {
        // Assigned only after the whole array converts, so a faulty entry leaves the list empty.
        resources->listLevelPrefab = json.at("listLevelPrefab").get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& fault) {
        engine::Log::Error("{}: {}", path, fault.what());
    }
    return resources;
}
