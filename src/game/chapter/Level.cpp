/*
 * Reads a level record from JSON, builds its resource paths, finds its localized term and records
 * its win. FromJson leaves passed and progressing at false and does no term lookup, so ApplyKey is
 * a separate step for records without a term.
 */
#include "game/chapter/Level.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Localization.h"
#include "engine/platform/Log.h"
#include "game/chapter/LevelPrefab.h"
#include "game/chapter/RecordNumber.h"
#include "game/core/SectionSettings.h"

namespace {

bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
    // The unsigned char parameter keeps bytes above 127 from reaching std::tolower as negative
    // values, which would be undefined behaviour.
    auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                             [&](char a, char b) { return lower(a) == lower(b); });
    return found != text.end();
}

}  // namespace

void Level::Win() {
    passed = true;
    progressing = false;
    if (SectionSettings::LastWinLevel() < id) SectionSettings::LastWinLevel(id);
}

void Level::ApplyKey() {
    if (!keywordTerms.empty()) return;
    for (const std::string& term : engine::Localization::GetTermsList()) {
        // List order decides: keyword "cat" takes "LV_CATERPILLAR" if that comes before "LV_CAT".
        // The "LV_" part must match in case.
        if (term.find("LV_") != std::string::npos && ContainsIgnoringCase(term, keyword)) {
            keywordTerms = term;
            return;
        }
    }
    engine::Log::Error("{} null", id);
}

std::string Level::PicturePath() const { return LevelPrefab::ResourcePath(originalID); }

std::string Level::HintPath() const { return "Hint/" + hintName; }
std::string Level::ItemPath() const { return "Pictures/Items/" + hintName; }

Level Level::FromJson(const nlohmann::ordered_json& json) {
    Level level;
    // value() throws on JSON that isn't an object, so such input yields a default level instead.
    if (!json.is_object()) return level;
    level.id = RecordNumber::Int32(json, "id", 0);
    level.originalID = RecordNumber::Int32(json, "originalID", 0);
    level.keyword = json.value("keyword", std::string());
    level.keywordTerms = json.value("keywordTerms", std::string());
    level.limitKeyword = RecordNumber::Int32(json, "limitKeyword", 0);
    level.hintName = json.value("hintName", std::string());
    level.fade = json.value("fade", false);
    return level;
}
