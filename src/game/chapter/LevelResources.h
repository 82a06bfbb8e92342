#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "game/chapter/Level.h"

// The levels from which Online mode draws its words.
class LevelResources {
public:
    static constexpr std::string_view kResourcePath = "LevelResources/LevelResources";

    std::vector<Level> listLevel;

    // The record at a resource path; an empty list (and a logged error) when it is missing.
    static std::shared_ptr<const LevelResources> Load(std::string_view path = kResourcePath);
};
