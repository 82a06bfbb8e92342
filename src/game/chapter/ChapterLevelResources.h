#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "game/chapter/Level.h"

// The Chapter-mode level sequence, in play order (ten levels to a chapter).
class ChapterLevelResources {
public:
    static constexpr std::string_view kResourcePath = "LevelResources/ChapterLevelResources";

    std::vector<Level> listLevel;

    // The record at a resource path; an empty list (and a logged error) when it is missing.
    static std::shared_ptr<const ChapterLevelResources> Load(std::string_view path = kResourcePath);
};
