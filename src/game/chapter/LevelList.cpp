/*
 * Turns the listLevel array of a JSON document into Level values, all or nothing.
 */
#include "game/chapter/LevelList.h"

#include "engine/platform/Log.h"

std::vector<Level> ReadLevelList(const nlohmann::ordered_json& json, std::string_view path) {
    std::vector<Level> levels;
    if (!json.is_object() || !json.contains("listLevel") || !json["listLevel"].is_array()) {
        // A null document gives an empty list with no message from here.
        if (!json.is_null()) engine::Log::Error("{}: needs a list \"listLevel\"", path);
        return levels;
    }
    try {
        for (const auto& entry : json["listLevel"]) levels.push_back(Level::FromJson(entry));
    } catch (const nlohmann::json::exception& fault) {
        engine::Log::Error("{}: {}", path, fault.what());
        // Drops the levels read before the faulty one, so callers don't get a shortened journey.
        levels.clear();
    }
    return levels;
}
