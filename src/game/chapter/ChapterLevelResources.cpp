/*
 * Loads a JSON resource, has ReadLevelList turn it into levels and returns them in a shared
 * read-only object.
 */
#include "game/chapter/ChapterLevelResources.h"

#include "engine/platform/Resources.h"
#include "game/chapter/LevelList.h"

std::shared_ptr<const ChapterLevelResources> ChapterLevelResources::Load(std::string_view path) {
    auto resources = std::make_shared<ChapterLevelResources>();
    resources->listLevel = ReadLevelList(engine::Resources::LoadJson(path), path);
    return resources;
}
