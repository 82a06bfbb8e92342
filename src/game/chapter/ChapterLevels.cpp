#include "game/chapter/ChapterLevels.h"

#include "engine/platform/Localization.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

std::string ChapterLevels::chaptername() const { return engine::Localization::GetTranslation(chapterNameTerms); }

std::string ChapterLevels::chapterCompletedName() const {
    return engine::Localization::GetTranslation(chapterNameCompletedTerms);
}

std::string ChapterLevels::ResourcePath(int chapter) {
    return "LevelResources/ChapterLevels/ChapterLevel" + std::to_string(chapter);
}

ChapterLevels ChapterLevels::FromJson(const nlohmann::ordered_json& json) {
    ChapterLevels chapter;
    if (!json.is_object()) return chapter;
    chapter.id = json.value("id", 0);
    chapter.chapterNameTerms = json.value("chapterNameTerms", std::string());
    chapter.chapterNameCompletedTerms = json.value("chapterNameCompletedTerms", std::string());
    chapter.typeAnimChapter = SelectTypeAnimChapter(json.value("typeAnimChapter", 0));
    chapter.NameAnim = json.value("NameAnim", std::string());
    chapter.TypeStringEvent = json.value("TypeStringEvent", std::string());
    chapter.Country = json.value("Country", std::string());
    chapter.ListCity = json.value("ListCity", std::vector<std::string>{});
    chapter.FrameEarth = json.value("FrameEarth", 0);
    chapter.potisionCountryX = json.value("potisionCountryX", 0.f);
    chapter.potisionCountryY = json.value("potisionCountryY", 0.f);
    chapter.percentLastSlowEvent = json.value("percentLastSlowEvent", 0.f);
    chapter.stringSoundAnim = json.value("stringSoundAnim", std::string());
    return chapter;
}

std::shared_ptr<const ChapterLevels> ChapterLevels::Load(int chapter) {
    const auto& json = engine::Resources::LoadJson(ResourcePath(chapter));
    if (!json.is_object()) return nullptr;
    try {
        return std::make_shared<const ChapterLevels>(FromJson(json));
    } catch (const nlohmann::json::exception& fault) {
        engine::Log::Error("{}: {}", ResourcePath(chapter), fault.what());
        return nullptr;
    }
}
