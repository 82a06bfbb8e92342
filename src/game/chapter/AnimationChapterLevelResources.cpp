/*
 * Reads a chapter list from one JSON resource, where an entry is either a record written in place
 * or a string naming another resource to load. The returned pointer is never null, so a failure
 * shows only as an empty list.
 */
#include "game/chapter/AnimationChapterLevelResources.h"

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

std::shared_ptr<const AnimationChapterLevelResources> AnimationChapterLevelResources::Load(std::string_view path) {
    auto resources = std::make_shared<AnimationChapterLevelResources>();
    const auto& json = engine::Resources::LoadJson(path);
    if (!json.is_object() || !json.contains("listChapterLevels") || !json["listChapterLevels"].is_array()) {
        if (!json.is_null()) engine::Log::Error("{}: needs a list \"listChapterLevels\"", path);
        return resources;
    }
    try {
        for (const auto& entry : json["listChapterLevels"]) {
            const auto& record = entry.is_string() ? engine::Resources::LoadJson(entry.get<std::string>()) : entry;
            resources->listChapterLevels.push_back(ChapterLevels::FromJson(record));
        }
    } catch (const nlohmann::json::exception& fault) {
        engine::Log::Error("{}: {}", path, fault.what());
        // The fault can come after some records were added; clearing keeps the result all or
        // nothing.
        resources->listChapterLevels.clear();
    }
    return resources;
}
