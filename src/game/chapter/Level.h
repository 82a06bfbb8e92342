#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// One level: what the player draws (`keyword`, named by the term `keywordTerms`) and which
// picture surrounds it (`originalID`). Shared by Chapter mode and Online mode's word list.
class Level {
public:
    std::int32_t id = 0;
    std::int32_t originalID = 0;
    std::string keyword;
    std::string keywordTerms;
    bool passed = false;
    bool progressing = false;
    std::int32_t limitKeyword = 0;
    std::string hintName;
    bool fade = false;

    // Marks the level won and raises the stored last-won level to `id` (never lowers it).
    void Win();
    // Fills an empty `keywordTerms` with the first "LV_" term whose key contains `keyword`
    // (ignoring case); logs "<id> null" when there is none.
    void ApplyKey();

    // "LevelPrefab/LevelPrefab" + (originalID + 1).
    std::string PicturePath() const;
    // "Hint/" + hintName.
    std::string HintPath() const;
    // "Pictures/Items/" + hintName: the object in its colours, as the picture shows it once drawn.
    std::string ItemPath() const;

    static Level FromJson(const nlohmann::ordered_json& json);
};
