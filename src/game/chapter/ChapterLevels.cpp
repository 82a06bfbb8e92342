/*
 * Turns a chapter's JSON record into a ChapterLevels value and translates its names. Load builds
 * the path from an index, passes the document to FromJson and turns a JSON exception into a logged
 * error and a null pointer. Names are stored as terms and looked up at each call, so no translated
 * text is kept here.
 */
#include "game/chapter/ChapterLevels.h"

#include "engine/platform/Localization.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "game/chapter/RecordNumber.h"

std::string ChapterLevels::chaptername() const { return engine::Localization::GetTranslation(chapterNameTerms); }

std::string ChapterLevels::chapterCompletedName() const {
    return engine::Localization::GetTranslation(chapterNameCompletedTerms);
}

std::string ChapterLevels::ResourcePath(int chapter) {
    // The index goes in unchanged: chapter 0 reads "ChapterLevel0", although its card shows the
    // number 1.
    return "LevelResources/ChapterLevels/ChapterLevel" + std::to_string(chapter);
}

// A missing key takes its default, but a key of the wrong type, such as a number under "NameAnim",
// makes json.value throw, so callers need a catch. Anything other than an object gives a default
// chapter without an error.
ChapterLevels ChapterLevels::FromJson(const nlohmann::ordered_json& json) {
    ChapterLevels chapter;
    if (!json.is_object()) return chapter;
    chapter.id = RecordNumber::Int32(json, "id", 0);
    chapter.chapterNameTerms = json.value("chapterNameTerms", std::string());
    chapter.chapterNameCompletedTerms = json.value("chapterNameCompletedTerms", std::string());
    chapter.typeAnimChapter = SelectTypeAnimChapter(RecordNumber::Int32(json, "typeAnimChapter", 0));
    chapter.NameAnim = json.value("NameAnim", std::string());
    chapter.TypeStringEvent = json.value("TypeStringEvent", std::string());
    chapter.Country = json.value("Country", std::string());
    chapter.ListCity = json.value("ListCity", std::vector<std::string>{});
    chapter.FrameEarth = RecordNumber::Int32(json, "FrameEarth", 0);
    chapter.potisionCountryX = RecordNumber::Float(json, "potisionCountryX", 0.f);
    chapter.potisionCountryY = RecordNumber::Float(json, "potisionCountryY", 0.f);
    chapter.percentLastSlowEvent = RecordNumber::Float(json, "percentLastSlowEvent", 0.f);
    chapter.stringSoundAnim = json.value("stringSoundAnim", std::string());
    return chapter;
}

std::shared_ptr<const ChapterLevels> ChapterLevels::Load(int chapter) {
    const auto& json = engine::Resources::LoadJson(ResourcePath(chapter));
    if (json.is_null()) return nullptr;
    if (!json.is_object()) {
        engine::Log::Error("{}: must be an object", ResourcePath(chapter));
        return nullptr;
    }
    try {
        return std::make_shared<const ChapterLevels>(FromJson(json));
    } catch (const nlohmann::json::exception& fault) {
        engine::Log::Error("{}: {}", ResourcePath(chapter), fault.what());
        return nullptr;
    }
}
