#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/chapter/Level.h"
#include "game/chapter/LevelPrefab.h"
#include "game/drawing/RecognitionTarget.h"

// Online mode's word list: at the start of a game it draws distinct random levels of the Online
// level list, and for the current word builds its picture, texts and hint picture. The first one
// created is registered; it fills the answer check's target for Online mode.
class LevelManager : public engine::Component, public RecognitionTarget {
public:
    using Obj = engine::Ref<engine::GameObject>;

    // Position of the current word in `levelOfTimesPlay`; 0 at the start of every game.
    static inline std::int32_t id = 0;

    // Scene data.
    Obj parent, particle, particleItem;
    engine::Ref<engine::Image> Hint;
    std::int32_t lvOfTimesPlay = 30;
    std::int32_t limitKeyword = 3;
    float fadeObjBefore = 0.6f;
    float fadeObjAfter = 0.8f;

    std::vector<Level> listLevel;
    std::vector<Level> tempListLevel;
    std::vector<Level> levelOfTimesPlay;
    std::string keyword, keywordLocalize, keywordTerms;
    std::vector<Obj> listItem, listPrefab, listObjBefore, listObjAfter;
    std::shared_ptr<const LevelPrefab> currentLevelPrefab;
    std::string levelSprite;

    static LevelManager* instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Draws this game's words from the Online level list (read from the data folder when no
    // level list is given).
    void BuildWordList(std::vector<Level> onlineLevels);
    void OnLoadLevel();
    void CleanLevel();
    void ChangAnim();
    // The level of the word at a position of this game's list, clamped into it; none when the
    // list is empty.
    const Level* WordAt(int position) const;

    static std::shared_ptr<const LevelPrefab> GetLevelPrefab(int originalID);
    static std::string GetLevelHint(const std::string& name);

    // RecognitionTarget.
    std::string TargetKeyword() const override { return keyword; }
    int GuessLimit() const override { return limitKeyword; }
    std::optional<std::string> KeywordTermsOf(std::string_view word) const override;

    std::string TypeName() const override { return "LevelManager"; }
    void WriteState(nlohmann::json& out) const override;

private:
    bool registered_ = false;
};
