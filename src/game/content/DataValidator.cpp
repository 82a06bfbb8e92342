/*
 * Checks the game's data records against each other and collects each fault as a line of text
 * instead of stopping at the first. Run first reads the recognizer's classes, the localisation
 * terms and the keyword table into sets, then walks the levels, chapters, pictures, drawings,
 * names and flags, looking their words up in those sets. The order in Run therefore matters: a
 * check moved ahead of the one that fills its set would report good data as faulty. The allowances
 * silence faults about certain missing resources, while the contents of those that exist are still
 * checked.
 */
#include "game/content/DataValidator.h"

#include <algorithm>
#include <sstream>

#include "engine/platform/Localization.h"
#include "engine/platform/Resources.h"
#include "engine/skeleton/SkeletonDataLibrary.h"
#include "game/chapter/AnimationChapterLevelResources.h"
#include "game/chapter/ChapterLevels.h"
#include "game/chapter/Level.h"
#include "game/chapter/LevelPrefab.h"
#include "game/chapter/PictureObject.h"
#include "game/drawing/CommentText.h"
#include "game/drawing/LanguageLevelResources.h"
#include "game/online/Country.h"
#include "game/online/CountryGlobal.h"
#include "game/online/DataAutodrawResources.h"
#include "game/online/FlagResources.h"
#include "game/online/UserInforResources.h"

using engine::Resources;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kClassesPath = "recognizer/classes.txt";
// Stands for a part filled in later; translations are compared by how often it occurs, not by
// where.
constexpr const char* kPlaceholder = "[...]";
// The recognizer's "mouse" is the game's "computer mouse".
constexpr const char* kRenamedMouse = "computer mouse";

// Counts occurrences that don't overlap: "[...] and [...]" holds the placeholder twice. `part`
// must not be empty, since the search would then never move forward.
int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The fields a level may carry, with whether each is a whole number, text or flag.
enum class FieldKind { Integer, Text, Flag, Number, TextList };

// Integer refuses a value written with a decimal point, such as 3.0, while Number takes both
// forms. An empty array passes as a TextList because no element contradicts it.
bool HasKind(const Json& value, FieldKind kind) {
    switch (kind) {
        case FieldKind::Integer: return value.is_number_integer();
        case FieldKind::Text: return value.is_string();
        case FieldKind::Flag: return value.is_boolean();
        case FieldKind::Number: return value.is_number();
        case FieldKind::TextList:
            return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_string(); });
    }
    return false;
}

// Worded to follow "must be ", as in "id: must be a whole number".
const char* KindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Integer: return "a whole number";
        case FieldKind::Text: return "text";
        case FieldKind::Flag: return "true or false";
        case FieldKind::Number: return "a number";
        case FieldKind::TextList: return "a list of texts";
    }
    return "";
}

using FieldTable = std::vector<std::pair<std::string, FieldKind>>;

// A field added to the level records has to be entered here as well, or FieldFaults reports it as
// unknown.
const FieldTable& LevelFields() {
    static const FieldTable fields = {{"id", FieldKind::Integer},           {"originalID", FieldKind::Integer},
                                      {"keyword", FieldKind::Text},         {"keywordTerms", FieldKind::Text},
                                      {"limitKeyword", FieldKind::Integer}, {"hintName", FieldKind::Text},
                                      {"fade", FieldKind::Flag}};
    return fields;
}

// The marker's position and the slow-event percentage may be fractions, so they are Number;
// FrameEarth is an Integer because it becomes part of an event name.
const FieldTable& ChapterFields() {
    static const FieldTable fields = {
        {"id", FieldKind::Integer},           {"chapterNameTerms", FieldKind::Text},
        {"chapterNameCompletedTerms", FieldKind::Text}, {"typeAnimChapter", FieldKind::Integer},
        {"NameAnim", FieldKind::Text},        {"TypeStringEvent", FieldKind::Text},
        {"Country", FieldKind::Text},         {"ListCity", FieldKind::TextList},
        {"FrameEarth", FieldKind::Integer},   {"potisionCountryX", FieldKind::Number},
        {"potisionCountryY", FieldKind::Number}, {"percentLastSlowEvent", FieldKind::Number},
        {"stringSoundAnim", FieldKind::Text}};
    return fields;
}

// Faults of a record against its field table: unknown fields and fields of the wrong kind.
std::vector<std::string> FieldFaults(const Json& record, const FieldTable& fields) {
    // Anything but an object gets this single fault, since it has no named fields to go through.
    if (!record.is_object()) return {"must be an object"};
    std::vector<std::string> faults;
    // Only fields that are present are looked at. A missing one is no fault here; it shows up
    // later if the value read in its place fails a check, such as an empty term.
    for (const auto& [key, value] : record.items()) {
        auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == key; });
        if (field == fields.end()) faults.push_back(key + ": unknown field");
        else if (!HasKind(value, field->second)) faults.push_back(key + ": must be " + KindName(field->second));
    }
    return faults;
}

}  // namespace

DataValidator::DataValidator() : allowances_() {}

// Returns the faults in the order found; an empty list means no check failed. Clearing
// checkedPictures_ matters on a repeated run, because pictures still marked as checked would be
// skipped and their faults lost.
std::vector<std::string> DataValidator::Run() {
    faults_.clear();
    checkedPictures_.clear();
    tableKeywords_.clear();
    ReadClasses();
    CheckLocalisation();
    CheckWordTerms();
    CheckKeywordTable();
    CheckChapterMode();
    CheckOnlineLevels();
    CheckNames();
    CheckFlags();
    return faults_;
}

// Adds ": " between place and fault. Checks that need another join, such as ".hintName", write to
// faults_ themselves.
void DataValidator::Fail(const std::string& place, const std::string& fault) { faults_.push_back(place + ": " + fault); }

void DataValidator::ReadClasses() {
    classes_.clear();
    std::istringstream lines(Resources::ReadText(kClassesPath));
    for (std::string line; std::getline(lines, line);) {
        // With Windows line ends getline leaves the '\r' on the word, and then no keyword would
        // match it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) classes_.insert(line);
    }
    // The remaining checks still run, so an empty list also brings a fault for nearly every
    // keyword.
    if (classes_.empty()) Fail(kClassesPath, "the recognizer's class list is missing or empty");
}

void DataValidator::CheckLocalisation() {
    terms_.clear();
    const auto records = Resources::ListJson("Localization");
    if (records.empty()) Fail("Localization", "no localisation records");
    for (const std::string& path : records) {
        const Json& record = Resources::LoadJson(path);
        if (!record.is_object() || !record.contains("terms") || !record["terms"].is_object()) {
            Fail(path, "needs an object \"terms\"");
            continue;
        }
        for (const auto& [term, texts] : record["terms"].items()) {
            const std::string place = path + ": " + term;
            // The set spans all localisation records, so a term repeated in another file is caught
            // too. Its texts are checked either way.
            if (!terms_.insert(term).second) faults_.push_back(place + ": defined twice");
            if (!texts.is_object()) {
                faults_.push_back(place + ": must map languages to texts");
                continue;
            }
            // This pass finds languages the game doesn't offer; the next one finds offered
            // languages that are absent. Neither would notice the other's fault.
            for (const auto& [language, text] : texts.items()) {
                const auto& languages = engine::Localization::InterfaceLanguages();
                if (std::find(languages.begin(), languages.end(), language) == languages.end()) {
                    faults_.push_back(place + ": unknown language \"" + language + "\"");
                }
            }
            // Without an English text the reference is empty and counts no placeholders, so a
            // translation that has some is reported along with the missing English.
            const std::string english = texts.value("English", std::string());
            for (std::string_view language : engine::Localization::InterfaceLanguages()) {
                const std::string name(language);
                // A value that isn't a string is treated like a missing text.
                const auto text = texts.contains(name) && texts[name].is_string() ? texts[name].get<std::string>() : "";
                if (text.empty()) {
                    faults_.push_back(place + ": no " + name + " text");
                } else if (CountOf(text, kPlaceholder) != CountOf(english, kPlaceholder)) {
                    // If English has two placeholders and another language one, the value meant
                    // for the second would have no place in that text.
                    faults_.push_back(place + ": the " + name + " text does not keep the placeholders \"[...]\" of the English one");
                }
            }
        }
    }
}

// Needs both classes_ and terms_ filled. The class "cat" requires "LV_cat" and the same term with
// the sentence suffix, while "mouse" requires "LV_computer mouse".
void DataValidator::CheckWordTerms() {
    for (const std::string& name : classes_) {
        const std::string term = "LV_" + (name == "mouse" ? std::string(kRenamedMouse) : name);
        if (!terms_.count(term)) Fail("Localization", "the word term \"" + term + "\" is missing");
        // Comments name what the recognizer saw with the word as it reads in a sentence.
        const std::string inSentence = term + std::string(CommentText::kInSentenceSuffix);
        if (!terms_.count(inSentence)) Fail("Localization", "the sentence form \"" + inSentence + "\" is missing");
    }
}

void DataValidator::CheckKeywordTable() {
    const std::string path(LanguageLevelResources::kResourcePath);
    if (!Resources::Exists(path)) {
        Fail(path, "the keyword-to-term table is missing");
        return;
    }
    std::string fault;
    const auto table = LanguageLevelResources::FromJson(Resources::LoadJson(path), fault);
    // Entries that could be read are still checked after a parse fault, so one run shows as much
    // as possible.
    if (!fault.empty()) Fail(path, fault);
    for (std::size_t i = 0; i < table.listLanguageLevels.size(); ++i) {
        const auto& entry = table.listLanguageLevels[i];
        const std::string place = path + ": listLanguageLevels[" + std::to_string(i) + "]";
        // Recorded even if the keyword turns out to be no class, because CheckDrawings only asks
        // whether the table has an entry for the word.
        tableKeywords_.insert(entry.keyword);
        // The renamed mouse is let through by name, as the class list knows it only as "mouse".
        if (entry.keyword != kRenamedMouse && !classes_.count(entry.keyword)) {
            faults_.push_back(place + ": the recognizer has no class \"" + entry.keyword + "\"");
        }
        CheckTerm(place, entry.terms);
    }
}

// An empty term gets its own message, so a forgotten field can be told from a misspelt term.
void DataValidator::CheckTerm(const std::string& place, const std::string& term) {
    if (term.empty()) faults_.push_back(place + ": no term");
    else if (!terms_.count(term)) faults_.push_back(place + ": the term \"" + term + "\" is not in the localisation");
}

// False means there is no usable list and the caller should stop. True only says the list was
// readable: faulty records are reported and left out, so `levels` can be shorter than the list in
// the file.
bool DataValidator::CheckLevelList(const std::string& path, std::vector<Level>& levels, bool missingAllowed) {
    if (!Resources::Exists(path)) {
        if (!missingAllowed) Fail(path, "the level list is missing");
        return false;
    }
    const Json& record = Resources::LoadJson(path);
    if (!record.is_object() || !record.contains("listLevel") || !record["listLevel"].is_array()) {
        Fail(path, "needs a list \"listLevel\"");
        return false;
    }
    const Json& list = record["listLevel"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string place = path + ": listLevel[" + std::to_string(i) + "]";
        const auto fieldFaults = FieldFaults(list[i], LevelFields());
        for (const std::string& fault : fieldFaults) faults_.push_back(place + "." + fault);
        // Only records whose fields have the right kinds are handed to Level::FromJson.
        if (!fieldFaults.empty()) continue;
        levels.push_back(Level::FromJson(list[i]));
        // The position in the file replaces any id in the record. After a skipped record it runs
        // ahead of the index in `levels`: if entry 4 is faulty, entry 5 is stored at index 4 with
        // id 5.
        levels.back().id = static_cast<int>(i);
        CheckLevel(place, levels.back());
    }
    return true;
}

void DataValidator::CheckLevel(const std::string& place, const Level& level) {
    if (level.keyword != kRenamedMouse && !classes_.count(level.keyword)) {
        faults_.push_back(place + ": the recognizer has no class \"" + level.keyword + "\"");
    }
    CheckTerm(place + ".keywordTerms", level.keywordTerms);
    // An empty hintName is a fault even where missing hint files are allowed; the allowance covers
    // only the file.
    if (level.hintName.empty()) {
        faults_.push_back(place + ".hintName: no hint picture");
    } else if (!Resources::Exists(level.HintPath()) && !allowances_.missingHints) {
        faults_.push_back(place + ": the hint picture \"" + level.HintPath() + "\" is missing");
    }
    // A negative id is reported here and no picture path is built from it.
    if (level.originalID < 0) faults_.push_back(place + ".originalID: must not be negative");
    else CheckPicture(place, level.originalID);
}

void DataValidator::CheckPicture(const std::string& place, int originalID) {
    const std::string path = LevelPrefab::ResourcePath(originalID);
    if (!Resources::Exists(path)) {
        // Reported before the picture is marked as checked, so each level that uses a missing
        // picture gets its own fault.
        if (!allowances_.missingPictures) faults_.push_back(place + ": the picture \"" + path + "\" is missing");
        return;
    }
    // Several levels may share a picture. Its contents are checked once, which keeps the same
    // faults from being listed for each level.
    if (!checkedPictures_.insert(originalID).second) return;
    const Json& json = Resources::LoadJson(path);
    std::vector<std::string> errors;
    // Parsed only for its errors; the prefab itself is dropped.
    LevelPrefab::FromJson(json, errors);
    for (const std::string& error : errors) Fail(path, error);
    // The walk below reads the raw JSON again and relies on the shape that parsing has just
    // confirmed.
    if (!errors.empty()) return;
    for (const char* field : {"item", "objBefore", "objAfter", "listPrefab"}) {
        if (!json.contains(field)) continue;
        for (std::size_t i = 0; i < json[field].size(); ++i) {
            const std::string objectPlace = std::string(field) + "[" + std::to_string(i) + "]";
            CheckPictureObject(path + ": " + objectPlace, PictureObject::FromJson(json[field][i], objectPlace, errors));
        }
    }
}

// Calls itself for the children, extending the place each time, so a fault deep in a picture reads
// like "item[0].children[2]". Empty image, skeleton and animation names mean the object doesn't
// use them and are passed over.
void DataValidator::CheckPictureObject(const std::string& place, const PictureObject& object) {
    if (!object.image.empty() && !Resources::Exists(object.image)) {
        faults_.push_back(place + ": the image \"" + object.image + "\" is missing");
    }
    if (!object.skeleton.empty()) {
        const auto loaded = engine::SkeletonDataLibrary::Get(object.skeleton);
        if (!loaded) {
            // When the skeleton doesn't load, its animation is not looked up, as there is no data
            // to search.
            faults_.push_back(place + ": the skeleton \"" + object.skeleton + "\" does not load: " + loaded.error);
        } else if (!object.animation.empty() && !loaded.data->FindAnimation(object.animation)) {
            faults_.push_back(place + ": the skeleton has no animation \"" + object.animation + "\"");
        }
    }
    for (std::size_t i = 0; i < object.children.size(); ++i) {
        CheckPictureObject(place + ".children[" + std::to_string(i) + "]", object.children[i]);
    }
}

void DataValidator::CheckChapterMode() {
    std::vector<Level> levels;
    const std::string path = "LevelResources/ChapterLevelResources";
    if (!CheckLevelList(path, levels, allowances_.missingLevels)) return;
    // Zero is tested separately because 0 % 10 is 0 and would pass as whole chapters.
    if (levels.empty() || levels.size() % 10 != 0) {
        Fail(path, "holds " + std::to_string(levels.size()) + " levels; a chapter is exactly ten levels");
    }
    // Rounds up so that an unfinished chapter's record is checked too: 25 levels give (25 + 9) /
    // 10 = 3 chapters, and 30 levels also give 3.
    CheckChapters(static_cast<int>((levels.size() + 9) / 10));
}

void DataValidator::CheckChapters(int chapterCount) {
    for (int c = 0; c < chapterCount; ++c) {
        const std::string path = ChapterLevels::ResourcePath(c);
        if (!Resources::Exists(path)) {
            Fail(path, "chapter " + std::to_string(c) + " has levels but no chapter record");
            continue;
        }
        const Json& record = Resources::LoadJson(path);
        const auto fieldFaults = FieldFaults(record, ChapterFields());
        for (const std::string& fault : fieldFaults) Fail(path, fault);
        // A record with bad fields isn't converted; the loop goes on to the next chapter.
        if (!fieldFaults.empty()) continue;
        const ChapterLevels chapter = ChapterLevels::FromJson(record);
        CheckTerm(path + ": chapterNameTerms", chapter.chapterNameTerms);
        CheckTerm(path + ": chapterNameCompletedTerms", chapter.chapterNameCompletedTerms);
        if (chapter.ListCity.empty()) Fail(path, "ListCity must not be empty");
        if (chapter.NameAnim.empty()) Fail(path, "NameAnim: no chapter animation");
        CheckWorldMapStop(path, chapter);
    }
    // Chapters count from 0, so with 30 levels the records are 0 to 2 and a record 3 has no
    // levels. Only this next number is tried.
    if (Resources::Exists(ChapterLevels::ResourcePath(chapterCount))) {
        Fail(ChapterLevels::ResourcePath(chapterCount), "a chapter record without its ten levels");
    }
    CheckChapterCollection(chapterCount);
}

// The same path as the default of WorldMapPopup::dataAnimEarth; the two have to change together,
// or the check would look at another globe.
constexpr const char* kWorldMapGlobe = "Skeletons/WorldMap/Earth";

// The world map's globe stops for a chapter at its "stop_" + FrameEarth event; without it the
// globe would never stop there.
void DataValidator::CheckWorldMapStop(const std::string& place, const ChapterLevels& chapter) {
    const auto loaded = engine::SkeletonDataLibrary::Get(kWorldMapGlobe);
    if (!loaded.data) {
        // Filed under the globe's own path, as the chapter record isn't at fault. It is repeated
        // for each chapter checked.
        Fail(kWorldMapGlobe, "the world map's globe does not load: " + loaded.error);
        return;
    }
    const std::string stop = "stop_" + std::to_string(chapter.FrameEarth);
    // "xoay" is the animation WorldMapPopup loops while it waits for this event. FrameEarth 7
    // needs "stop_7" on it; otherwise the popup goes on only when maxSpinSeconds runs out.
    if (!loaded.data->FindEventTime("xoay", stop))
        Fail(place, "FrameEarth " + std::to_string(chapter.FrameEarth) + ": the globe's \"xoay\" has no event \"" + stop + "\"");
}

void DataValidator::CheckChapterCollection(int chapterCount) {
    const std::string path(AnimationChapterLevelResources::kResourcePath);
    if (!Resources::Exists(path)) {
        // The chapter list shares the allowance for missing levels.
        if (!allowances_.missingLevels) Fail(path, "the chapter list is missing");
        return;
    }
    const Json& record = Resources::LoadJson(path);
    if (!record.is_object() || !record.contains("listChapterLevels") || !record["listChapterLevels"].is_array()) {
        Fail(path, "needs a list \"listChapterLevels\"");
        return;
    }
    const Json& list = record["listChapterLevels"];
    // Compared with the count worked out from the levels, not with the number of chapter records
    // found.
    if (static_cast<int>(list.size()) != chapterCount) {
        Fail(path, "lists " + std::to_string(list.size()) + " chapters; the level list has " + std::to_string(chapterCount));
    }
    for (std::size_t c = 0; c < list.size(); ++c) {
        const std::string expected = ChapterLevels::ResourcePath(static_cast<int>(c));
        // Position matters: entry c must name chapter c's record, so two swapped entries give two
        // faults.
        if (list[c].is_string() && list[c].get<std::string>() != expected) {
            Fail(path, "listChapterLevels[" + std::to_string(c) + "]: names \"" + list[c].get<std::string>() +
                           "\" where chapter " + std::to_string(c) + " is \"" + expected + "\"");
        }
    }
}

// Unlike the chapter levels, these need no multiple of ten, only at least one. The levels read
// here are then the reference for the stored drawings.
void DataValidator::CheckOnlineLevels() {
    std::vector<Level> levels;
    const std::string path = "LevelResources/LevelResources";
    if (!CheckLevelList(path, levels, allowances_.missingLevels)) return;
    if (levels.empty()) Fail(path, "Online mode needs at least one level");
    CheckDrawings(levels);
}

// Drawings are matched to levels purely by position, each level owning a run of kPerLevel drawings
// in level order.
void DataValidator::CheckDrawings(const std::vector<Level>& levels) {
    const std::string path(DataAutodrawResources::kResourcePath);
    if (!Resources::Exists(path)) {
        if (!allowances_.missingDrawings) Fail(path, "the stored drawings are missing");
        return;
    }
    std::vector<std::string> errors;
    const auto drawings = DataAutodrawResources::FromJson(Resources::LoadJson(path), errors);
    for (const std::string& error : errors) Fail(path, error);
    constexpr int kPerLevel = DataAutodrawResources::kDrawingsPerLevel;
    const std::size_t expected = levels.size() * kPerLevel;
    if (drawings.listDataAutoDraw.size() != expected) {
        // The check goes on despite a wrong count, so the word mismatches below can show where the
        // list went out of step.
        Fail(path, "listDataAutoDraw holds " + std::to_string(drawings.listDataAutoDraw.size()) + " drawings; " +
                       std::to_string(levels.size()) + " Online levels need " + std::to_string(expected));
    }
    for (std::size_t i = 0; i < drawings.listDataAutoDraw.size(); ++i) {
        const AutoDrawResources& drawing = drawings.listDataAutoDraw[i];
        const std::string place = path + ": listDataAutoDraw[" + std::to_string(i) + "]";
        // Whole-number division gives the owning level: with n drawings per level, drawings 0 to n
        // - 1 belong to level 0 and drawing n starts level 1.
        const std::size_t level = i / kPerLevel;
        // Drawings past the last level have no word to compare with; the count above has already
        // reported them.
        if (level < levels.size() && drawing.word != levels[level].keyword) {
            faults_.push_back(place + ": draws \"" + drawing.word + "\" where level " + std::to_string(level) +
                              " needs \"" + levels[level].keyword + "\"");
        }
        if (drawing.listStrokes.empty()) faults_.push_back(place + ": no strokes");
        for (std::size_t s = 0; s < drawing.listStrokes.size(); ++s) {
            const auto& lists = drawing.listStrokes[s].secondList;
            const std::string strokePlace = place + ".listStrokes[" + std::to_string(s) + "]";
            // The size is tested first because the other conditions index lists 0 and 1. Each x
            // needs a y, so 12 x values with 11 y values fail, while surplus y values are
            // accepted.
            if (lists.size() < 2 || lists[0].thirdList.empty() || lists[1].thirdList.size() < lists[0].thirdList.size()) {
                faults_.push_back(strokePlace + ": needs an x list and a y list at least as long");
                continue;
            }
            // Only the x and y lists are looked at; further lists in the stroke are ignored.
            for (const auto& list : {lists[0], lists[1]}) {
                if (std::any_of(list.thirdList.begin(), list.thirdList.end(), [](int v) { return v < 0 || v > 255; })) {
                    faults_.push_back(strokePlace + ": coordinates must be 0..255");
                    // One fault per stroke is enough, even if both lists go out of range.
                    break;
                }
            }
        }
    }
    if (drawings.listDataAutoDrawUnlockPen.empty()) Fail(path, "listDataAutoDrawUnlockPen: no demonstration drawings");
    for (std::size_t i = 0; i < drawings.listDataAutoDrawUnlockPen.size(); ++i) {
        const std::string& word = drawings.listDataAutoDrawUnlockPen[i].word;
        // Relies on CheckKeywordTable having run. If that table is missing, the set is empty and
        // each demonstration word is reported.
        if (!tableKeywords_.count(word)) {
            Fail(path, "listDataAutoDrawUnlockPen[" + std::to_string(i) + "]: \"" + word +
                           "\" has no entry in the keyword-to-term table, so its caption would be empty");
        }
    }
}

void DataValidator::CheckNames() {
    const std::string path(UserInforResources::kResourcePath);
    std::vector<std::string> errors;
    const auto names = UserInforResources::FromJson(Resources::LoadJson(path), errors);
    for (const std::string& error : errors) Fail(path, error);
    // Checks one country's list: it must hold names, and each must carry that country. The index
    // in the message points at the stray entry.
    auto national = [&](const char* field, const std::vector<UserProperty>& list, Country country) {
        if (list.empty()) Fail(path, std::string(field) + ": must not be empty");
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].userCountry != country) {
                Fail(path, std::string(field) + "[" + std::to_string(i) + "]: a name of another country (" +
                               std::string(CountryCode(list[i].userCountry)) + ")");
            }
        }
    };
    national("listUserUS", names.listUserUS, Country::US);
    national("listUserJapan", names.listUserJapan, Country::JP);
    national("listUserKorea", names.listUserKorea, Country::KR);
    national("listUserGermany", names.listUserGermany, Country::DE);
    national("listUserRussia", names.listUserRussia, Country::RU);
    // The global list is only required to hold something; the country of its names isn't checked.
    if (names.listUserGlobal.empty()) Fail(path, "listUserGlobal: must not be empty");
}

void DataValidator::CheckFlags() {
    const std::string path(FlagResources::kResourcePath);
    std::vector<std::string> errors;
    const auto flags = FlagResources::FromJson(Resources::LoadJson(path), errors);
    for (const std::string& error : errors) Fail(path, error);
    // Gathers the codes a flag may be asked for by, plus the default flag. The two code tables are
    // simply joined, so a code in both is looked up twice and, if its flag is missing, reported
    // twice.
    std::vector<std::string_view> needed(CountryGlobalCodes().begin(), CountryGlobalCodes().end());
    needed.insert(needed.end(), kCountryCodes.begin(), kCountryCodes.end());
    needed.push_back(FlagResources::kDefaultFlag);
    for (std::string_view code : needed) {
        if (!flags.Find(code)) Fail(path, "no flag named \"" + std::string(code) + "\"");
    }
    // Goes through the flags themselves instead of the codes, so a missing image is found even for
    // a flag that no code above asks for.
    for (const FlagPicture& flag : flags.listFlag) {
        if (!Resources::Exists(flag.image)) Fail(path, flag.name + ": the image \"" + flag.image + "\" is missing");
    }
}
