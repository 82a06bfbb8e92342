/*
 * Reads a picture description from JSON and checks it as it goes. FromJson gathers faults instead
 * of stopping at the first, so one load can report them together. Load logs them and hands out the
 * picture only if there were none.
 */
#include "game/chapter/LevelPrefab.h"

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "game/chapter/PictureTemplate.h"

LevelPrefab LevelPrefab::FromJson(const nlohmann::ordered_json& json, std::vector<std::string>& errors) {
    LevelPrefab prefab;
    if (!json.is_object()) {
        errors.push_back("must be an object");
        return prefab;
    }
    for (const auto& [key, value] : json.items()) {
        // A misspelled field name counts as a fault, so it can't pass unnoticed as a missing list.
        if (key != "id" && key != "item" && key != "objBefore" && key != "objAfter" && key != "listPrefab") {
            errors.push_back(key + ": unknown field");
        }
    }
    if (json.contains("id")) {
        // A missing id keeps the default 0; only one of the wrong type is a fault.
        if (json["id"].is_number_integer()) prefab.id = json["id"].get<std::int32_t>();
        else errors.push_back("id: must be a whole number");
    }
    auto list = [&](const char* field) {
        // A missing field is passed on as a null value.
        return PictureTemplate::MakeList(json.contains(field) ? json[field] : nlohmann::ordered_json(), field, errors);
    };
    prefab.item = list("item");
    prefab.objBefore = list("objBefore");
    prefab.objAfter = list("objAfter");
    prefab.listPrefab = list("listPrefab");
    if (prefab.item.empty()) errors.push_back("item: needs at least one object");
    return prefab;
}

std::shared_ptr<const LevelPrefab> LevelPrefab::Load(int originalID) {
    const std::string path = ResourcePath(originalID);
    const auto& json = engine::Resources::LoadJson(path);
    if (json.is_null()) return nullptr;
    std::vector<std::string> errors;
    auto prefab = std::make_shared<const LevelPrefab>(FromJson(json, errors));
    for (const std::string& error : errors) engine::Log::Error("{}: {}", path, error);
    // A partly read picture is withheld, so callers must be ready for null.
    return errors.empty() ? prefab : nullptr;
}
