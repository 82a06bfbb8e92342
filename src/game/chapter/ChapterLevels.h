#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/chapter/TypeAnimChapter.h"

// One chapter: its names (by term), its animation and its place on the world map.
class ChapterLevels {
public:
    std::int32_t id = 0;
    std::string chapterNameTerms;
    std::string chapterNameCompletedTerms;
    TypeAnimChapter typeAnimChapter = TypeAnimChapter::Type1;
    std::string NameAnim;
    std::string TypeStringEvent;
    std::string Country;
    std::vector<std::string> ListCity;
    std::int32_t FrameEarth = 0;
    float potisionCountryX = 0;
    float potisionCountryY = 0;
    float percentLastSlowEvent = 0;
    std::string stringSoundAnim;

    // The chapter's name and completed title in the current language.
    std::string chaptername() const;
    std::string chapterCompletedName() const;

    // "LevelResources/ChapterLevels/ChapterLevel" + chapter index.
    static std::string ResourcePath(int chapter);
    static ChapterLevels FromJson(const nlohmann::ordered_json& json);
    // The chapter record by index; none (and a logged error) when it is missing.
    static std::shared_ptr<const ChapterLevels> Load(int chapter);
};
