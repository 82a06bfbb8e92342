// Feeds arbitrary bytes to the game's readers of its level and localisation files, as a damaged
// data folder would hold them. The first byte chooses the file (the digits 0 to 7 name them in
// the seeds), the rest is written to that file of a throw-away data folder and read the way the
// game reads it. Whatever the bytes, the reader gives a record or nothing and goes on; a file it
// cannot use in full is reported in the log.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/Localization.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "game/chapter/AnimationChapterLevelResources.h"
#include "game/chapter/ChapterLevelResources.h"
#include "game/chapter/ChapterLevels.h"
#include "game/chapter/PictureObject.h"
#include "game/chapter/LevelPrefabResources.h"
#include "game/chapter/LevelResources.h"
#include "game/drawing/LanguageLevelResources.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// The throw-away data folder, made anew for each input and removed after it: libFuzzer ends
// without running exit handlers, so nothing may be left to clean up at the end.
const fs::path& DataFolder() {
    static const fs::path folder = [] {
        fs::path made = fs::temp_directory_path() / ("doodle-data-fuzz-" + std::to_string(::getpid()));
        engine::Resources::SetDataRoot(made);
        engine::Log::SetConsoleOutput(false);
        return made;
    }();
    return folder;
}

void MakeDataFolder() {
    for (const char* folder : {"Localization", "LevelResources/ChapterLevels", "LevelPrefab"})
        fs::create_directories(DataFolder() / folder);
}

void WriteRecord(std::string_view path, std::string_view bytes) {
    std::ofstream(DataFolder() / (std::string(path) + ".json"), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    engine::Resources::ClearCache();
}

bool Logged() { return !engine::Log::TakeRecentLines().empty(); }

// The bytes as the resources read them: a JSON value, or null when they are none.
nlohmann::ordered_json Parsed(std::string_view bytes) {
    auto json = nlohmann::ordered_json::parse(bytes, nullptr, false);
    return json.is_discarded() ? nlohmann::ordered_json() : json;
}

void LevelList(std::string_view path, std::string_view bytes, bool online) {
    WriteRecord(path, bytes);
    const std::vector<Level> levels =
        online ? LevelResources::Load(path)->listLevel : ChapterLevelResources::Load(path)->listLevel;
    const auto json = Parsed(bytes);
    const bool isList = json.is_object() && json.contains("listLevel") && json["listLevel"].is_array();
    if (!isList) Require(levels.empty() && Logged());
    else Require(levels.size() == json["listLevel"].size() || (levels.empty() && Logged()));
}

void Chapter(std::string_view bytes) {
    WriteRecord(ChapterLevels::ResourcePath(0), bytes);
    const auto chapter = ChapterLevels::Load(0);
    if (!Parsed(bytes).is_object()) Require(!chapter && Logged());
    if (chapter) {
        Require(std::isfinite(chapter->potisionCountryX) && std::isfinite(chapter->potisionCountryY) &&
                std::isfinite(chapter->percentLastSlowEvent));
    }
}

void ChapterAnimations(std::string_view bytes) {
    WriteRecord(AnimationChapterLevelResources::kResourcePath, bytes);
    const auto resources = AnimationChapterLevelResources::Load();
    const auto json = Parsed(bytes);
    if (!json.is_object() || !json.contains("listChapterLevels")) Require(resources->listChapterLevels.empty());
}

void PictureList(std::string_view bytes) {
    WriteRecord(LevelPrefabResources::kResourcePath, bytes);
    const auto resources = LevelPrefabResources::Load();
    const auto json = Parsed(bytes);
    if (!json.is_object() || !json.contains("listLevelPrefab")) Require(resources->listLevelPrefab.empty());
}

// Every number of an object read without a fault is one the engine can place it by.
bool Placeable(const PictureObject& object) {
    const bool finite = std::isfinite(object.position.x) && std::isfinite(object.position.y) &&
                        std::isfinite(object.rotation) && std::isfinite(object.scale.x) &&
                        std::isfinite(object.scale.y) && object.opacity >= 0 && object.opacity <= 1;
    return finite && std::all_of(object.children.begin(), object.children.end(), Placeable);
}

// A picture's four lists of objects, read as the picture's templates read them.
void Picture(std::string_view bytes) {
    const std::string path = "LevelPrefab/LevelPrefab1";
    WriteRecord(path, bytes);
    const auto& json = engine::Resources::LoadJson(path);
    if (!json.is_object()) return;
    for (const char* field : {"item", "objBefore", "objAfter", "listPrefab"}) {
        std::vector<std::string> errors;
        const auto objects = PictureObject::ListFromJson(json.contains(field) ? json[field] : nlohmann::ordered_json(),
                                                         field, errors);
        if (json.contains(field) && json[field].is_array()) Require(objects.size() == json[field].size());
        if (errors.empty()) Require(std::all_of(objects.begin(), objects.end(), Placeable));
    }
}

void KeywordTable(std::string_view bytes) {
    WriteRecord(LanguageLevelResources::kResourcePath, bytes);
    const auto table = LanguageLevelResources::Load();
    if (!Parsed(bytes).is_object()) Require(table->listLanguageLevels.empty() && table->levelResources.empty());
}

// A localisation record: every term it lists is listed once and translates in every language.
void Localisation(std::string_view bytes) {
    WriteRecord("Localization/Fuzz", bytes);
    engine::Localization::Reload();
    const auto terms = engine::Localization::GetTermsList();
    Require(std::set<std::string>(terms.begin(), terms.end()).size() == terms.size());
    for (const std::string_view language : engine::Localization::InterfaceLanguages()) {
        Require(engine::Localization::SetCurrentLanguage(language) == engine::Localization::HasLanguage(language));
        for (const std::string& term : terms) engine::Localization::GetTranslation(term);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    MakeDataFolder();
    engine::Log::TakeRecentLines();
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (static_cast<uint8_t>(data[0] - '0') % 8) {
        case 0: LevelList(ChapterLevelResources::kResourcePath, bytes, false); break;
        case 1: LevelList(LevelResources::kResourcePath, bytes, true); break;
        case 2: Chapter(bytes); break;
        case 3: ChapterAnimations(bytes); break;
        case 4: PictureList(bytes); break;
        case 5: Picture(bytes); break;
        case 6: KeywordTable(bytes); break;
        default: Localisation(bytes); break;
    }
    std::error_code ignored;
    fs::remove_all(DataFolder(), ignored);
    return 0;
}
