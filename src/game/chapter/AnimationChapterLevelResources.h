#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "game/chapter/ChapterLevels.h"

// Every chapter record, in chapter order.
class AnimationChapterLevelResources {
public:
    static constexpr std::string_view kResourcePath = "LevelResources/AnimationChapterLevelResources";

    std::vector<ChapterLevels> listChapterLevels;

    // Entries of `listChapterLevels` are resource paths of chapter records or inline records;
    // a faulty record gives an empty list and a logged error.
    static std::shared_ptr<const AnimationChapterLevelResources> Load(std::string_view path = kResourcePath);
};
