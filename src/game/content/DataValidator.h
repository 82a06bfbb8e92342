#pragma once
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class ChapterLevels;
class Level;
class PictureObject;

// Checks the game's data folder for everything that would go wrong in play: level lists and
// chapters that do not fit together, pictures, hint images and flags that are missing, words
// the recognizer does not know, terms without a text in every language, stored drawings that
// do not match the Online word list. Reads through engine::Resources, so the data root in use
// is the folder checked.
class DataValidator {
public:
    // Content that may not exist yet while it is being authored; what exists is still checked.
    struct Allowances {
        bool missingLevels = false;    // level lists and chapter records
        bool missingPictures = false;  // picture templates
        bool missingHints = false;     // hint images
        bool missingDrawings = false;  // the bots' stored drawings
    };

    DataValidator();
    explicit DataValidator(Allowances allowances) : allowances_(allowances) {}

    // Every fault found, one line each ("<resource path>: <fault>"); empty when all is well.
    std::vector<std::string> Run();

private:
    void ReadClasses();
    void CheckLocalisation();
    void CheckWordTerms();
    void CheckKeywordTable();
    void CheckChapterMode();
    void CheckChapters(int chapterCount);
    void CheckChapterCollection(int chapterCount);
    void CheckWorldMapStop(const std::string& place, const ChapterLevels& chapter);
    void CheckOnlineLevels();
    void CheckDrawings(const std::vector<Level>& levels);
    void CheckNames();
    void CheckFlags();
    bool CheckLevelList(const std::string& path, std::vector<Level>& levels, bool missingAllowed);
    void CheckLevel(const std::string& place, const Level& level);
    void CheckPicture(const std::string& place, int originalID);
    void CheckPictureObject(const std::string& place, const PictureObject& object);
    void CheckTerm(const std::string& place, const std::string& term);
    void Fail(const std::string& place, const std::string& fault);

    Allowances allowances_;
    std::vector<std::string> faults_;
    std::set<std::string> classes_;
    std::set<std::string> terms_;
    std::set<std::string> tableKeywords_;
    std::set<int> checkedPictures_;
};
