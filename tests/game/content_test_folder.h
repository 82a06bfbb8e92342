#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Localization.h"
#include "engine/platform/Resources.h"
#include "engine/skeleton/SkeletonDataLibrary.h"

// A throw-away data folder that the resources read while the object lives; files are written
// by resource path ("LevelPrefab/LevelPrefab1.json").
class ContentTestFolder {
public:
    ContentTestFolder() {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("doodle-content-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        engine::Resources::SetDataRoot(root_);
        engine::SkeletonDataLibrary::Clear();
    }
    ~ContentTestFolder() {
        engine::Resources::SetDataRoot({});
        // Skeleton data sets are kept by resource path: the folder's must not stand for the game's.
        engine::SkeletonDataLibrary::Clear();
        if (localisationUsed_) engine::Localization::Reload();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ContentTestFolder(const ContentTestFolder&) = delete;
    ContentTestFolder& operator=(const ContentTestFolder&) = delete;

    void Write(const std::string& file, const std::string& text) {
        const auto path = root_ / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        engine::Resources::ClearCache();
    }
    void WriteJson(const std::string& file, const nlohmann::ordered_json& json) { Write(file, json.dump(1)); }
    void Remove(const std::string& file) {
        std::filesystem::remove(root_ / file);
        engine::Resources::ClearCache();
    }

    // Reads this folder's terms now; the game's own are read again when the folder goes.
    void UseLocalisation() {
        localisationUsed_ = true;
        engine::Localization::Reload();
    }

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    bool localisationUsed_ = false;
};
