/*
 * Wraps the levels that ReadLevelList finds at a resource path in a shared record, which is not
 * null even on failure.
 */
#include "game/chapter/LevelResources.h"

#include "engine/platform/Resources.h"
#include "game/chapter/LevelList.h"

std::shared_ptr<const LevelResources> LevelResources::Load(std::string_view path) {
    auto resources = std::make_shared<LevelResources>();
    resources->listLevel = ReadLevelList(engine::Resources::LoadJson(path), path);
    return resources;
}
