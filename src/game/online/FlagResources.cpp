/*
 * Turns a JSON record of flag pictures into a list and looks pictures up in it by name. Load reads
 * the record and hands it to FromJson, which keeps the usable entries and puts a message for each
 * of the others into the caller's error list; Load then logs those messages under the resource
 * path.
 */
#include "game/online/FlagResources.h"

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

// The pointer leads into the given vector, so it holds only until that vector is changed or
// destroyed.
const FlagPicture* FlagResources::FindIn(const std::vector<FlagPicture>& flags, std::string_view name) {
    for (const FlagPicture& flag : flags) {
        if (flag.name == name) return &flag;
    }
    return nullptr;
}

FlagResources FlagResources::FromJson(const nlohmann::ordered_json& json, std::vector<std::string>& errors) {
    FlagResources resources;
    if (!json.is_object() || !json.contains("listFlag") || !json["listFlag"].is_array()) {
        errors.push_back("listFlag: needs a list");
        return resources;
    }
    const auto& list = json["listFlag"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        const bool complete = entry.is_object() && entry.contains("name") && entry["name"].is_string() &&
                              entry.contains("image") && entry["image"].is_string();
        // A faulty entry costs only itself: if the second of three lacks an image, the first and
        // third are kept in order and the message names listFlag[1].
        if (!complete) {
            errors.push_back("listFlag[" + std::to_string(i) + "]: needs \"name\" and \"image\" texts");
            continue;
        }
        resources.listFlag.push_back(FlagPicture{entry["name"].get<std::string>(), entry["image"].get<std::string>()});
    }
    return resources;
}

std::shared_ptr<const FlagResources> FlagResources::Load(std::string_view path) {
    std::vector<std::string> errors;
    auto resources = std::make_shared<const FlagResources>(FromJson(engine::Resources::LoadJson(path), errors));
    for (const std::string& error : errors) engine::Log::Error("{}: {}", path, error);
    return resources;
}
