#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The resource paths of every picture template, for tools (the game loads pictures by path).
class LevelPrefabResources {
public:
    static constexpr std::string_view kResourcePath = "LevelPrefab/LevelPrefabResources";

    std::vector<std::string> listLevelPrefab;

    static std::shared_ptr<const LevelPrefabResources> Load(std::string_view path = kResourcePath);
};
